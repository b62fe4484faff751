#!/bin/sh
# The station on its template in a detached tmux: it starts, reaches the
# main screen, connects to the simulated mailbox with a TNC command line,
# exchanges a line, disconnects and ends on Alt-X with exit code 0, having
# rewritten CONFIG.INI and the layout with only the saved keys changed. Then
# three broken stations, each with its exact fatal text and exit code 1.
# usage: station_tmux_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
session="qxe2e$$"
. "$(dirname "$0")/../tmux_lib.sh"
work=$(mktemp -d /tmp/qx-e2e-XXXXXX)
trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT
install() {  # a fresh drive C with the template
  rm -rf "$work/c" "$work/rc" "$work/err"
  mkdir -p "$work/c/QX"
  install_template "$template" "$work/c/QX"
  mailbox_only "$work/c/QX/STATIONS.SIM"
}
start() { start_station "$@"; }

# --- a normal run ---------------------------------------------------------------
install
cp "$work/c/QX/CONFIG.INI" "$work/config.before"
cp "$work/c/QX/DEFAULT.scr" "$work/layout.before"
start
wait_for "station ready" 150 || fail "the main screen with the first poll pass"
pane | grep -q "Monitor 1 2m " || fail "the monitor window"
pane | grep -q "╡1 Disconn" || fail "the channel window's title"
tmux send-keys -t "$session" Escape; sleep 0.4  # a lone Esc, not Alt
tmux send-keys -t "$session" "C DB0BOX" Enter
wait_for "(1) CONNECTED to DB0BOX" || fail "connect with a TNC command line"
wait_for "Welcome to the DB0BOX mailbox" || fail "the mailbox's greeting"
wait_for "╡1 Connected" || fail "the title after the connect"
pane | grep -q "^DB0BOX" || fail "the channel bar"
tmux send-keys -t "$session" "H" Enter
wait_for "Commands: L(ist)" || fail "the mailbox's answer to a line"
tmux send-keys -t "$session" Escape; sleep 0.4  # a lone Esc, not Alt
tmux send-keys -t "$session" "D" Enter
wait_for "(1) DISCONNECTED fm DB0BOX" || fail "disconnect"
leave_station
# Only the keys the station saves in their written forms may differ; here
# none do, so the file comes back as it was.
cmp -s "$work/config.before" "$work/c/QX/CONFIG.INI" || {
  diff "$work/config.before" "$work/c/QX/CONFIG.INI"
  fail "CONFIG.INI changed"
}
cmp -s "$work/layout.before" "$work/c/QX/DEFAULT.scr" || fail "the layout changed"
cmp -s "$work/layout.before" "$work/c/QX/DEFAULT.bak" || fail "the layout's backup"
tmux kill-session -t "$session" 2>/dev/null

# A layout change is saved: Ctrl-Ins adds a third window, F2 shows
# channel 2 in window 1.
install
start
wait_for "station ready" 150 || fail "second start"
tmux send-keys -t "$session" C-IC F2
wait_for "╡2 Disconn" || fail "F2 shows channel 2"
tmux send-keys -t "$session" M-x
[ "$(wait_exit)" = 0 ] || fail "exit code of the second run"
# Byte 120 of the layout is the window count.
[ "$(od -An -tu1 -j120 -N1 "$work/c/QX/DEFAULT.scr" | tr -d ' ')" = 3 ] || fail "the window count saved"
[ "$(od -An -tu1 -j94 -N1 "$work/c/QX/DEFAULT.scr" | tr -d ' ')" = 2 ] || fail "window 1's content saved"
cmp -s "$work/layout.before" "$work/c/QX/DEFAULT.bak" || fail "the backup holds the layout before the save"
tmux kill-session -t "$session" 2>/dev/null

# A stop signal ends the station as Alt-X does: the layout change is saved,
# the exit code is 0, and stderr says why it ended. The second signal of
# each pair wakes a station in a dialog: the dialog is cancelled first.
for sig in TERM HUP; do
  install
  start
  wait_for "station ready" 150 || fail "start for SIG$sig"
  tmux send-keys -t "$session" C-IC
  sleep 0.5
  tmux send-keys -t "$session" M-g  # the settings dialog stays open
  wait_for "Station settings" || fail "the settings dialog"
  pid=$(pgrep -P "$(tmux display-message -p -t "$session" '#{pane_pid}')" -x qx)
  [ -n "$pid" ] || fail "the station's process"
  kill -$sig "$pid"
  [ "$(wait_exit)" = 0 ] || fail "exit code after SIG$sig"
  [ "$(od -An -tu1 -j120 -N1 "$work/c/QX/DEFAULT.scr" | tr -d ' ')" = 3 ] || fail "the layout saved on SIG$sig"
  grep -q "qx: ended by signal" "$work/err" || fail "the report of SIG$sig"
  tmux kill-session -t "$session" 2>/dev/null
done

# --- fatal starts -----------------------------------------------------------------
fatal() {  # expected text
  start
  [ "$(wait_exit)" = 1 ] || fail "exit code of \"$1\""
  tr -d "\r" < "$work/err" | grep -qxF -- "$1" || fail "fatal text \"$1\""
  tmux kill-session -t "$session" 2>/dev/null
}
install
rm "$work/c/QX/ENGLISH.LNG"
fatal 'Error opening C:\QX\ENGLISH.lng'

install
grep -v '^tnc1=' "$work/c/QX/CONFIG.INI" > "$work/cfg" && mv "$work/cfg" "$work/c/QX/CONFIG.INI"
fatal "Settings: no TNC key tnc1"

install
sed 's/^chan02=1 /chan02=3 /' "$work/c/QX/CONFIG.INI" > "$work/cfg" && mv "$work/cfg" "$work/c/QX/CONFIG.INI"
fatal "Settings: channel on a port not defined, line 39"

install
rm "$work/c/QX/CONFIG.INI"
fatal "Error loading config file:CONFIG"
echo "ok"
