#!/bin/sh
# Runs the toolkit demo in a detached tmux at 80x50 and 80x25 and checks
# what the pane shows: overlapping frames, role glyphs, the message box and
# the dialog, and the note on a terminal that is too small.
demo="$1"
session="qxtk$$"
. "$(dirname "$0")/../tmux_lib.sh"
for rows in 50 25; do
  tmux new-session -d -s "$session" -x 80 -y $rows "TERM=tmux-256color $demo" || fail "tmux"
  wait_for "Channel 1: DL1ABC" || fail "no window at $rows rows"
  pane=$(tmux capture-pane -p -t "$session")
  echo "$pane" | grep -q "╔═.*Channel 1: DL1ABC" || fail "double frame of the front window"
  echo "$pane" | grep -q "Heard list" || fail "third window"
  echo "$pane" | grep -q "Monitor line 40 of window 2" || fail "lines of the window behind"
  echo "$pane" | grep -q "░" || fail "background pattern"
  echo "$pane" | grep -q "██████▍" || fail "bar cells as eighth blocks"
  [ "$(echo "$pane" | wc -l)" -eq $rows ] || fail "row count"
  tmux send-keys -t "$session" m
  wait_for "Clear the scroll-back" || fail "message box"
  tmux send-keys -t "$session" n
  wait_gone "Clear the scroll-back" || fail "message box did not close"
  tmux send-keys -t "$session" d
  wait_for "Station settings" || fail "dialog"
  tmux capture-pane -p -t "$session" | grep -q "\[X\] Bin files" || fail "check box"
  tmux send-keys -t "$session" Escape
  wait_gone "Station settings" || fail "dialog did not close"
  tmux send-keys -t "$session" q
  sleep 0.3
  tmux kill-session -t "$session" 2>/dev/null
done
tmux new-session -d -s "$session" -x 60 -y 20 "TERM=tmux-256color $demo" || fail "tmux"
wait_for "at least 80 columns and 25 rows" || fail "too-small note"
tmux kill-session -t "$session" 2>/dev/null
echo "ok"
