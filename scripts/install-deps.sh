#!/bin/sh
# SPDX-License-Identifier: MIT
# install-deps.sh: installs the Debian packages the build, the tests (the
# installed tree's and the Debian package's checks among them), the
# benchmarks and the fuzz targets need, and the X server and screen grab that
# the README's pictures are taken with. Idempotent: apt runs only when
# something is missing.
set -eu

packages="g++ make cmake pkg-config
qt6-base-dev libgl-dev
libgtest-dev libgmock-dev libbenchmark-dev
fonts-liberation qt6-translations-l10n
desktop-file-utils appstream man-db file
dpkg-dev lintian
clang libclang-rt-14-dev
hunspell-ru apertium-rus-ukr lttoolbox lttoolbox-dev python3
xvfb xauth imagemagick"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "install-deps: installing$missing"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# shellcheck disable=SC2086 # the list is meant to split into words
$sudo apt-get install -y -q --no-install-recommends $missing
