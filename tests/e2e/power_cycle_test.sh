#!/bin/sh
# The station on a COM port whose TNC (the standalone emulator on a
# pseudo-terminal behind a link, held to the line's rate, its output held
# back as a USB adapter holds it) loses its power in the middle of a
# connection: the emulator is killed hard and started again, in terminal
# mode and with its own call. Unattended, within 30 seconds, the station
# finds it, sets it up as at the start (parameters, calls), sees that the
# link is gone and says so; "I" then answers the station's call.
# The start-up before it finds the TNC left in the middle of a frame.
# usage: power_cycle_test.sh QX TNCEMU TEMPLATE_DIR BAUD LATENCY_MS
qx="$1"
tncemu="$2"
template="$3"
baud="$4"
latency="$5"
session="qxpc$$"
. "$(dirname "$0")/../tmux_lib.sh"
new_emulator_station "$template" power
printf 'channel bitrate 9600 delay 10 seed 3\r\nmailbox DB0BOX text Welcome to the DB0BOX mailbox\r\nbeacon DB0BCN every 1 after 2 text a beacon to keep the monitor busy\r\n' > "$work/sim"
power_on() {
  start_emulator --pace --baud "$baud" --latency "$latency" --call TNCDEF --channels 4 --radio "sim $work/sim"
}
power_on

# Port 1 becomes COM1 on that link at the test's rate; the station's call
# is DL1ABC.
use_com_port "$baud"
sed -e 's/N0CALL/DL1ABC/g' "$station/CONFIG.INI" > "$work/cfg"
mv "$work/cfg" "$station/CONFIG.INI"
# The TNC is left in host mode in the middle of a frame, as a station that
# ended during a resynchronisation leaves it: the start-up finds the frame's
# end with single bytes, whose answers take the line's time.
printf '\033JHOST1\r' > "$work/com1"
sleep 0.5
printf '\001\001\024abc' > "$work/com1"
start_station
wait_for "station ready" 450 || fail "the main screen at $baud baud"

tmux send-keys -t "$session" Escape; sleep 0.4
tmux send-keys -t "$session" "C DB0BOX" Enter
wait_for "╡1 Connected" 300 || fail "the connect before the power cycle"
wait_for "Welcome to the DB0BOX mailbox" 300 || fail "the mailbox's greeting"
# The mailbox's help text is on its way when the power goes (keys still
# waiting then would be taken by the resynchronisation: Enter there means
# "send JHOST1 now").
tmux send-keys -t "$session" "H" Enter
wait_for "Commands:" 300 || fail "the mailbox's help"

stop_emulator KILL
wait_for "Synchronising TNC" 100 || fail "the resynchronisation in the centre bar"
sleep 1
power_on
# The title shows no remote call once the station knows the link is gone.
wait_for "╡1 Disconn. --:--" 300 || fail "the station did not see the lost link within 30 s"
wait_gone "Synchronising TNC" 100 || fail "the centre bar stays"
wait_for "answers again" 100 || fail "the notice of the set-up"
tmux send-keys -t "$session" Escape; sleep 0.4
tmux send-keys -t "$session" "I" Enter
wait_for "TNC answer: DL1ABC" 100 || fail "the TNC does not answer with the station's call"
tmux send-keys -t "$session" M-x
code=$(wait_exit)
[ "$code" = 0 ] || fail "exit code $code after Alt-X"
[ -s "$work/err" ] && fail "the station wrote to stderr"
echo "ok"
