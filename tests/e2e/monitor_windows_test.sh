#!/bin/sh
# The monitor's windows in a detached tmux: a beacon station and a caller on
# the simulated channel; the heard list (F12) lists both, the history
# (Alt-F1) has the caller's connect and disconnect, the traffic log (Alt-F5)
# has the conversation under its channel's header, and a monitor log
# started with Alt-Q on the port buffer (F11) holds the beacon.
# usage: monitor_windows_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
session="qxmon$$"
. "$(dirname "$0")/../tmux_lib.sh"
new_station "$template" monitor
printf '%s\r\n' \
  'channel bitrate 9600 delay 10 seed 3' \
  'beacon DL7BCN every 1 after 2 to CQ text Beacon of DL7BCN' \
  'beacon DL8BCN every 1 after 25 to CQ text Beacon of DL8BCN' \
  'dialogue DL5NEW target * after 3 script CALLER.DLG log CALLER.LOG' > "$station/STATIONS.SIM"
printf '%s\r\n' \
  'expect 60 N0CALL> ' \
  'send HELP' \
  'expect 20 Commands of N0CALL' \
  'send BYE' \
  'expect 20 73' \
  'disconnect' > "$station/CALLER.DLG"

start_station
wait_for "station ready" 150 || fail "the main screen with the first poll pass"
i=0
while [ $i -lt 600 ] && ! grep -q "done passed=" "$station/CALLER.LOG" 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
grep -q "done passed=.* failed=0" "$station/CALLER.LOG" || { cat "$station/CALLER.LOG"; fail "the caller's dialogue"; }
wait_for "(1) DISCONNECTED fm DL5NEW" 300 || fail "the caller's disconnect"

tmux send-keys -t "$session" F12
wait_for "Heard: " 50 || fail "the heard list's title"
wait_for "DL7BCN" 300 || fail "the beacon station in the heard list"
wait_for "DL5NEW" 50 || fail "the caller in the heard list"

tmux send-keys -t "$session" M-F1
wait_for "History: " 50 || fail "the history log's title"
wait_for "< DL5NEW (01)" 50 || fail "the caller's connect in the history"
wait_for "D DL5NEW (01)" 50 || fail "the caller's disconnect in the history"
wait_for "? DL7BCN" 50 || fail "the beacon station first heard, in the history"

tmux send-keys -t "$session" M-F5
wait_for "Traffic of all channels: " 50 || fail "the traffic log's title"
wait_for " 1:.*N0CALL>" 50 || fail "the channel header in the traffic log"
wait_for "HELP" 50 || fail "the caller's line in the traffic log"

# A monitor log on the port buffer, written while the beacon comes again.
tmux send-keys -t "$session" F11
wait_for "Monitor 1" 50 || fail "the port buffer's title"
tmux send-keys -t "$session" M-q
wait_for "Monitor log file" 50 || fail "the monitor log's file picker"
tmux send-keys -t "$session" C-y "MON.LOG" Enter
i=0
while [ $i -lt 900 ] && ! grep -q "Beacon of DL" "$station/MON.LOG" 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
grep -q "fm DL[78]BCN to CQ" "$station/MON.LOG" || fail "a beacon's header in the monitor log"
grep -q "Beacon of DL[78]BCN" "$station/MON.LOG" || fail "a beacon's text in the monitor log"
tmux send-keys -t "$session" M-x
[ "$(wait_exit)" = 0 ] || fail "exit code after Alt-X"
echo "monitor windows tmux test passed"
