#!/bin/sh
# Runs every fuzz target for the given number of seconds (default 300) on its
# seed corpus. Build first with scripts/test.sh (or a QX_FUZZ=ON build in
# build-fuzz). New inputs go to build-fuzz/corpus/<target>, not the sources.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-300}
status=0
for target in build-fuzz/fuzz/*/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  dir=$(basename "$(dirname "$target")")
  work=build-fuzz/corpus/$name
  mkdir -p "$work"
  seeds=fuzz/$dir/corpus
  [ -d "$seeds" ] || seeds=""
  echo "fuzzing $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=0 "$work" $seeds >"$work.log" 2>&1; then
    echo "FAILED: $name (see $work.log)"; tail -40 "$work.log"; status=1
  fi
done
exit $status
