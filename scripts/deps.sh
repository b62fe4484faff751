#!/bin/sh
# Installs what the build and the tests need when it is missing (Debian).
set -eu
need=""
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for pair in cmake:cmake ninja:ninja-build g++:g++ clang++:clang tmux:tmux; do
  cmd=${pair%%:*}; pkg=${pair#*:}
  have_cmd "$cmd" || need="$need $pkg"
done
for pkg in libgtest-dev libgmock-dev libncurses-dev libclang-rt-14-dev dpkg-dev; do
  have_pkg "$pkg" || need="$need $pkg"
done
if [ -n "$need" ]; then
  echo "installing:$need"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $need
fi
# The soundcard modem of the interop tests; they skip where it cannot be had.
if ! have_cmd direwolf; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "installing: direwolf"
  { $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq direwolf; } ||
    echo "direwolf cannot be installed: the interop tests will skip"
fi
