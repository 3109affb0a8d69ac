#!/usr/bin/env bash
# fuzz/replay.sh: builds the harnesses (fuzz/build.sh) and runs each one once over every stored input,
# its corpus and every past crash input, so a fixed fault stays fixed. Fails on any crash, hang (5 s),
# out-of-memory or sanitizer report. Nothing is written outside the build folder.
# Usage: fuzz/replay.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build-fuzz}

bash "$here/build.sh" "$build"
failed=0
for corpus in "$here"/corpus/*/; do
  name=$(basename "$corpus")
  inputs=()
  for dir in "$here/corpus/$name" "$here/crashes/$name"; do
    [[ -d $dir ]] && while IFS= read -r -d '' f; do inputs+=("$f"); done < <(find "$dir" -type f -print0 | sort -z)
  done
  mkdir -p "$build/fuzz-replay/$name"
  log=$build/fuzz-replay/$name/replay.log
  if "$build/bin/fuzz_$name" -timeout=5 -rss_limit_mb=2048 -artifact_prefix="$build/fuzz-replay/$name/" \
    "${inputs[@]}" >"$log" 2>&1; then
    echo "replay $name: ${#inputs[@]} inputs, no finding"
  else
    echo "replay $name: FAILED (log: $log)"
    grep -E '^Running:|^==[0-9]+==ERROR|^SUMMARY|runtime error|ALARM' "$log" | tail -n 20
    failed=1
  fi
done
exit "$failed"
