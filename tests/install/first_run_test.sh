#!/bin/sh
# qx --init from the build folder: the station folder made from the build's
# template on drive C ($HOME/.qx by default), and refused, with nothing
# changed, once any folder is there.
# usage: first_run_test.sh QX TEMPLATE_DIR
qx="$1"
template="$2"
work=$(mktemp -d /tmp/qx-init-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; [ -f "$work/err" ] && cat "$work/err"; exit 1; }
unset QX_DRIVE_C QX_TEMPLATE
station="$work/home/.qx/QX"
mkdir -p "$work/home"

HOME="$work/home" "$qx" --init 2>"$work/err"
[ $? -eq 0 ] || fail "exit code of the first --init"
grep -qF "qx: created the station folder C:\\QX ($station) from the template" "$work/err" || fail "the report"
cmp -s "$template/CONFIG.INI" "$station/CONFIG.INI" || fail "the settings of the template"
[ -x "$station/BIN/qth" ] || fail "the programs of the template"
[ -e "$station/CMakeFiles" ] && fail "the build's own files were copied"

# The operator's folder, even one without its settings, is never touched.
rm "$station/CONFIG.INI"
echo mine > "$station/NOTES.TXT"
HOME="$work/home" "$qx" --init 2>"$work/err"
[ $? -eq 1 ] || fail "exit code of --init on an existing folder"
grep -qF "exists already; nothing in it was changed" "$work/err" || fail "the refusal"
[ -e "$station/CONFIG.INI" ] && fail "the settings file was put back"
[ "$(cat "$station/NOTES.TXT")" = mine ] || fail "the operator's file"

# No template where QX_TEMPLATE points: a clear error and no folder.
QX_TEMPLATE="$work/none" "$qx" --init --drive "C=$work/d" 2>"$work/err"
[ $? -eq 1 ] || fail "exit code without a template"
grep -qF "no station template to make C:\\QX ($work/d/QX) from; looked in $work/none" "$work/err" ||
  fail "the report without a template"
[ -e "$work/d/QX" ] && fail "a folder without a template"
QX_TEMPLATE="$template" "$qx" --init --drive "C=$work/d" 2>"$work/err" || fail "--init from QX_TEMPLATE"
[ -f "$work/d/QX/ENGLISH.LNG" ] || fail "the template QX_TEMPLATE names"
echo "first run test passed"
