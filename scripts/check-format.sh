#!/bin/sh
# Fails when a tracked C++ source differs from its clang-format form.
set -eu
files=$(git ls-files '*.h' '*.cpp' 2>/dev/null || true)
[ -z "$files" ] && exit 0
# shellcheck disable=SC2086
if ! clang-format-14 --dry-run --Werror $files; then
    echo "format check failed: run 'make format'" >&2
    exit 1
fi
