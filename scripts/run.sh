#!/bin/sh
# Builds the station and runs it on its embedded default: drive C is
# $QX_DRIVE_C (default $HOME/.qx); on the first run the station makes its
# folder C:\QX there from the build's template.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
drive=${QX_DRIVE_C:-$HOME/.qx}
if [ -x build/core/qx ]; then
  if [ -d "$drive/QX" ] && [ ! -d "$drive/QX/COMMAND" ]; then
    # A station set up before the mailbox came gets its command files; a
    # folder the operator has is never touched.
    (cd build/data/station && tar cf - COMMAND) | (cd "$drive/QX" && tar xf -)
    echo "installed the template mailbox in $drive/QX/COMMAND"
  fi
  if [ -d "$drive/QX" ] && [ ! -d "$drive/QX/BIN" ] && [ -d build/data/station/BIN ]; then
    # Likewise the programs callers may run.
    (cd build/data/station && tar cf - BIN) | (cd "$drive/QX" && tar xf -)
    echo "installed the template programs in $drive/QX/BIN"
  fi
  # The launcher runs the station and carries out the batch way of
  # external programs (exit code 255).
  exec build/core/qxrun --drive "C=$drive" "$@"
fi
echo "the station program is not built yet; the tools are in build/tools"
