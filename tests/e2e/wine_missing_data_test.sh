#!/usr/bin/env bash
# tests/e2e/wine_missing_data_test.sh: the Windows program copied without its data folder (a player who
# copied only the program and its DLLs to the desktop) must show a message box naming the folder it looked
# for, the way a desktop program without a console can tell the player, and end with status 1 once the box
# is closed with Enter. The box's screenshot must show the dialog, not the game's red window.
# Usage: wine_missing_data_test.sh BUILT.exe [SHOT]   (with DISPLAY and the Wine environment of
#        tools/windows/wine.sh; SHOT: where to keep the screenshot of the box)
set -uo pipefail
built=$1
keep_shot=${2:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tools/windows/wine.sh
source "$root/tools/windows/wine.sh"
scratch=$(mktemp -d)
shot=$scratch/shot.png
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "wine_missing_data_test: FAILED: $*"
  echo "--- program output:"
  cat "$scratch/output" 2>/dev/null
  exit 1
}

# Seconds allowed for the box to appear and for the program to end once it is closed.
readonly kBoxSeconds=60
readonly kEndSeconds=15

desktop=$scratch/desktop
mkdir "$desktop"
cp "$built" "$(dirname "$built")"/*.dll "$desktop/"
[[ ! -e $desktop/data ]] || fail "the copy has a data folder"
(cd "$desktop" && exec wine "./$(basename "$built")" >"$scratch/output" 2>&1) &
app_pid=$!

box=$(timeout "$kBoxSeconds" xdotool search --sync --onlyvisible --name '^Zarrowind$' 2>/dev/null | head -n 1)
[[ -n $box ]] || fail "no window titled Zarrowind appeared"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$box")"
((WIDTH < 640 && HEIGHT < 480)) || fail "the window is ${WIDTH}x${HEIGHT}: the game's window, not a message box"
import -window "$box" "$shot" || fail "no screenshot of the message box"
[[ -n $keep_shot ]] && cp "$shot" "$keep_shot"
# A dialog is mostly its light face colour, where the game would have filled its window red.
light=$(convert "$shot" -colorspace Gray -threshold 80% -format "%[fx:mean]" info:)
awk -v l="$light" 'BEGIN { exit !(l > 0.7) }' || fail "the box is not a light dialog (light share $light)"

xdotool windowfocus --sync "$box" key Return
for ((end = SECONDS + kEndSeconds; SECONDS < end; )); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end when the box was closed"
wait "$app_pid"
status=$?
app_pid=""
((status == 1)) || fail "the program ended with status $status, not 1"
grep -qF "It looked for it here: Z:${desktop}/data/" "$scratch/output" ||
  fail "the output does not name the folder Z:${desktop}/data/"
echo "wine_missing_data_test: box ${WIDTH}x${HEIGHT} (light share $light), status 1"
