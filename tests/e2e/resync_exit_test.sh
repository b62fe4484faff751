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
new_emulator_station "$template" resync
printf 'channel bitrate 9600 delay 10 seed 3\r\nmailbox DB0BOX text Welcome\r\n' > "$work/sim"
start_emulator --radio "sim $work/sim"
use_com_port
# The stop parameters would show in the emulator's log if they were sent.
start_station
wait_for "station ready" 200 || fail "the main screen on the COM port"

stop_emulator
wait_for "Synchronising TNC" 100 || fail "the resynchronisation in the centre bar"
tmux send-keys -t "$session" M-x
code=$(wait_exit)
[ "$code" = 5 ] || fail "exit code $code instead of 5"
[ -s "$work/err" ] && fail "the station wrote to stderr"
# The shutdown still saved the layout.
[ -f "$station/DEFAULT.bak" ] || fail "the layout was not saved"
echo "ok"
