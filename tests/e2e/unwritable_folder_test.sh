#!/usr/bin/env bash
# tests/e2e/unwritable_folder_test.sh: the game started by a player who cannot write its working folder
# (as under Program Files, or from a shortcut that starts it elsewhere) plays a game; the save after it
# fails, so the output must carry the status line with the system's reason and the title menu must show
# the notice that scores are not being saved. The same game in a folder the player can write saves its
# state and shows no notice.
# The player is the user nobody; switching to it needs root, so the test is skipped (77) otherwise.
# Usage: unwritable_folder_test.sh GAME [SHOTS]   (SHOTS: a folder to keep the two screenshots in)
set -uo pipefail
game=$1
shots=${2:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
if [[ $(id -u) != 0 ]]; then
  echo "unwritable_folder_test: skipped: needs root to run the game as another user"
  exit 77
fi
# shellcheck source=tests/e2e/e2e_lib.sh
source "$root/tests/e2e/e2e_lib.sh"
zw_e2e_begin unwritable_folder_test
# The other user runs the game from folders in here.
chmod 755 "$scratch"

# Seconds allowed for the loader (the sanitizer build is slow), for a game left alone to end, and for the
# program to end on F4.
readonly kLoadSeconds=90
readonly kGameSeconds=120
readonly kEndSeconds=20

# The game and its data folder where the other user can read them, whatever the build folder allows.
mkdir "$scratch/game"
cp "$game" "$scratch/game/"
cp -r "$(dirname "$game")/data" "$scratch/game/"
chmod -R a+rX "$scratch/game"
player_game=$scratch/game/$(basename "$game")

shot=$scratch/shot.png
channels() {
  local hex
  hex=$(convert "$shot" -format "%[hex:p{$1,$2}]" info: | cut -c1-6)
  echo $((16#${hex:0:2})) $((16#${hex:2:2})) $((16#${hex:4:2}))
}
# The title menu with its art: red at the top-left corner, the play arrow green at (575, 430).
is_title_menu() {
  local r g b
  read -r r g b < <(channels 10 10)
  ((r > 120 && g < 60 && b < 60)) || return 1
  read -r r g b < <(channels 575 430)
  ((r > 80 && r < 110 && g > 120 && g < 150 && b > 40 && b < 70))
}
# Pixels of the notice's yellow (255, 230, 120) in the region under the logo where it is drawn: the menu's
# own art there is red, the logo's sparkles white.
notice_pixels() {
  convert "$shot" -crop 200x60+290+165 +repage -fuzz 12% -fill black +opaque "rgb(255,230,120)" \
    -fill white -opaque "rgb(255,230,120)" -format "%[fx:round(mean*w*h)]" info:
}

wait_for_menu() {
  for ((end = SECONDS + $1; SECONDS < end; )); do
    import -window "$window" "$shot" 2>/dev/null && is_title_menu && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the game ended before its title menu showed"
    sleep 0.5
  done
  return 1
}

# Runs one game in `folder` as nobody and leaves the title menu after it in $shot.
play_one_game() {
  local folder=$1
  (cd "$folder" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$player_game" \
    >"$scratch/output" 2>&1) &
  app_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zarrowind$' 2>/dev/null | head -n 1)
  [[ -n $window ]] || fail "no visible window titled Zarrowind"
  wait_for_menu "$kLoadSeconds" || fail "the title menu never showed"
  sleep 2  # the menu slides in
  # Space starts the selected mode; left alone, the player waits until the platform bursts and falls.
  xdotool windowfocus --sync "$window" keydown space sleep 0.2 keyup space
  sleep 3
  wait_for_menu "$kGameSeconds" || fail "the game did not end and return to the title menu"
  sleep 2
  import -window "$window" "$shot" || fail "no screenshot of the title menu"
  [[ -n $shots ]] && cp "$shot" "$shots/$(basename "$folder").png"
  xdotool windowfocus --sync "$window" keydown F4 sleep 0.2 keyup F4
  for ((end = SECONDS + kEndSeconds; SECONDS < end; )); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the game did not end on F4"
  wait "$app_pid"
  local status=$?
  app_pid=""
  ((status == 0)) || fail "the game ended with status $status"
}

# Owned by root, mode 755: nobody can read it but not create its state file there.
mkdir "$scratch/unwritable"
chmod 755 "$scratch/unwritable"
play_one_game "$scratch/unwritable"
grep -q "^State not saved: ./.korvexstate.tmp: Permission denied$" "$scratch/output" ||
  fail "no status line with the reason for the failed save"
[[ ! -e $scratch/unwritable/.korvexstate ]] || fail "a state file appeared in the unwritable folder"
unwritable_notice=$(notice_pixels)
((unwritable_notice > 150)) || fail "the title menu shows no notice ($unwritable_notice notice pixels)"

mkdir "$scratch/writable"
chown nobody "$scratch/writable"
play_one_game "$scratch/writable"
grep -q "State not saved" "$scratch/output" && fail "a save in the writable folder failed"
[[ -s $scratch/writable/.korvexstate ]] || fail "no state file saved in the writable folder"
writable_notice=$(notice_pixels)
((writable_notice < 10)) || fail "the title menu shows a notice after a save that worked ($writable_notice)"
echo "unwritable_folder_test: notice pixels $unwritable_notice unwritable, $writable_notice writable"
