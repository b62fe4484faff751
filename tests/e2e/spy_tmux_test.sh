#!/bin/sh
# The spy in the station in a detached tmux: Shift-F1 puts spy slot 1 into
# the window, Enter opens the start dialog, the operator types the pair and
# starts it; a caller then talks with the simulated mailbox, the slot shows
# their lines, and after Alt-X the spy file holds them.
# usage: spy_tmux_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
session="qxspy$$"
. "$(dirname "$0")/../tmux_lib.sh"
new_station "$template" spy
printf 'channel bitrate 0 delay 10\r\nmailbox DB0BOX\r\ndialogue DL1TST target DB0BOX after 12 script CALLER.DLG log CALLER.LOG\r\n' \
  > "$station/STATIONS.SIM"
printf '%s\r\n' \
  'expect 30 DB0BOX> ' \
  'wait 2' \
  'send XYZZY' \
  'expect 20 Unknown command, H for help.' \
  'send B' \
  'expect 20 73, see you again.' \
  'disconnect' > "$station/CALLER.DLG"

start_station
wait_for "station ready" 150 || fail "the main screen with the first poll pass"
tmux send-keys -t "$session" S-F1
wait_for "Spy 1:  <>" || fail "spy slot 1 in the window"
tmux send-keys -t "$session" Enter
wait_for "Pairs heard in the monitor" || fail "the start dialog"
tmux send-keys -t "$session" "dl1tst" Tab "db0box" Enter
wait_for "Spy 1: DL1TST <> DB0BOX" || fail "the slot's title after the start"
wait_for "Spy 1 started: DL1TST <> DB0BOX" || fail "the start note"
wait_for "Unknown command, H for help." 400 || fail "the mailbox's answer in the slot"
wait_for ": disconnect request" 300 || fail "the end of the link noted"
leave_station
spyfile="$station/SPY/DL1TST/DB0BOX.SPY"
grep -q "^A: XYZZY" "$spyfile" || fail "the caller's line in the spy file"
grep -q "^B: Unknown command, H for help." "$spyfile" || fail "the mailbox's line in the spy file"
[ "$(grep -c "^A: XYZZY" "$spyfile")" = 1 ] || fail "the line once"
echo "spy tmux test passed"
