#!/usr/bin/env bash
# Day of play: runs bench/game/day_of_play.cpp, the real game object on the test harness for HOURS of play
# (60 updates a second, each with its render, GL calls recorded) as fast as the machine allows, with games
# in every mode, random keys, pauses, option changes and suspensions, the clock passing its 24.8-day wrap
# half way. It fails when the memory held at the hourly settled samples (the resident size with the C heap
# by its bytes in use; in a sanitizer build its bytes in live blocks) grows more than 2 % after the first
# hour, a rate or cog timer stops, a saved state string does not load back whole, or (in a
# sanitizer build) any sanitizer reports.
# Prints the program's figures and the full output's path.
#
# Usage: tools/day_of_play.sh [HOURS] [build dir] [seed]   (default 24 hours, build, seed 1)
#        e.g. tools/day_of_play.sh 4 build-asan   for four hours in the sanitizer build
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
hours=${1:-24}
build=${2:-$root/build}
seed=${3:-1}
[[ $hours =~ ^[1-9][0-9]*$ ]] || { echo "day_of_play: HOURS must be a whole number from 1"; exit 2; }
[[ -f $build/build.ninja ]] || { echo "day_of_play: $build is not a configured build folder"; exit 2; }

# The benchmarks on, also in a folder the test command configured without them (its sanitizer build).
cmake -S "$root" -B "$build" -DZW_BUILD_BENCH=ON >/dev/null || exit 1
cmake --build "$build" -j2 --target game_day_of_play || exit 1
log=$build/day_of_play-${hours}h.log
updates=$((hours * 60 * 60 * 60))
echo "day_of_play: $updates updates in $build, seed $seed, output in $log"
# The harness needs no sound device; any sanitizer report ends the program (no recovery in that build).
# Leaks are looked for at the end as in the test command, the system libraries' own left out.
ALSOFT_DRIVERS=null LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  nice "$build/bin/game_day_of_play" "$updates" "$seed" >"$log" 2>&1
status=$?
grep '^day_of_play:' "$log"
if grep -qE 'runtime error|ERROR: (Address|Leak)Sanitizer' "$log"; then
  echo "day_of_play: FAILED: a sanitizer report (see $log)"
  exit 1
fi
((status == 0)) || { echo "day_of_play: FAILED: status $status (see $log)"; exit 1; }
