#!/bin/sh
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -eu
PACKAGES="cmake ninja-build g++ make pkg-config ccache clang-format-14 clang-14 libclang-rt-14-dev \
libsimdjson-dev libexpat1-dev libboost1.81-dev libssl-dev libsqlite3-dev libfmt-dev libsecret-1-dev \
libgtest-dev libgmock-dev libbenchmark-dev openssl tzdata \
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-dejavu-core fonts-wqy-microhei xvfb \
python3 python3-cairo"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
