#!/usr/bin/env bash
# tests/e2e/wine_game_test.sh: the Windows release zip as a player gets it, unpacked into a scratch folder
# whose Windows path is longer than 260 characters and run under Wine, at 192 DPI (200 % display scaling),
# from another scratch folder: its window is 1280 x 960 pixels and after loading the title menu fills it
# with its art; the options box's sound row, closed by Escape, is saved in the state file of the working
# folder; a game started from the wheel pauses on Escape, goes to full screen and back by F11 and by the
# options box's row while paused, and resumes on a second Escape; F4 ends it with status 0.
# The zip also holds README.txt for Windows players: the version, Windows line ends, where the scores are kept.
# Usage: wine_game_test.sh ZIP BUILT.exe VERSION   (BUILT.exe: the build's game, which the zip must not
#        predate; with DISPLAY and the Wine environment of tools/windows/wine.sh)
set -uo pipefail
zip=$1
built=$2
version=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tools/windows/wine.sh
source "$root/tools/windows/wine.sh"
scratch=$(mktemp -d)
work=$scratch/work
shot=$scratch/shot.png
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  zw_wine_default_dpi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "wine_game_test: FAILED: $*"
  [[ -f $shot ]] && echo "--- last screenshot: $(identify -format '%wx%h' "$shot"), top-left $(pixel 10 10)"
  echo "--- program output:"
  cat "$scratch/output" 2>/dev/null
  exit 1
}

# Seconds allowed for the loader under Wine (it draws every image and decodes every sound on start), and
# for any other screen to appear after its keys.
readonly kLoadSeconds=180
readonly kScreenSeconds=15

[[ -f $zip ]] || fail "no $zip: pack it with tools/windows/build.sh package"
[[ $zip -nt $built ]] || fail "$zip is older than $built: pack it again with tools/windows/build.sh package"
# Windows tells a program its own path in at most 260 characters unless it asks again with more room.
unpacked=$scratch/unpacked
for level in $(seq 12); do unpacked+=/a-folder-with-a-rather-long-name-$level; done
mkdir -p "$unpacked" "$work"
(cd "$unpacked" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
game=$unpacked/zarrowind/zarrowind.exe
[[ -f $game ]] || fail "the zip holds no zarrowind/zarrowind.exe"
readme=$unpacked/zarrowind/README.txt
[[ -f $readme ]] || fail "the zip holds no zarrowind/README.txt"
[[ $(head -n 1 "$readme") == "Zarrowind $version"$'\r' ]] ||
  fail "README.txt starts \"$(head -n 1 "$readme")\", not with the name and version $version"
[[ $(grep -c $'\r$' "$readme") == $(wc -l <"$readme") ]] || fail "README.txt has lines without Windows line ends"
grep -q '\.korvexstate' "$readme" || fail "README.txt does not say where the scores are kept"
# Wine's drive Z: is the root folder (winepath itself stops at 260 characters).
windows_path="Z:${game//\//\\}"
((${#windows_path} > 300)) || fail "the game's Windows path is only ${#windows_path} characters long"

# --- Screens, told apart by their colours on a screenshot of the window.
grab() { import -window "$window" "$shot" 2>/dev/null; }
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
channels() { local hex; hex=$(pixel "$1" "$2"); echo $((16#${hex:0:2})) $((16#${hex:2:2})) $((16#${hex:4:2})); }
# Whether some pixel is within $2 of the colour $1 (RRGGBB) on every channel.
has_colour() {
  convert "$shot" -depth 8 -unique-colors txt:- | grep -oE '#[0-9A-Fa-f]{6}' |
    awk -v want="$1" -v tolerance="$2" '
      function digit(hex, at) { return index("0123456789ABCDEF", substr(hex, at, 1)) - 1 }
      function channel(hex, at) { return digit(hex, at) * 16 + digit(hex, at + 1) }
      { found = 1
        for (at = 1; at <= 5; at += 2) {
          d = channel(toupper(substr($0, 2)), at) - channel(toupper(want), at)
          if (d > tolerance || d < -tolerance) found = 0
        }
        if (found) exit 0 }
      END { exit !found }'
}
# The loading screen's inner rings are blue (0, 125, 255) and orange (255, 125, 0); no other screen has both.
is_loading_screen() { has_colour 007DFF 3 && has_colour FF7D00 3; }
# The title menu's background is dark red (160, 20, 20) at the top-left corner.
is_title_menu() {
  local r g b
  read -r r g b < <(channels 10 10)
  ((r > 120 && g < 60 && b < 60)) && ! is_loading_screen
}
# The title menu filling a 1280 x 960 window with its art: its score panel dark red (88, 11, 11) in the
# bottom-right corner, its play arrow green (94, 133, 56) at (575, 430) of the 640 x 480 design screen.
is_scaled_title_menu() {
  local r g b
  is_title_menu || return 1
  read -r r g b < <(channels 1270 950)
  ((r > 60 && r < 120 && g < 30 && b < 30)) || return 1
  read -r r g b < <(channels 1150 860)
  ((r > 80 && r < 110 && g > 120 && g < 150 && b > 40 && b < 70))
}
# The options box is an orange-brown panel (150, 75, 0) at alpha 0.85 over the menu, sliding in from the
# bottom: open when it covers the bottom middle and reaches the top edge, gone when the bottom middle is
# clear.
box_at() {
  local r g b
  read -r r g b < <(channels "$1" "$2")
  ((r > 120 && g > 50 && g < 90))
}
is_options_box() {
  local width height
  read -r width height < <(identify -format '%w %h' "$shot")
  box_at $((width / 2)) $((height - 20)) && box_at $((width / 2)) 10
}
is_bare_title_menu() {
  local width height
  read -r width height < <(identify -format '%w %h' "$shot")
  is_title_menu && ! box_at $((width / 2)) $((height - 20))
}
# The game's sky is blue (0, 60, 180) along the top; a passing cloud can cover one of four points 100
# pixels apart, never all of them.
is_game_screen() {
  local r g b width x
  width=$(identify -format '%w' "$shot")
  for ((x = width - 10; x > width - 400 && x >= 0; x -= 100)); do
    read -r r g b < <(channels "$x" 10)
    ((r < 40 && b > 120)) && return 0
  done
  return 1
}
# The pause menu frames its selected item in (255, 255, 100); nothing else has that colour.
is_pause_menu() { has_colour FFFF64 2; }
is_playing() { is_game_screen && ! is_pause_menu; }

# Takes screenshots until the predicate $1 holds for one, for at most $2 seconds.
see_screen() {
  local end=$((SECONDS + $2))
  while ((SECONDS < end)); do
    grab && "$1" && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the game ended while waiting for $1"
    sleep 0.2
  done
  return 1
}
# Each key is held for a dozen updates, then released: the game reads held keys, not presses, and polls
# the keyboard once a frame, so a press must outlast a slow frame on a busy machine.
keys() {
  local command=(windowfocus --sync "$window")
  for key in "$@"; do command+=(keydown "$key" sleep 0.2 keyup "$key" sleep 0.15); done
  xdotool "${command[@]}"
}
# The numbers of the state file (each followed by "|"), one a line.
state_numbers() { tr '|' '\n' <"$work/.korvexstate" 2>/dev/null | sed '/^$/d'; }
# Whether the state file holds all 161 numbers with the sound mode (setting 5) at 2, effects only.
saved_effects_only() {
  local numbers
  mapfile -t numbers < <(state_numbers)
  [[ ${#numbers[@]} -eq 161 && ${numbers[5]} == 2 ]]
}

# --- The run. The game keeps its state file in its working folder, the scratch one.
zw_wine_set_dpi 192
(cd "$work" && exec wine "$game" >"$scratch/output" 2>&1) &
app_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zarrowind$' 2>/dev/null | head -n 1)
[[ -n $window ]] || fail "no visible window titled Zarrowind"
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ $WIDTH == 1280 && $HEIGHT == 960 ]] || fail "at 192 dpi the window is ${WIDTH}x${HEIGHT}, not 1280x960"
xdotool windowfocus --sync "$window"
see_screen is_scaled_title_menu "$kLoadSeconds" || fail "no title menu filling the window after loading"
sleep 0.8  # its slide-in ends

keys Left space
see_screen is_options_box "$kScreenSeconds" || fail "Left, Space did not open the options box"
sleep 0.2  # it takes keys once every key was released after its slide
keys Down space  # row 1: "Sound : SFX + Music" -> "Sound : SFX"
keys Escape
for _ in $(seq 100); do
  saved_effects_only && break
  sleep 0.1
done
mapfile -t saved < <(state_numbers)
[[ ${#saved[@]} -eq 161 ]] || fail "the state file holds ${#saved[@]} numbers, not 161"
[[ ${saved[5]} == 2 ]] || fail "setting 5 (sound mode) is ${saved[5]}, not 2 (effects only)"
settings_sum=0
for i in $(seq 0 24); do settings_sum=$((settings_sum + i * saved[i])); done
[[ ${saved[25]} -eq $settings_sum ]] || fail "the settings checksum is ${saved[25]}, not $settings_sum"

see_screen is_bare_title_menu "$kScreenSeconds" || fail "the options box did not close"
sleep 0.3
keys Right space  # back to the wheel, start its first mode
see_screen is_game_screen "$kScreenSeconds" || fail "Right, Space did not start a game"
sleep 0.7
keys Escape
see_screen is_pause_menu "$kScreenSeconds" || fail "Escape during the game showed no pause menu"

# Full screen and back with the game paused (a game left to itself ends within seconds), by F11 and by the
# pause menu's options box: the window stays the same one (switched in place), and the game goes on after.
read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
# Waits until the window is $1 x $2 pixels.
window_is() {
  for _ in $(seq 100); do
    eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)"
    [[ $WIDTH == "$1" && $HEIGHT == "$2" ]] && return 0
    sleep 0.1
  done
  return 1
}
keys F11
window_is "$screen_width" "$screen_height" || fail "F11: the window is ${WIDTH}x${HEIGHT}, not the screen's ${screen_width}x${screen_height}"
see_screen is_pause_menu "$kLoadSeconds" || fail "the paused game did not come back in full screen"
keys F11
window_is 1280 960 || fail "the second F11: the window is ${WIDTH}x${HEIGHT}, not 1280x960"
see_screen is_pause_menu "$kLoadSeconds" || fail "the paused game did not come back in the window"
sleep 0.5
keys Down space  # the cog below Resume
see_screen is_options_box "$kScreenSeconds" || fail "the pause menu's cog did not open the options box"
sleep 0.2
keys Up Up Up Down Down Down space  # row 3, "Fullscreen" (the box keeps its row: Sound, from above)
window_is "$screen_width" "$screen_height" || fail "the Fullscreen row: the window is ${WIDTH}x${HEIGHT}"
see_screen is_options_box "$kLoadSeconds" || fail "the options box did not stay open in full screen"
keys space  # the row now reads "Windowed"
window_is 1280 960 || fail "the Windowed row: the window is ${WIDTH}x${HEIGHT}, not 1280x960"
see_screen is_options_box "$kLoadSeconds" || fail "the options box did not stay open back in the window"
keys Up Up Up space  # "<[BACK]"
see_screen is_pause_menu "$kScreenSeconds" || fail "the options box did not close onto the pause menu"
sleep 1  # the box withdraws, then keys count again

sleep 0.5
keys Escape
see_screen is_playing "$kScreenSeconds" || fail "a second Escape did not resume the game"

keys F4
for _ in $(seq 200); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the game did not end on F4"
wait "$app_pid"
status=$?
app_pid=""
[[ $status -eq 0 ]] || fail "exit status $status, not 0"
echo "wine_game_test: the zip's game, from a ${#windows_path}-character path at 192 dpi, showed the title" \
  "menu filling its 1280x960 window, saved sound mode 2 from the options box, paused and resumed a game," \
  "and ended on F4 with status 0"
