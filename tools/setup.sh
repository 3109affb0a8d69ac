#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and benchmarks with.
# A no-op when all of them are present, so the test command can call it every time.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libglfw3-dev libgl-dev libopenal-dev libopenal1 libstb-dev libvorbis-dev
  xvfb xauth xdotool x11-utils imagemagick libx11-dev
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
)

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
