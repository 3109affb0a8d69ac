#!/usr/bin/env bash
# tests/e2e/package_test.sh: the Debian package, end to end. Builds it (tools/linux/package.sh), runs lintian
# on it (no error, no warning), checks its contents (Debian's layout for games, one version in the package,
# its changelog and its AppStream release) and validates its metainfo (appstreamcli, offline) and desktop
# entry; then, as root, installs it into this system with dpkg -i, plays the installed game once from an
# unrelated folder on the X display (installed_game.sh), purges the package and checks that none of its
# files is left while the player's scores are. Whatever happens, the package is purged again on exit.
# Not root: everything up to the install runs, then it says it skipped the rest and exits 77.
# Usage: package_test.sh [BUILD_DIR]   (default build-deb/; with DISPLAY set)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-deb}
# shellcheck source=tests/e2e/installed_game.sh
source "$here/installed_game.sh"
if [[ -z ${DISPLAY-} ]]; then
  echo "package_test: no DISPLAY: this test runs the game in an X server (tools/test.sh starts Xvfb)"
  exit 77
fi

app_id=io.github.zarrowind.zarrowind
scratch=$(cd "$(mktemp -d)" && pwd -P)
contents=$scratch/contents  # the package unpacked
elsewhere=$scratch/elsewhere
home=$scratch/home
mkdir -p "$elsewhere" "$home"
game_pid=""
installed_by_us=0
purge() {
  dpkg --purge zarrowind >"$scratch/purge.log" 2>&1
}
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
  if [[ $installed_by_us == 1 ]]; then
    purge || echo "package_test: could not purge the package: $(cat "$scratch/purge.log")"
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
# Stopped by a signal, it still purges: the exit runs the clean-up.
trap 'exit 1' INT TERM HUP
fail() {
  echo "package_test: FAILED: $*"
  [[ -s $scratch/game.log ]] && { echo "--- game output:"; cat "$scratch/game.log"; }
  exit 1
}

# [SECTION] Build, lintian
bash "$root/tools/linux/package.sh" "$build" >"$scratch/build.log" 2>&1 ||
  fail "the package did not build: $(tail -n 30 "$scratch/build.log")"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/zarrowind_${version}_amd64.deb
[[ -f $deb ]] || fail "no $deb: $(ls "$build"/*.deb 2>&1)"
lintian --fail-on error,warning --display-info "$deb" >"$scratch/lintian.log" 2>&1 ||
  fail "lintian reports errors or warnings:$(echo; grep -v 'root privileges' "$scratch/lintian.log")"
echo "package_test: lintian: $(grep -c '^[EW]:' "$scratch/lintian.log") errors and warnings," \
  "$(grep -c '^I:' "$scratch/lintian.log") notes"
grep '^I:' "$scratch/lintian.log"

# [SECTION] Contents: the layout, one version everywhere, the metainfo and the desktop entry
dpkg-deb -x "$deb" "$contents" || fail "cannot unpack $deb"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not the project's $version"
zcat "$contents/usr/share/doc/zarrowind/changelog.gz" >"$scratch/changelog"
[[ $(dpkg-parsechangelog -l "$scratch/changelog" -S Version) == "$version" ]] ||
  fail "the changelog's latest entry is not $version: $(cat "$scratch/changelog")"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$contents/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo's release is not $version"
for path in usr/games/zarrowind usr/lib/games/zarrowind/zarrowind usr/share/games/zarrowind/data/gfx.png \
  usr/share/doc/zarrowind/copyright usr/share/man/man6/zarrowind.6.gz "usr/share/applications/$app_id.desktop"; do
  [[ -f $contents/$path ]] || fail "the package holds no /$path"
done
# The game reads its data folder beside itself: a link into /usr/share/games that resolves inside the package.
[[ -L $contents/usr/lib/games/zarrowind/data && -d $contents/usr/lib/games/zarrowind/data/ ]] ||
  fail "/usr/lib/games/zarrowind/data is not a link to the data folder"
# The run-time libraries come from dpkg-shlibdeps, read from the program itself.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libglfw3 libopenal1 libvorbisfile3; do
  [[ $depends == *"$library ("* ]] || fail "the package does not depend on $library: Depends: $depends"
done
appstreamcli validate --no-net "$contents/usr/share/metainfo/$app_id.metainfo.xml" >"$scratch/appstream.log" 2>&1 ||
  fail "appstreamcli rejects the metainfo: $(cat "$scratch/appstream.log")"
echo "package_test: appstreamcli: $(tail -n 1 "$scratch/appstream.log")"
desktop-file-validate "$contents/usr/share/applications/$app_id.desktop" >"$scratch/desktop.log" 2>&1 ||
  fail "desktop-file-validate rejects the entry: $(cat "$scratch/desktop.log")"

if [[ $(id -u) != 0 ]]; then
  echo "package_test: SKIPPED the install, the game and the purge: dpkg -i needs root (the test command runs" \
    "as root in CI); the package was built and checked"
  exit 77
fi

# [SECTION] Install into this system, one test at a time on this machine
exec 9>/tmp/zarrowind-package-test.lock
flock 9
if dpkg-query -W -f='${Status}' zarrowind 2>/dev/null | grep -q 'installed'; then
  fail "zarrowind is already installed on this machine: the test would replace it and then purge it"
fi
installed_by_us=1
# Another program may hold dpkg's lock for a while (an apt-get on this machine): wait for it.
for _ in $(seq 60); do
  dpkg -i "$deb" >"$scratch/install.log" 2>&1 && break
  grep -q 'lock' "$scratch/install.log" || fail "dpkg -i failed: $(cat "$scratch/install.log")"
  sleep 5
done
[[ $(dpkg-query -W -f='${Status}' zarrowind) == "install ok installed" ]] ||
  fail "the package is not installed: $(cat "$scratch/install.log")"
mapfile -t owned < <(dpkg -L zarrowind)

# [SECTION] The installed game, started by name from an unrelated folder, as its desktop entry starts it
state_dir=$home/.local/share/zarrowind
play_installed_game "$elsewhere" "$state_dir" /usr/lib/games/zarrowind/zarrowind \
  "/usr/share/applications/$app_id.desktop" "$scratch/game.log" \
  -u XDG_DATA_HOME HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games zarrowind

# [SECTION] Purge
purge || fail "dpkg --purge failed: $(cat "$scratch/purge.log")"
installed_by_us=0
dpkg-query -W -f='${Status}' zarrowind 2>/dev/null | grep -q 'installed' && fail "the package is still installed"
left=()
for path in "${owned[@]}"; do
  # Folders the package shares with others (/usr/share/applications ...) stay; its own files and folders go.
  [[ -d $path && ! -L $path && $path != */zarrowind* ]] && continue
  [[ -e $path || -L $path ]] && left+=("$path")
done
((${#left[@]} == 0)) || fail "the purge left ${left[*]}"
[[ -s $state_dir/.korvexstate ]] || fail "the purge removed the player's state file"

echo "package_test: $(basename "$deb"): ${#owned[@]} paths installed and purged; the game ran in $state_dir," \
  "saved $(stat -c %s "$state_dir/.korvexstate") bytes there and showed $colours colours"
