#!/usr/bin/env bash
# Cross-builds the Windows programs into build-windows/bin/ (with their DLLs and the data folder), after
# building the Windows libraries (deps.sh, cached) and the data folder with a native build's generator.
#
# Usage: tools/windows/build.sh [package]   ("package" also packs build-windows/zarrowind-windows.zip)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$root/build-windows
native=${ZW_NATIVE_BUILD:-$root/build}
prefix=$out/deps/prefix
jobs=$(nproc)

bash "$here/deps.sh" "$prefix"

# The generator runs on this machine; the cross build copies the data folder and the icon it wrote.
if [[ ! -f $native/build.ninja ]]; then
  cmake -S "$root" -B "$native" -G Ninja
fi
cmake --build "$native" --target zw_data zw_icons -j "$jobs"

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DZW_WINDOWS_DEPS="$prefix" -DZW_NATIVE_DATA_DIR="$native/bin/data" \
  -DZW_NATIVE_ICON="$native/icons/zarrowind.ico" -DZW_BUILD_BENCH=OFF -DZW_WERROR=ON
cmake --build "$out" -j "$jobs"
if [[ "${1:-}" == package ]]; then
  cmake --build "$out" --target zw_package
  echo "build.sh: $out/zarrowind-windows.zip"
fi
