#!/usr/bin/env bash
# tests/e2e/install_test.sh: the Linux desktop install by hand, end to end. Installs the build into a
# temporary prefix, checks what it put where (and that nothing else, such as a test program, was installed),
# the desktop entry and the icons; runs the launcher with a stand-in game over a table of environments, then
# the real game once from an unrelated folder on the X display (installed_game.sh), which must keep its
# state file in the player's folder; finally uninstalls and checks that every installed file is gone and the
# scores are not. The Debian package has its own test (package_test.sh).
# Usage: install_test.sh BUILD_DIR UNINSTALL_SCRIPT   (with DISPLAY set: the game opens its window)
set -uo pipefail
build=$1
uninstall_script=$2
# shellcheck source=tests/e2e/installed_game.sh
source "$(dirname "$0")/installed_game.sh"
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

# Exactly these files: the game, its data folder as the build wrote it, the launcher, the entry, the
# metainfo, the icons, the manual page, the copyright file and the changelog.
app_id=io.github.zarrowind.zarrowind
icon_sizes=(48 128 256)
expected=("$prefix/lib/zarrowind/zarrowind" "$prefix/bin/zarrowind" "$prefix/share/applications/$app_id.desktop"
  "$prefix/share/metainfo/$app_id.metainfo.xml" "$prefix/share/man/man6/zarrowind.6.gz"
  "$prefix/share/doc/zarrowind/copyright" "$prefix/share/doc/zarrowind/changelog.gz")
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
entry=$prefix/share/applications/$app_id.desktop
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
play_installed_game "$elsewhere" "$state_dir" "$prefix/lib/zarrowind/zarrowind" "$entry" "$scratch/game.log" \
  HOME="$h" XDG_DATA_HOME="$data_home" "$prefix/bin/zarrowind"

# [SECTION] Uninstall
cmake -DZW_MANIFEST="$scratch/manifest.txt" "-DZW_OWN_DIRS=lib/zarrowind;share/doc/zarrowind" -P "$uninstall_script" \
  >"$scratch/uninstall.log" 2>&1 || fail "uninstall failed: $(cat "$scratch/uninstall.log")"
for file in "${installed[@]}"; do
  [[ -e $file || -L $file ]] && fail "uninstall left $file"
done
for dir in lib/zarrowind share/doc/zarrowind; do
  [[ -e $prefix/$dir ]] && fail "uninstall left the game's folder $prefix/$dir"
done
[[ -s $state_dir/.korvexstate ]] || fail "uninstall removed the player's state file"

echo "install_test: ${#installed[@]} files installed and removed; the game ran in $state_dir," \
  "saved $(stat -c %s "$state_dir/.korvexstate") bytes there and showed $colours colours"
