#!/bin/sh
# Builds the station for release and makes its Debian package:
#   scripts/package.sh            -> build-package/qx_VERSION_ARCH.deb
# Install it with `sudo apt install ./build-package/qx_*.deb`.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_TESTS=OFF -DQX_BENCH=OFF >/dev/null
cmake --build build-package -j "$(nproc)"
(cd build-package && cpack -G DEB)
ls build-package/qx_*.deb
