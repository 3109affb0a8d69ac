#!/usr/bin/env bash
# Installs the Debian packages the project needs: `setup.sh play` only those that building and playing the
# game need (the run command), `setup.sh` also every package the tests, the Windows build, the fuzzing
# harnesses, the Debian package and the benchmarks need (the test command).
# A no-op when all of them are present, so both commands can call it every time.
set -euo pipefail

# Building the game and its data folder, and running it (on a virtual display when there is no screen).
play_packages=(
  build-essential cmake ninja-build pkg-config
  libglfw3-dev libgl-dev libopenal-dev libopenal1 libstb-dev libvorbis-dev
  # The run command without a display: the virtual display, its screenshot, and xdpyinfo to find a display.
  xvfb xauth imagemagick x11-utils
)

# Everything else the test command runs.
test_packages=(
  git libgtest-dev libgmock-dev googletest libbenchmark-dev
  xdotool libx11-dev
  # The scaled-desktop test sets the display's Xft.dpi resource with xrdb.
  x11-xserver-utils
  # The desktop install's test checks the installed desktop entry with desktop-file-validate.
  desktop-file-utils
  # The soak's look at the game's window and its state-file check (tools/soak_check.py).
  python3
  # The fuzzing harnesses: clang and its runtime libraries (libFuzzer, the sanitizers).
  clang libclang-rt-14-dev
  # The Windows build: the cross compiler, Wine to run its programs, curl and dpkg-source for the
  # sources of its libraries.
  g++-mingw-w64-x86-64-posix wine wine64 curl dpkg-dev
  # The Debian package: dpkg-shlibdeps (dpkg-dev) and `file` work out its dependencies for CPack; its
  # test runs lintian on it and appstreamcli on its metainfo.
  file lintian appstream
)

case ${1-all} in
  play) packages=("${play_packages[@]}") ;;
  all) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: setup.sh [play|all]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
# A third-party source that cannot be reached must not stop the install from Debian's archive.
$sudo apt-get update || echo "setup: apt-get update reported errors; continuing with what it fetched"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
