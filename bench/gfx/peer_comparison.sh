#!/usr/bin/env bash
# Runs our whole-frame sprite benchmark beside the peer programs of ../shared/peerbench in one run, each
# configuration REPS times, rounds interleaved so that drift in the machine's load hits all alike, and prints
# every RESULT line followed by the median frames per second and CPU seconds of each configuration.
# Each line is tagged with the heap settings it ran under: "default" (glibc as shipped; ours still tunes its
# heap at start-up, unless it is the zarrowind_default_heap run) or "tuned" (trimming off for the peers too).
# Usage: bench/gfx/peer_comparison.sh [N=2500]   (needs DISPLAY, a built build/, love and libsdl2-dev)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
n=${1:-2500}
reps=${REPS:-3}
ours=$root/build/bin/gfx_sprite_frame_bench
peers=${PEERBENCH:-$root/../shared/peerbench}
tuned_heap='glibc.malloc.trim_threshold=268435456:glibc.malloc.top_pad=16777216'
results=$(mktemp)
trap 'rm -f "$results"' EXIT

run_round() {
  "$ours" "$n" | sed 's/^/heap=default /'
  "$ours" "$n" default-heap | sed 's/^/heap=default /'
  REPS=1 "$peers/run.sh" "$n" | sed 's/^/heap=default /'
  GLIBC_TUNABLES=$tuned_heap REPS=1 "$peers/run.sh" "$n" | sed 's/^/heap=tuned /'
}

for _ in $(seq "$reps"); do run_round | tee -a "$results"; done

echo "median of $reps runs, N=$n:"
awk '{
  heap = $1; sub("heap=", "", heap)
  for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
  key = v["fw"] " heap=" heap
  fps[key] = fps[key] " " v["fps"]; cpu[key] = cpu[key] " " v["loop_cpu_s"]
}
function median(list,   a, n, i, j, t) {
  n = split(list, a, " ")
  for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
  return a[int((n + 1) / 2)]
}
END { for (k in fps) printf "  %-36s fps %7s  cpu_s %6s\n", k, median(fps[k]), median(cpu[k]) }' "$results" | sort
