#!/usr/bin/env bash
# fuzz/run.sh: runs one libFuzzer harness for a given time, then prints how many inputs it ran and what
# it found. The stored corpus and crash inputs (fuzz/corpus/NAME, fuzz/crashes/NAME) seed the run; the
# inputs it learns from and any crash input it writes stay in the build folder (BUILD/fuzz-run/NAME/),
# so the stored corpus stays small: copy a crash input into fuzz/crashes/NAME/ once it is fixed.
# Usage: fuzz/run.sh NAME SECONDS [libFuzzer options...]   NAME: wav, ogg, image, text
# The build folder is $ZW_FUZZ_BUILD (default build-fuzz/ in the checkout).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${ZW_FUZZ_BUILD:-$root/build-fuzz}
[[ $# -ge 2 ]] || { echo "usage: fuzz/run.sh NAME SECONDS [libFuzzer options...]" >&2; exit 2; }
name=$1 seconds=$2
shift 2
[[ -d $here/corpus/$name ]] || { echo "run.sh: no harness named $name (no fuzz/corpus/$name)" >&2; exit 2; }

bash "$here/build.sh" "$build" >/dev/null || exit 1
work=$build/fuzz-run/$name
mkdir -p "$work/corpus" "$work/crashes" "$here/crashes/$name"
log=$work/run-$(date +%Y%m%d-%H%M%S).log
# Limits: an input running longer than 5 s is a hang, more than 2 GiB resident an out-of-memory finding.
"$build/bin/fuzz_$name" "$work/corpus" "$here/corpus/$name" "$here/crashes/$name" \
  -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/crashes/" "$@" >"$log" 2>&1
status=$?

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
echo "fuzz $name: ${executions:-?} executions in up to $seconds s, exit status $status (log: $log)"
grep -E '^==[0-9]+==ERROR|^SUMMARY|runtime error|ALARM|out-of-memory' "$log" | head -n 20
crashes=$(find "$work/crashes" -type f | wc -l)
echo "fuzz $name: $crashes crash input(s) in $work/crashes"
find "$work/crashes" -type f -printf '  %p\n'
exit "$status"
