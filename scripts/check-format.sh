#!/bin/sh
# Fails when a tracked C++ source differs from its clang-format form. The files are checked in
# batches on every core.
set -eu
[ -n "$(git ls-files '*.h' '*.cpp' 2>/dev/null || true)" ] || exit 0
if ! git ls-files -z '*.h' '*.cpp' |
    xargs -0 -n 40 -P "$(nproc)" clang-format-14 --dry-run --Werror; then
    echo "format check failed: run 'make format'" >&2
    exit 1
fi
