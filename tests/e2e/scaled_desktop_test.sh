#!/usr/bin/env bash
# tests/e2e/scaled_desktop_test.sh: the game on a desktop at 100 % and at 200 % display scaling. Each run
# sets the X resource Xft.dpi (96, then 192), from which GLFW takes the desktop's scale, on a private Xvfb
# started with -noreset (else it drops the resource when xrdb disconnects). The first window must be
# 640 x 480 and then 1280 x 960 pixels, the title menu must fill it with its art, F11 twice must take it
# to full screen and back to the same size, the menu filling it again, and F4 must end the run with
# status 0.
# Usage: scaled_desktop_test.sh GAME
set -uo pipefail
game=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/e2e/e2e_lib.sh
source "$root/tests/e2e/e2e_lib.sh"
zw_e2e_begin scaled_desktop_test -noreset

# Seconds allowed for the loader (the sanitizer build is slow) and for the program to end.
readonly kLoadSeconds=90
readonly kEndSeconds=20

shot=$scratch/shot.png
channels() {
  local hex
  hex=$(convert "$shot" -format "%[hex:p{$1,$2}]" info: | cut -c1-6)
  echo $((16#${hex:0:2})) $((16#${hex:2:2})) $((16#${hex:4:2}))
}
# The title menu at `scale` window pixels per design pixel: red (160, 20, 20) at the top-left corner, its
# score panel dark red (88, 11, 11) in the bottom-right corner, so the menu fills the window, and its play
# arrow green (94, 133, 56) at (575, 430) of the 640 x 480 design screen, so its art has loaded (a game
# without its data folder shows the red alone).
is_scaled_title_menu() {
  local scale=$1 width=$2 height=$3 r g b
  read -r r g b < <(channels 10 10)
  ((r > 120 && g < 60 && b < 60)) || return 1
  read -r r g b < <(channels $((width - 10)) $((height - 10)))
  ((r > 60 && r < 120 && g < 30 && b < 30)) || return 1
  read -r r g b < <(channels $((575 * scale)) $((430 * scale)))
  ((r > 80 && r < 110 && g > 120 && g < 150 && b > 40 && b < 70))
}

for run in "96 640 480" "192 1280 960"; do
  read -r dpi width height <<<"$run"
  echo "Xft.dpi: $dpi" | xrdb -nocpp -merge || fail "xrdb could not set Xft.dpi"
  (cd "$scratch" && exec "$game" >"$scratch/output" 2>&1) &
  app_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zarrowind$' 2>/dev/null | head -n 1)
  [[ -n $window ]] || fail "no visible window titled Zarrowind at $dpi dpi"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [[ $WIDTH == "$width" && $HEIGHT == "$height" ]] ||
    fail "at $dpi dpi the window is ${WIDTH}x${HEIGHT}, not ${width}x${height}"

  seen=0
  for ((end = SECONDS + kLoadSeconds; SECONDS < end; )); do
    import -window "$window" "$shot" 2>/dev/null &&
      is_scaled_title_menu $((width / 640)) "$width" "$height" && { seen=1; break; }
    kill -0 "$app_pid" 2>/dev/null || fail "the game ended at $dpi dpi before its title menu showed"
    sleep 0.3
  done
  ((seen)) || fail "at $dpi dpi the title menu with its art never filled the ${width}x${height} window"

  # Full screen and back by F11, in place: the window comes back at the same size in scaled units.
  read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
  for want in "$screen_width $screen_height" "$width $height"; do
    xdotool windowfocus --sync "$window" keydown F11 sleep 0.2 keyup F11
    for _ in $(seq 100); do
      eval "$(xdotool getwindowgeometry --shell "$window")"
      [[ "$WIDTH $HEIGHT" == "$want" ]] && break
      sleep 0.1
    done
    [[ "$WIDTH $HEIGHT" == "$want" ]] || fail "at $dpi dpi F11 left the window ${WIDTH}x${HEIGHT}, not ${want/ /x}"
  done
  seen=0
  for ((end = SECONDS + kLoadSeconds; SECONDS < end; )); do
    import -window "$window" "$shot" 2>/dev/null &&
      is_scaled_title_menu $((width / 640)) "$width" "$height" && { seen=1; break; }
    sleep 0.3
  done
  ((seen)) || fail "at $dpi dpi the title menu did not fill the ${width}x${height} window again after F11 twice"

  xdotool windowfocus --sync "$window" keydown F4 sleep 0.2 keyup F4
  for ((end = SECONDS + kEndSeconds; SECONDS < end; )); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the game did not end on F4 at $dpi dpi"
  wait "$app_pid"
  status=$?
  app_pid=""
  [[ $status -eq 0 ]] || fail "exit status $status at $dpi dpi, not 0"
done
echo "scaled_desktop_test: at 96 dpi a 640x480 window, at 192 dpi a 1280x960 one, each filled by the" \
  "title menu with its art, also after F11 to full screen and back; F4 ended both with status 0"
