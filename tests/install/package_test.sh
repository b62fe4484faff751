#!/bin/sh
# The Debian package of this build: its dependencies and files, then the
# package unpacked into a temporary root and the qx installed there started
# by a user without a station (a first run, in a real terminal), connected
# to the simulated mailbox and ended with Alt-X.
# usage: package_test.sh BUILD_DIR
build="$1"
session="qxpkg$$"
. "$(dirname "$0")/../tmux_lib.sh"
work=$(mktemp -d /tmp/qx-package-XXXXXX)
trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/qx_*.deb 2>/dev/null | head -1)
[ -f "$deb" ] || { cat "$work/cpack.log"; fail "no qx_*.deb"; }

# What apt reads: the terminal library required, ALSA only recommended.
dpkg-deb --field "$deb" Package | grep -qx qx || fail "the package name"
dpkg-deb --field "$deb" Depends | grep -q "libncursesw6" || fail "Depends: $(dpkg-deb --field "$deb" Depends)"
dpkg-deb --field "$deb" Depends | grep -q "libasound" && fail "ALSA is opened at run time, not required"
dpkg-deb --field "$deb" Recommends | grep -q "libasound2" || fail "Recommends libasound2"
dpkg-deb --contents "$deb" > "$work/contents"
for f in bin/qx bin/tncemu bin/qxrun bin/qth bin/bigclock bin/echoargs bin/qxkey bin/qxkey50 bin/spkplay \
         bin/fadeshow share/qx/station/CONFIG.INI share/qx/station/ENGLISH.LNG share/qx/station/DEFAULT.scr \
         share/qx/station/COMMAND/H.CMD share/qx/station/BIN/qth share/man/man1/qx.1 share/man/man1/tncemu.1 \
         share/man/man1/qxkey50.1; do
  grep -q " \./usr/$f\$" "$work/contents" || fail "the package lacks /usr/$f"
done
grep -q "CMakeFiles\|cmake_install" "$work/contents" && fail "the build's own files are in the package"
# Where apt can look, it finds every dependency on this machine.
if command -v apt-get >/dev/null 2>&1; then
  apt-get install -s -q "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get cannot install it"; }
fi

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
[ -x "$root/usr/share/qx/station/BIN/qth" ] || fail "the template's programs are not executable"
home="$work/home"
mkdir -p "$home"
tmux new-session -d -s "$session" -x 80 -y 50 \
  "env -u QX_DRIVE_C -u QX_TEMPLATE HOME=$home QX_SOUND=none TERM=tmux-256color $root/usr/bin/qx 2>$work/err; echo \$? > $work/rc; sleep 5" ||
  fail "tmux"
wait_for "station ready" 150 || fail "the main screen on a first run"
grep -qF "qx: created the station folder C:\\QX ($home/.qx/QX) from the template $root/usr/share/qx/station" "$work/err" ||
  fail "the report of the first run"
tmux send-keys -t "$session" Escape; sleep 0.4  # a lone Esc, not Alt
tmux send-keys -t "$session" "C DB0BOX" Enter
wait_for "(1) CONNECTED to DB0BOX" 200 || fail "connect to the mailbox"
wait_for "Welcome to the DB0BOX mailbox" 200 || fail "the mailbox's greeting"
tmux send-keys -t "$session" M-x
i=0
while [ $i -lt 600 ] && [ ! -f "$work/rc" ]; do sleep 0.1; i=$((i + 1)); done
[ "$(cat "$work/rc" 2>/dev/null)" = 0 ] || fail "exit code after Alt-X"
[ -x "$home/.qx/QX/BIN/qth" ] || fail "the station's programs after the first run"
"$home/.qx/QX/BIN/qth" jn48kp | grep -q "JN48KP" || fail "the station's qth runs"
echo "package test passed"
