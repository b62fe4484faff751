#!/bin/sh
# The station on a COM port whose far end is the standalone emulator on a
# pseudo-terminal. Once the station runs, the emulator is killed: the
# automatic resynchronisation starts and shows itself in the centre bar;
# Alt-X during it ends the station with exit code 5 without the stop
# parameters or "JHOST0" (the TNCs stay in host mode).
# usage: resync_exit_test.sh QX TNCEMU TEMPLATE_DIR
qx="$1"
tncemu="$2"
template="$3"
session="qxrs$$"
. "$(dirname "$0")/../tmux_lib.sh"
work=$(mktemp -d /tmp/qx-resync-XXXXXX)
emu_pid=""
cleanup() {
  tmux kill-session -t "$session" 2>/dev/null
  [ -n "$emu_pid" ] && kill "$emu_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/c/QX"
install_template "$template" "$work/c/QX"
printf 'channel bitrate 9600 delay 10 seed 3\r\nmailbox DB0BOX text Welcome\r\n' > "$work/sim"

# The emulator prints its pseudo-terminal's name first.
"$tncemu" --pty --radio "sim $work/sim" > "$work/emu.out" 2>&1 &
emu_pid=$!
i=0
while [ $i -lt 300 ] && ! grep -q '^/dev/' "$work/emu.out" 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
pty=$(grep -m1 '^/dev/' "$work/emu.out")
[ -n "$pty" ] || fail "the emulator's pseudo-terminal"

# Port 1 becomes COM1 on that pseudo-terminal.
sed -e 's/^tnc1=0 /tnc1=1 /' -e '/^emu1=/d' "$work/c/QX/CONFIG.INI" > "$work/cfg"
printf 'com1_dev=%s\r\n' "$pty" >> "$work/cfg"
mv "$work/cfg" "$work/c/QX/CONFIG.INI"
# The stop parameters would show in the emulator's log if they were sent.
start_station
wait_for "station ready" 200 || fail "the main screen on the COM port"

kill "$emu_pid"
wait "$emu_pid" 2>/dev/null
emu_pid=""
wait_for "Synchronising TNC" 100 || fail "the resynchronisation in the centre bar"
tmux send-keys -t "$session" M-x
code=$(wait_exit)
[ "$code" = 5 ] || fail "exit code $code instead of 5"
[ -s "$work/err" ] && fail "the station wrote to stderr"
# The shutdown still saved the layout.
[ -f "$work/c/QX/DEFAULT.bak" ] || fail "the layout was not saved"
echo "ok"
