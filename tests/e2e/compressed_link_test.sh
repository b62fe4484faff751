#!/bin/sh
# Two stations on an AX.25-over-UDP pair, each in a detached tmux with a
# drive of its own, and each with the other in its user database with comp=1.
# DL2BBB connects to the template mailbox of N0CALL and asks for its help:
# both directions go compressed, the text arrives intact on both ends, and
# the monitor of DL2BBB, which overhears the mailbox's frames, shows them
# decoded with the saving.
# usage: compressed_link_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
session="qxcompA$$"
. "$(dirname "$0")/../tmux_lib.sh"
work=$(mktemp -d /tmp/qx-comp-XXXXXX)
trap 'tmux kill-session -t qxcompA$$ 2>/dev/null; tmux kill-session -t qxcompB$$ 2>/dev/null; rm -rf "$work"' EXIT
# Two UDP ports of this run's own.
porta=$((20000 + ($$ % 20000) * 2))
portb=$((porta + 1))

# A drive with the template as station `call` on UDP port `own`, talking to
# `peer`; `other` is the station at the far end, a user with comp=1.
drive() {  # dir call own peer other
  mkdir -p "$1/c/QX"
  install_template "$template" "$1/c/QX"
  sed -e "s/N0CALL/$2/g" -e "s/^emu1=.*/emu1=axudp $3 127.0.0.1:$4/" \
    "$template/CONFIG.INI" >"$1/c/QX/CONFIG.INI"
  sed -e 's/^comp=0/comp=1/' "$template/USERS/newuse.ini" >"$1/c/QX/USERS/$5.ini"
}
drive "$work/a" N0CALL "$porta" "$portb" DL2BBB
drive "$work/b" DL2BBB "$portb" "$porta" N0CALL
for s in a b; do
  upper=$(echo $s | tr ab AB)
  tmux new-session -d -s "qxcomp$upper$$" -x 80 -y 50 \
    "QX_SOUND=none TERM=tmux-256color $qx --drive C=$work/$s/c 2>$work/$s/err; echo \$? > $work/$s/rc; sleep 5" ||
    fail "tmux"
done
on() { session="qxcomp$1$$"; work_err="$work/$(echo "$1" | tr AB ab)"; }
failat() {  # station, why
  on "$1"
  echo "--- station $1, stderr:"
  cat "$work_err/err" 2>/dev/null
  fail "$2"
}
on A; wait_for "station ready" 150 || failat A "the main screen of N0CALL"
on B; wait_for "station ready" 150 || failat B "the main screen of DL2BBB"

on B
tmux send-keys -t "$session" Escape; sleep 0.4  # a lone Esc, not Alt
tmux send-keys -t "$session" "C N0CALL" Enter
wait_for "(1) CONNECTED to N0CALL" 300 || failat B "the connect"
# The greeting comes coded: DL2BBB decodes it in the channel and shows the
# mailbox's prompt as N0CALL wrote it.
wait_for "Welcome to N0CALL, DL2BBB" 300 || failat B "the decoded greeting in the channel window"
wait_for "N0CALL> " 200 || failat B "the prompt"
# The monitor overhears the coded frames: a saving and the decoded text.
wait_for "COMP:[1-9][0-9]*%" 200 || failat B "the saving in the monitor"
wait_for "^│Welcome to N0CALL, DL2BBB" 100 || failat B "the decoded greeting in the monitor"
tmux send-keys -t "$session" "HELP" Enter
# N0CALL decodes the command before it looks it up, and its answer is coded.
wait_for "Commands of N0CALL" 300 || failat B "the mailbox's answer to a command"
# A line long enough for the code to save something.
tmux send-keys -t "$session" "xyzzy and plugh and the other magic words of the old caves" Enter
wait_for "Unknown command XYZZY." 300 || failat B "the mailbox's answer to a coded command"
on A
wait_for "(1) CONNECTED to DL2BBB" 100 || failat A "the connect on the mailbox's side"
# The channel window is framed with double lines, the monitor with single.
wait_for "^║xyzzy and plugh and the other magic words of the old caves" 100 ||
  failat A "the command in the mailbox's channel window"
# N0CALL's monitor overhears DL2BBB's frames: "HELP" is too short to save
# anything and goes plain, the long line coded.
wait_for "COMP:-[0-9]*%" 100 || failat A "a plain frame in the mailbox's monitor"
wait_for "COMP:[1-9][0-9]*%" 100 || failat A "the saving in the mailbox's monitor"
wait_for "^│xyzzy and plugh and the other magic words of the old caves" 100 ||
  failat A "the decoded line in the mailbox's monitor"

on B
tmux send-keys -t "$session" Escape; sleep 0.4
tmux send-keys -t "$session" "D" Enter
wait_for "(1) DISCONNECTED fm N0CALL" 300 || failat B "the disconnect"
for s in A B; do
  on $s
  tmux send-keys -t "$session" M-x
done
for s in a b; do
  i=0
  while [ $i -lt 600 ] && [ ! -f "$work/$s/rc" ]; do sleep 0.1; i=$((i + 1)); done
  [ "$(cat "$work/$s/rc" 2>/dev/null)" = 0 ] || failat "$(echo $s | tr ab AB)" "exit code after Alt-X"
  [ -s "$work/$s/err" ] && failat "$(echo $s | tr ab AB)" "the station wrote to stderr"
done
echo "compressed link test passed"
