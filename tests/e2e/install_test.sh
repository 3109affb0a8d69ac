#!/usr/bin/env bash
# tests/e2e/install_test.sh: the Linux desktop install, end to end. Installs the build into a temporary
# prefix, checks what it put where (and that nothing else, such as a test program, was installed), the
# desktop entry and the icons; runs the launcher with a stand-in game over a table of environments, then
# the real game once from an unrelated folder on the X display, which must keep its state file in the
# player's folder; finally uninstalls and checks that every installed file is gone and the scores are not.
# Usage: install_test.sh BUILD_DIR UNINSTALL_SCRIPT   (with DISPLAY set: the game opens its window)
set -uo pipefail
build=$1
uninstall_script=$2
if [[ -z ${DISPLAY-} ]]; then
  echo "install_test: no DISPLAY: this test runs the game in an X server (tools/test.sh starts Xvfb)"
  exit 77
fi

# Physical paths throughout: the game's working folder is read back from /proc.
scratch=$(cd "$(mktemp -d)" && pwd -P)
prefix="$scratch/install prefix"  # with a space: every path in the launcher and uninstall must be quoted
elsewhere=$scratch/elsewhere      # the unrelated folder the player starts the game from
mkdir -p "$elsewhere"
manifest=$build/install_manifest.txt
game_pid=""

# `cmake --install` always writes the build's install_manifest.txt: a developer's own install from this
# build keeps its manifest (and so its uninstall) once the test is over.
had_manifest=0
if [[ -f $manifest ]]; then
  cp -p "$manifest" "$scratch/developer_manifest.txt"
  had_manifest=1
fi
restore_manifest() {
  if [[ $had_manifest == 1 ]]; then
    cp -p "$scratch/developer_manifest.txt" "$manifest"
  else
    rm -f "$manifest"
  fi
}
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
  [[ -d $scratch ]] && restore_manifest
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "install_test: FAILED: $*"
  for log in install game; do
    [[ -s $scratch/$log.log ]] && { echo "--- $log output:"; cat "$scratch/$log.log"; }
  done
  exit 1
}

# [SECTION] Install
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 || fail "cmake --install failed"
cp "$manifest" "$scratch/manifest.txt" || fail "the install wrote no install_manifest.txt"
restore_manifest
mapfile -t installed <"$scratch/manifest.txt"

# Exactly these files: the game, its data folder as the build wrote it, the launcher, the entry, the icons.
icon_sizes=(48 128 256)
expected=("$prefix/lib/zarrowind/zarrowind" "$prefix/bin/zarrowind" "$prefix/share/applications/zarrowind.desktop")
for size in "${icon_sizes[@]}"; do
  expected+=("$prefix/share/icons/hicolor/${size}x${size}/apps/zarrowind.png")
done
while IFS= read -r file; do
  expected+=("$prefix/lib/zarrowind/data/${file#./}")
done < <(cd "$build/bin/data" && find . -type f ! -name .generated)
diff <(printf '%s\n' "${expected[@]}" | sort) <(printf '%s\n' "${installed[@]}" | sort) >"$scratch/diff" ||
  fail "the manifest differs from the expected files (< expected, > installed):$(echo; cat "$scratch/diff")"
diff <(printf '%s\n' "${installed[@]}" | sort) <(find "$prefix" -type f -o -type l | sort) >"$scratch/diff" ||
  fail "the prefix does not hold exactly the listed files:$(echo; cat "$scratch/diff")"
for program in "$prefix/bin/zarrowind" "$prefix/lib/zarrowind/zarrowind"; do
  [[ -x $program ]] || fail "$program is not executable"
done
cmp -s "$build/bin/data/gfx.png" "$prefix/lib/zarrowind/data/gfx.png" || fail "installed data differ from the build's"

# [SECTION] Desktop entry and icons
entry=$prefix/share/applications/zarrowind.desktop
desktop-file-validate "$entry" >"$scratch/validate.log" 2>&1 ||
  fail "desktop-file-validate rejects the entry: $(cat "$scratch/validate.log")"
grep -qx 'Exec=zarrowind' "$entry" || fail "the entry does not start the launcher"
grep -qx 'Icon=zarrowind' "$entry" || fail "the entry does not name the installed icon"
for size in "${icon_sizes[@]}"; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/zarrowind.png
  shape=$(identify -format '%m %w %h' "$icon" 2>&1)
  [[ $shape == "PNG $size $size" ]] || fail "$icon is \"$shape\", not a $size x $size PNG"
  # A rounded tile: see-through corners, an opaque middle.
  alphas=$(convert "$icon" -format '%[fx:round(p{0,0}.a)] %[fx:round(p{w/2,h/2}.a)]' info:)
  [[ $alphas == "0 1" ]] || fail "$icon: corner and middle alpha are \"$alphas\", not \"0 1\""
done

# [SECTION] The launcher's folder, with a stand-in game that reports its working folder and arguments
stub=$scratch/stub
# The link's folder has no ../lib/zarrowind of its own: only the link's target leads to the game.
links="$scratch/on path"
mkdir -p "$stub/bin" "$stub/lib/zarrowind" "$links"
cp "$prefix/bin/zarrowind" "$stub/bin/zarrowind"
printf '#!/bin/sh\npwd -P\nprintf "%%s|" "$@"\n' >"$stub/lib/zarrowind/zarrowind"
chmod +x "$stub/lib/zarrowind/zarrowind"
ln -s "$stub/bin/zarrowind" "$links/zarrowind"
h=$scratch/home
# name | XDG_DATA_HOME ("-" for unset) | how the launcher is started | expected working folder
cases=(
  "XDG_DATA_HOME is used|$scratch/xdg|$stub/bin/zarrowind|$scratch/xdg/zarrowind"
  "unset falls back to ~/.local/share|-|$stub/bin/zarrowind|$h/.local/share/zarrowind"
  "empty falls back to ~/.local/share||$stub/bin/zarrowind|$h/.local/share/zarrowind"
  "relative is ignored|relative/data|$stub/bin/zarrowind|$h/.local/share/zarrowind"
  "a symbolic link on PATH finds the game|$scratch/xdg2|zarrowind|$scratch/xdg2/zarrowind"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name xdg start want <<<"$c"
  rm -rf "$h" "$scratch"/xdg*
  environment=(HOME="$h" PATH="$links:$PATH")
  [[ $xdg == - ]] || environment+=(XDG_DATA_HOME="$xdg")
  out=$(cd "$elsewhere" && env -u XDG_DATA_HOME "${environment[@]}" "$start" "one arg" two 2>&1)
  [[ $out == "$want"$'\n'"one arg|two|" ]] || fail "launcher, $name: reported \"$out\", expected \"$want\""
done
out=$(cd "$elsewhere" && env -u HOME -u XDG_DATA_HOME "$stub/bin/zarrowind" 2>&1)
status=$?
[[ $status == 1 && $out == *"HOME is not set"* ]] || fail "launcher without HOME: status $status, \"$out\""
[[ -z $(ls -A "$elsewhere") ]] || fail "the launcher wrote into the working folder: $(ls -A "$elsewhere")"

# [SECTION] The installed game, started from the unrelated folder
data_home="$scratch/player data/share"  # missing, parents too: the launcher creates it
state_dir=$data_home/zarrowind
(cd "$elsewhere" && HOME="$h" XDG_DATA_HOME="$data_home" ALSOFT_DRIVERS=null \
  exec "$prefix/bin/zarrowind" >"$scratch/game.log" 2>&1) &
game_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" --name '^Zarrowind$' 2>/dev/null |
  head -n 1)
[[ -n $window ]] || fail "the installed game showed no window titled Zarrowind"
[[ $(readlink "/proc/$game_pid/exe") == "$prefix/lib/zarrowind/zarrowind" ]] ||
  fail "the launcher did not become the installed game: $(readlink "/proc/$game_pid/exe")"
[[ $(readlink "/proc/$game_pid/cwd") == "$state_dir" ]] ||
  fail "the game runs in $(readlink "/proc/$game_pid/cwd"), not in $state_dir"
xdotool windowfocus --sync "$window"
sleep 3  # past the loading screen

# The data folder beside the installed executable was found: the screen shows the game's art, not
# the few flat colours of a game without pictures.
import -window "$window" "$scratch/screen.png" || fail "no screenshot of the game's window"
colours=$(identify -format '%k' "$scratch/screen.png")
((colours > 64)) || fail "the game's screen has $colours colours: it found none of its pictures"

# Losing the focus suspends the game, which saves its state.
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ {print $4}')"
for _ in $(seq 100); do
  [[ -s $state_dir/.korvexstate ]] && break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null || fail "the game ended on its own"
kill "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=""
[[ -s $state_dir/.korvexstate ]] || fail "no state file in $state_dir: $(ls -A "$state_dir")"
[[ -z $(ls -A "$elsewhere") ]] || fail "the game wrote into the working folder: $(ls -A "$elsewhere")"
grep -q 'Runtime Error' "$scratch/game.log" && fail "the game reported a runtime error"

# [SECTION] Uninstall
cmake -DZW_MANIFEST="$scratch/manifest.txt" -DZW_GAME_DIR=lib/zarrowind -P "$uninstall_script" \
  >"$scratch/uninstall.log" 2>&1 || fail "uninstall failed: $(cat "$scratch/uninstall.log")"
for file in "${installed[@]}"; do
  [[ -e $file || -L $file ]] && fail "uninstall left $file"
done
[[ -e $prefix/lib/zarrowind ]] && fail "uninstall left the game's folder $prefix/lib/zarrowind"
[[ -s $state_dir/.korvexstate ]] || fail "uninstall removed the player's state file"

echo "install_test: ${#installed[@]} files installed and removed; the game ran in $state_dir," \
  "saved $(stat -c %s "$state_dir/.korvexstate") bytes there and showed $colours colours"
