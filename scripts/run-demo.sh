#!/bin/sh
# The client's main job, headless.
set -eu
BUILD_DIR=${1:-build/release}
exec "$BUILD_DIR/tools/gameclient/gameclient" --frames 600
