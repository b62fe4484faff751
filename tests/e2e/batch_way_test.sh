#!/bin/sh
# The batch way of external programs on a COM port: the station runs under
# the launcher with its TNC on the standalone emulator's pseudo-terminal. A
# caller's command sets the batch way and runs echoargs: the station writes
# $QX_EXEC.BAT and ends with 255, the launcher runs the program into
# C:\OUTPUT.$$$ and starts the station again, which finds the caller's link
# still up in the TNC: the state files carried the channel across the
# restart, so it sends the caller the program's output, and sees the caller
# go.
# usage: batch_way_test.sh QXRUN TNCEMU TEMPLATE_DIR
qx="$1"
tncemu="$2"
template="$3"
session="qxbw$$"
. "$(dirname "$0")/../tmux_lib.sh"
new_emulator_station "$template" batch
printf '&SET VE B\n&EXEC ECHOARGS %%B0\n' > "$station/COMMAND/BATCH.CMD"
printf 'channel bitrate 9600 delay 10 seed 3\r\ndialogue DL5NEW target * after 3 script CALLER.DLG log CALLER.LOG\r\n' \
  > "$work/sim"
printf '%s\r\n' \
  'expect 60 N0CALL> ' \
  'send BATCH a  b ;touch x $(id)' \
  'expect 90 a b ;touch x $(id)' \
  'send I' \
  'wait 5' \
  'disconnect' > "$work/CALLER.DLG"

start_emulator --radio "sim $work/sim"
use_com_port

start_station
wait_for "station ready" 200 || fail "the main screen on the COM port"
wait_for "(1) CONNECTED to DL5NEW" 600 || fail "the caller's connect"
i=0
while [ $i -lt 900 ] && ! grep -q "a b ;touch x \$(id)" "$work/c/OUTPUT.\$\$\$" 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
grep -q "a b ;touch x \$(id)" "$work/c/OUTPUT.\$\$\$" 2>/dev/null || fail "the program's output in C:\\OUTPUT.\$\$\$"
[ -e "$station/\$QX_EXEC.BAT" ] && fail "the batch file was left behind"
i=0
while [ $i -lt 900 ] && ! grep -q "done passed=" "$work/CALLER.LOG" 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
grep -q "done passed=.* failed=0" "$work/CALLER.LOG" || { cat "$work/CALLER.LOG"; fail "the caller's dialogue across the restart"; }
# The station that started again follows the link to its end.
wait_for "(1) DISCONNECTED fm DL5NEW" 300 || fail "the restarted station on the caller's link"
tmux send-keys -t "$session" M-x
[ "$(wait_exit)" = 0 ] || fail "exit code after Alt-X"
for f in x "QX/x" "QX/REM/x"; do [ -e "$work/c/$f" ] && fail "a caller's word ran as a command"; done
echo "ok"
