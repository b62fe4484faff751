#!/bin/sh
# The channel's settings and frequency dialogs in a detached tmux, as the
# operator uses them: Alt-O gives channel 1 another own call, Alt-Q picks
# the second line of QRG.LST as the port's name; the titles show both, and
# after Alt-X CONFIG.INI holds them.
# usage: channel_dialogs_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
session="qxdlg$$"
. "$(dirname "$0")/../tmux_lib.sh"
new_station "$template" dialogs
mailbox_only "$station/STATIONS.SIM"
keys() { tmux send-keys -t "$session" "$@"; }

start_station
wait_for "station ready" 150 || fail "the main screen with the first poll pass"

keys F1 M-o
wait_for "Settings of channel 1" || fail "the settings dialog of channel 1"
keys Tab C-y
keys -l "dl1opx"
keys Enter
wait_gone "Settings of channel 1" || fail "the settings dialog closed by OK"
wait_for "DL1OPX" || fail "the new own call in the channel's title"

keys M-q
wait_for "Frequency list, port 1 2m" || fail "the frequency list"
keys F2
wait_gone "Frequency list, port 1" || fail "the frequency list closed by F2"
wait_for "144.925" || fail "the port's new name on the screen"

leave_station
grep -q "^chan01=1 01 DL1OPX " "$station/CONFIG.INI" || { grep "^chan01" "$station/CONFIG.INI"; fail "the own call in chan01"; }
grep -q "^tnc1=0 144.925 " "$station/CONFIG.INI" || { grep "^tnc1" "$station/CONFIG.INI"; fail "the port's name in tnc1"; }
echo "channel dialogs tmux test passed"
