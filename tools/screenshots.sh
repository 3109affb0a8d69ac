#!/usr/bin/env bash
# Plays the built game on a private virtual display and photographs every screen for the README:
# loading, title menu, credits, options box, game, pause menu and game over, into docs/screenshots/.
# The keys go through xdotool as a player would press them; the game keeps its state in a scratch folder.
#
# Usage: tools/screenshots.sh [build dir]   (default: build; run tools/run.sh or build it first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
game=$build/bin/zarrowind
out=$root/docs/screenshots
[[ -x $game ]] || { echo "screenshots: build the game first ($game is missing)"; exit 1; }
mkdir -p "$out"

# shellcheck source=tools/xvfb.sh
source "$root/tools/xvfb.sh"
zw_start_xvfb
scratch=$(mktemp -d)
game_pid=""
cleanup() {
  [[ -z $game_pid ]] || kill "$game_pid" 2>/dev/null || true
  rm -rf "$scratch"
  kill "$ZW_XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

(cd "$scratch" && ALSOFT_DRIVERS=null exec "$game" >/dev/null 2>&1) &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zarrowind$' | head -n 1)
[[ -n $window ]] || { echo "screenshots: no game window"; exit 1; }
xdotool windowfocus --sync "$window"

# Each key is held for a few updates: the game reads held keys.
keys() {
  local key
  for key in "$@"; do
    xdotool keydown "$key" sleep 0.12 keyup "$key" sleep 0.2
  done
}
shot() { import -window "$window" "$out/$1.png"; echo "screenshots: $out/$1.png"; }
# Whether the window currently shows the colour (hex RRGGBB) somewhere.
shows() {
  import -window "$window" "$scratch/probe.png"
  convert "$scratch/probe.png" -format %c histogram:info:- | grep -qi "#$1"
}

# The loader runs again for every window size; at 1280 x 960 it loads the largest art, which takes long
# enough to photograph its screen (shrunk to the window's usual size, which shows the same picture).
sleep 1.5
xdotool windowmove "$window" 0 0 windowsize "$window" 1280 960
sleep 1.2
shot loading
convert "$out/loading.png" -resize 640x480 "$out/loading.png"
sleep 6
xdotool windowsize "$window" 640 480
sleep 2
shot title_menu

keys Right space
sleep 1.5
shot credits
keys Escape
sleep 1
keys Left Left space
sleep 1
keys Down
sleep 0.3
shot options
keys Escape
sleep 1
keys Right space
sleep 3
shot game
keys Escape
sleep 1
shot pause_menu
keys Escape
sleep 0.5

# With no key pressed the player falls behind the worm; the overlay's words are (255, 180, 180).
for _ in $(seq 240); do
  if shows FFB4B4; then
    sleep 0.3
    shot game_over
    exit 0
  fi
  sleep 0.1
done
echo "screenshots: the game did not end within a minute"
exit 1
