#!/bin/sh
# The operator's terminal: tmux with extended-keys on, which still sends an
# Alt letter as Esc and the letter. Esc and a TNC command typed in one go are
# the command line; Esc then a letter at the start of an empty input line is
# the command mark and the letter; Alt-C alone still opens the connect
# dialog. Then the terminal grows from 80x25 to 100x40 and the layout is
# fitted to the new rows, as a start at that size fits it; Alt-X saves the
# layout's own geometry.
# usage: terminal_keys_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
session="qxkeys$$"
. "$(dirname "$0")/../tmux_lib.sh"
new_station "$template" keys
mailbox_only "$station/STATIONS.SIM"
cp "$station/DEFAULT.scr" "$work/layout.before"

tmux new-session -d -s "$session" -x 80 -y 25 \
  "QX_SOUND=none TERM=tmux-256color $qx --drive C=$work/c 2>$work/err; echo \$? > $work/rc; sleep 5" || fail "tmux"
tmux set -s extended-keys on
wait_for "station ready" 150 || fail "the main screen at 25 rows"
row() { pane | sed -n "$1p"; }
row 22 | grep -q "mem:" || fail "the status line on row 22 of 25"

# Esc and the command in one send: the command line, not Alt-C.
tmux send-keys -t "$session" Escape "C DB0BOX" Enter
wait_for "(1) CONNECTED to DB0BOX" || fail "Esc and a command typed in one go"
wait_for "Welcome to the DB0BOX mailbox" || fail "the mailbox's greeting"

# Esc, then the letter on its own: at the start of an empty input line the
# command mark and the letter, however soon the letter came.
tmux send-keys -t "$session" Escape
tmux send-keys -t "$session" D
wait_for "ΣD" 30 || fail "the command mark and the letter in the input line"
tmux send-keys -t "$session" Enter
wait_for "(1) DISCONNECTED fm DB0BOX" || fail "the command line Esc D"

# An Alt key alone is the Alt key.
tmux send-keys -t "$session" M-c
wait_for "Connect ch 1, port 1" || fail "Alt-C opens the connect dialog"
tmux send-keys -t "$session" Escape
wait_gone "Connect ch 1, port 1" || fail "Esc closes the dialog"

# The terminal grows to a size between: the default geometry for 40 rows.
tmux resize-window -t "$session" -x 100 -y 40
i=0
while [ $i -lt 100 ] && ! row 37 | grep -q "mem:"; do sleep 0.1; i=$((i + 1)); done
row 37 | grep -q "mem:" || fail "the status line on row 37 of 40"
row 38 | grep -q "dsk:" || fail "its second row"
row 39 | grep -q "^·······" || fail "the channel bar on row 39"
row 22 | grep -q "mem:" && fail "the old status line left behind"

leave_station
cmp -s "$work/layout.before" "$station/DEFAULT.scr" || fail "the saved layout is not the layout's own"
echo "ok"
