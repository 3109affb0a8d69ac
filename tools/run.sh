#!/usr/bin/env bash
# Builds the game and runs it. With a display it opens the game's window; without one it runs
# the game for a few seconds on a virtual display and saves a screenshot to build/screenshot.png.
# It installs only the packages that building and playing need, and builds only the game and its data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/tools/setup.sh" play
# A new build folder leaves out the tests and benchmarks, whose packages the player has not installed; a
# folder the test command configured keeps its settings.
if [[ ! -f $root/build/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZW_BUILD_TESTS=OFF \
    -DZW_BUILD_BENCH=OFF
fi
cmake --build "$root/build" -j "$(nproc)" --target zarrowind zw_data

game="$root/build/bin/zarrowind"

# The game keeps its state file in the working directory: play from the build folder.
cd "$root/build"
if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  exec "$game"
fi

# shellcheck source=tools/xvfb.sh
source "$root/tools/xvfb.sh"
zw_start_xvfb
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
"$game" &
game_pid=$!
sleep "${ZW_RUN_SECONDS:-10}"
import -window root "$root/build/screenshot.png"
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
echo "run.sh: no display, so the game ran on a virtual display; screenshot: build/screenshot.png"
