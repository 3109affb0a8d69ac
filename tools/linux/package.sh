#!/usr/bin/env bash
# Builds the Debian package build-deb/zarrowind_<version>_amd64.deb: configures build-deb/ in Debian's
# layout for games with Debian's compiler and linker flags (dpkg-buildflags: hardening, reproducible
# paths), builds the game, its data folder, icons and texts, and packs them with CPack.
# Usage: tools/linux/package.sh [BUILD_DIR]   (default build-deb/ in the source folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build-deb}

# Every hardening feature, bindnow too; run from the source folder, so that the flags map its paths to ".".
# The preprocessor's flags (fortified functions) travel with the compilers' own.
cd "$root"
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZW_DEBIAN_PACKAGE=ON \
  -DZW_BUILD_TESTS=OFF -DZW_BUILD_BENCH=OFF -DZW_WERROR=ON \
  -DCMAKE_C_FLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$out" -j "$(nproc)"
rm -f "$out"/zarrowind_*.deb
(cd "$out" && cpack -G DEB >/dev/null)
deb=$(ls "$out"/zarrowind_*.deb)
echo "package.sh: $deb"
