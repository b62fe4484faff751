#!/bin/sh
# The double click on a channel window opens the connect dialog of the
# channel it shows; its first connect.lst entry (the template's DB0BOX) is
# called, and the mailbox's greeting comes back in the window.
# usage: connect_dialog_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
session="qxconn$$"
. "$(dirname "$0")/../tmux_lib.sh"
work=$(mktemp -d /tmp/qx-conn-XXXXXX)
trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT

esc=$(printf '\033')
click() { printf '%s[<0;%d;%dM%s[<0;%d;%dm' "$esc" "$1" "$2" "$esc" "$1" "$2"; }
mouse() { tmux send-keys -t "$session" -l "$1"; }

mkdir -p "$work/c/QX"
install_template "$template" "$work/c/QX"
mailbox_only "$work/c/QX/STATIONS.SIM"
start_station
wait_for "station ready" 150 || fail "the main screen with the first poll pass"

# Channel 1 in window 1 (the template's (1,1)-(73,25)), then two clicks on
# one cell inside it.
tmux send-keys -t "$session" F1
mouse "$(click 20 10)$(click 20 10)"
wait_for "Connect ch 1, port 1" || fail "the connect dialog after the double click"
wait_for "The simulated digipeater=DB0SIM" || fail "connect.lst in the dialog"
tmux send-keys -t "$session" BTab Enter
wait_for "Welcome to the DB0BOX mailbox" 300 || fail "the mailbox's greeting on channel 1"
wait_gone "Connect ch 1, port 1" 10 || fail "the dialog closed after the connect"

leave_station
echo "ok"
