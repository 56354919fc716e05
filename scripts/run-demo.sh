#!/bin/sh
# The client's main job against the loopback game server: starts the testserver with the demo
# script, runs the client along the demo's drives and stops the server. Exits with the client's
# status. Without a display, as in CI, the client runs headless along both drives (the login,
# which registers a new account with a throwaway password, to the city, then the demo's road
# from the city) and ends with its summary line. With a display (DISPLAY or WAYLAND_DISPLAY set)
# it opens its window and leaves the login and the rest to the player until the window is
# closed. Arguments after BUILD_DIR go to the client as they are:
#
#     sh scripts/run-demo.sh [BUILD_DIR [CLIENT_ARGUMENTS...]]      (default build/release)
#     sh scripts/run-demo.sh build/release --window --screenshot login.png --frames 300
#     sh scripts/run-demo.sh build/test --battle tests/fixtures/battle/story_3_waves.json
set -eu

BUILD_DIR=${1:-build/release}
[ "$#" -gt 0 ] && shift
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SETTINGS=$ROOT/res/settings.json
SERVER=$BUILD_DIR/tools/testserver/testserver
CLIENT=$BUILD_DIR/tools/gameclient/gameclient
SCRIPT=$BUILD_DIR/tools/demo-script/demo.json
LOGIN_DRIVE=$BUILD_DIR/tools/demo-script/login-drive.json
DEMO_DRIVE=$BUILD_DIR/tools/demo-script/demo-drive.json
# The package's drawn pictures (tools/art), written by the build; without them the window draws
# placeholders.
ART=$BUILD_DIR/art
# The client's arguments: the window or not, the drives, then the caller's own.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    # The server's own time limit outlasts a window left open for a while, and the player signs
    # in at leisure.
    SCRIPT=$BUILD_DIR/tools/demo-script/demo-window.json
    set -- --window --timeout 3600 "$@"
else
    # The login drive registers the demo account with a password of this run only.
    GAME_DEMO_PASSWORD=demo_$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')
    export GAME_DEMO_PASSWORD
    set -- --drive "$LOGIN_DRIVE" --drive "$DEMO_DRIVE" "$@"
fi
# Seconds allowed for the server's port line.
PORT_WAIT=30

for f in "$SERVER" "$CLIENT" "$SCRIPT" "$LOGIN_DRIVE" "$DEMO_DRIVE"; do
    if [ ! -e "$f" ]; then
        echo "run-demo: $f is missing; build the demo target first" >&2
        exit 2
    fi
done

TMP=$(mktemp -d)
SERVER_PID=
CLIENT_PID=
cleanup() {
    if [ -n "$CLIENT_PID" ]; then
        kill "$CLIENT_PID" 2>/dev/null || true
        wait "$CLIENT_PID" 2>/dev/null || true
    fi
    # Closing the server's stdin asks it to stop; a server that lingers is killed.
    exec 3>&-
    if [ -n "$SERVER_PID" ]; then
        i=0
        while kill -0 "$SERVER_PID" 2>/dev/null && [ "$i" -lt 50 ]; do
            sleep 0.1
            i=$((i + 1))
        done
        kill -9 "$SERVER_PID" 2>/dev/null || true
        wait "$SERVER_PID" 2>/dev/null || true
        SERVER_PID=
    fi
    rm -rf "$TMP"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server reads its commands from a pipe that this script holds open on fd 3, so it stops
# when the script closes it, or when the script dies.
mkfifo "$TMP/in"
: >"$TMP/out"
"$SERVER" --script "$SCRIPT" --sign-salt-from "$SETTINGS" --port 0 <"$TMP/in" >"$TMP/out" &
SERVER_PID=$!
exec 3>"$TMP/in"

# The port is the first line, once it is whole.
i=0
while [ "$(wc -l <"$TMP/out")" -eq 0 ]; do
    if ! kill -0 "$SERVER_PID" 2>/dev/null; then
        echo "run-demo: testserver ended before it printed its port" >&2
        exit 1
    fi
    if [ "$i" -ge $((PORT_WAIT * 10)) ]; then
        echo "run-demo: testserver gave no port within $PORT_WAIT s" >&2
        exit 1
    fi
    sleep 0.1
    i=$((i + 1))
done
PORT=$(sed -n 1p "$TMP/out")
case $PORT in
    '' | *[!0-9]*)
        echo "run-demo: testserver printed no port" >&2
        exit 1
        ;;
esac

# The client runs in the background so that a signal reaches the traps at once, and without fd
# 3, so that only this script holds the server's stdin open. The EXIT trap stops the server; no
# "quit" is written, since a server that already stopped would turn the write into SIGPIPE and
# hide the client's status.
if [ -d "$ART" ]; then set -- --art "$ART" "$@"; fi
"$CLIENT" --root "$ROOT" --writable "$TMP/writable" --settings "$SETTINGS" --port "$PORT" "$@" 3>&- &
CLIENT_PID=$!
STATUS=0
wait "$CLIENT_PID" || STATUS=$?
CLIENT_PID=
exit "$STATUS"
