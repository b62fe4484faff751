#!/bin/sh
# Runs every fuzz target for the given number of seconds (default 300) on its
# seed corpus, as many at a time as there are cores (QX_FUZZ_JOBS sets
# another number). Build first with scripts/test.sh (or a QX_FUZZ=ON build in
# build-fuzz; QX_FUZZ_BUILD names another build directory). Names after the
# seconds run only those targets (scripts/fuzz.sh 5 fuzz_key_file). New
# inputs go to <build>/corpus/<target>, each target's output to
# <build>/corpus/<target>.log, not the sources.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-300}
[ $# -gt 0 ] && shift
build=${QX_FUZZ_BUILD:-build-fuzz}
jobs=${QX_FUZZ_JOBS:-$(nproc)}
list=$(mktemp)
names=$(mktemp)
trap 'rm -f "$list" "$names"' EXIT

for target in "$build"/fuzz/*/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  if [ $# -gt 0 ]; then
    case " $* " in *" $name "*) ;; *) continue ;; esac
  fi
  mkdir -p "$build/corpus/$name"
  rm -f "$build/corpus/$name.failed" "$build/corpus/$name.log"
  printf '%s\0' "$target" >>"$list"
  printf '%s\n' "$name" >>"$names"
done

# One target: its log beside its corpus, and a .failed mark when it fails
# (a crash, a leak, a time-out or a fuzzer that cannot start).
run_one='
  seconds=$1 build=$2 target=$3
  name=$(basename "$target")
  dir=$(basename "$(dirname "$target")")
  work=$build/corpus/$name
  seeds=fuzz/$dir/corpus
  [ -d "$seeds" ] || seeds=""
  echo "fuzzing $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=0 "$work" $seeds >"$work.log" 2>&1; then
    : >"$work.failed"
    exit 1
  fi
'
# xargs reports a failed run in its own status; the marks say which.
xargs -0 -r -n 1 -P "$jobs" sh -c "$run_one" sh "$seconds" "$build" <"$list" || true

status=0
count=0
while IFS= read -r name; do
  work=$build/corpus/$name
  count=$((count + 1))
  if [ ! -f "$work.log" ]; then
    echo "FAILED: $name did not run"
    status=1
  elif [ -f "$work.failed" ]; then
    echo "FAILED: $name (see $work.log)"
    tail -40 "$work.log"
    status=1
  fi
done <"$names"
echo "fuzzed $count targets, ${seconds}s each, $jobs at a time"
exit $status
