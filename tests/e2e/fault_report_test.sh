#!/bin/sh
# A fault of the program while the station runs gets the status-saving
# report: "Fatal error!", "Trying to save status file...", the state saved,
# "DONE, reason:" with the fault, and the exit code of the fault. The test
# build of the station faults on request (see fault_trigger.h).
# usage: fault_report_test.sh QX_FAULT_TEST TEMPLATE_DIR
qx="$1"
template="$2"
session="qxft$$"
. "$(dirname "$0")/../tmux_lib.sh"
work=$(mktemp -d /tmp/qx-fault-XXXXXX)
trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT

# fault kind, exit code, the reason's words
while read -r kind code reason; do
  rm -rf "$work/c" "$work/rc" "$work/err" "$work/t" "$work/saved"
  mkdir -p "$work/c/QX" "$work/t"
  install_template "$template" "$work/c/QX"
  station_env="QX_TEST_FAULT_FILE=$work/t/fault" start_station
  wait_for "station ready" 200 || fail "$kind: the main screen"
  echo "$kind" > "$work/t/fault.new" && mv "$work/t/fault.new" "$work/t/fault"
  got=$(wait_exit)
  [ "$got" = "$code" ] || fail "$kind: exit code $got instead of $code"
  tr -d '\r' < "$work/err" > "$work/report"
  # The report's lines in their order, the save between them.
  [ "$(sed -n 1p "$work/report")" = "Fatal error!" ] || fail "$kind: first line"
  [ "$(sed -n 2p "$work/report")" = "" ] || fail "$kind: second line"
  [ "$(sed -n 3p "$work/report")" = "Trying to save status file..." ] || fail "$kind: third line"
  [ "$(sed -n 4p "$work/report")" = "" ] || fail "$kind: fourth line"
  [ "$(sed -n 5p "$work/report")" = "DONE, reason:" ] || fail "$kind: fifth line"
  sed -n 6p "$work/report" | grep -q -- "$reason" || fail "$kind: the reason"
  [ -f "$work/t/saved" ] || fail "$kind: the state was not saved"
  tmux kill-session -t "$session" 2>/dev/null
done <<CASES
signal 139 Segmentation fault
throw 134 provoked by the test
abort 134 Aborted
quit 131 Quit
CASES
echo "ok"
