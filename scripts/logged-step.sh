#!/bin/sh
# Runs one step of a separate build (cmake/Fuzz.cmake, cmake/ReleaseSim.cmake) with its output in
# a log file of its own, so that the main build's progress counter is the only one on the screen.
# A step that fails prints the last lines of its log and the log's name, and fails with its status.
#
#     sh scripts/logged-step.sh LOG COMMAND [ARGUMENTS...]
set -u
LOG=$1
shift
mkdir -p "$(dirname "$LOG")"
if "$@" >"$LOG" 2>&1; then
    exit 0
else
    STATUS=$?
fi
echo "failed (status $STATUS): $*" >&2
echo "the last lines of $LOG:" >&2
tail -n 40 "$LOG" >&2
exit "$STATUS"
