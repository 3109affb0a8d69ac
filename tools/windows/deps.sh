#!/usr/bin/env bash
# Builds the Windows versions of the libraries the project links: GLFW 3.3 from Debian's source package
# and OpenAL Soft from the upstream tarball of a Debian source package (both as DLLs), libogg and
# libvorbis (with vorbisfile) from Debian's source packages and stb's implementations as static
# libraries, and GoogleTest from the sources Debian ships in /usr/src/googletest. Everything lands in one
# prefix (default build-windows/deps/prefix), which a second run reuses as long as this script and its
# inputs are unchanged.
#
# Usage: tools/windows/deps.sh [prefix]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
prefix=${1:-$root/build-windows/deps/prefix}
work=$(dirname "$prefix")
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

# The cache is valid for exactly these inputs: this script, the stb glue and the toolchain file.
inputs_hash=$(cat "$0" "$here"/stb/* "$toolchain" | sha256sum | cut -c1-16)
stamp=$prefix/.built-$inputs_hash
if [[ -f $stamp ]]; then
  echo "deps: Windows libraries are up to date in $prefix"
  exit 0
fi

# apt-get source needs deb-src entries. Mirror the machine's Debian binary sources (same addresses,
# suites and components) as source entries, in files of our own.
enable_source_packages() {
  if apt-get source --print-uris glfw3 >/dev/null 2>&1; then return; fi
  local stanzas=/etc/apt/sources.list.d/zarrowind-deb-src.sources
  local lines=/etc/apt/sources.list.d/zarrowind-deb-src.list
  echo "deps: adding Debian source entries ($stanzas, $lines)"
  # deb822 stanzas that carry Debian's binary packages, offered again as sources.
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f && $f != "$stanzas" ]] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb($|[ \n])/ && /URIs:[^\n]*debian\.org/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
  done | $sudo tee "$stanzas" >/dev/null
  # One-line entries: "deb [options] uri suite components" becomes the same line with deb-src.
  if [[ -f /etc/apt/sources.list ]]; then
    awk '$1 == "deb" && /debian\.org/ { sub(/^deb[ \t]/, "deb-src "); print }' /etc/apt/sources.list
  fi | $sudo tee "$lines" >/dev/null
  $sudo apt-get update || echo "deps: apt-get update reported errors; continuing with what it fetched"
}

# Unpacks a source package (with Debian's patches applied) once; prints its folder.
unpack_source() {
  local package=$1
  mkdir -p "$work/src"
  local dir
  dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
  if [[ -z $dir ]]; then
    (cd "$work/src" && apt-get source -qq "$package" >&2)
    dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
  fi
  [[ -n $dir ]] || { echo "deps: could not unpack the source package $package" >&2; exit 1; }
  echo "$dir"
}

# The Debian archive mirror we reach no longer serves the files of bookworm's openal-soft source package
# (1.19.1), so OpenAL Soft comes from the upstream tarball of the newer Debian source package (trixie's
# 1.24.2), fetched from the same archive and checked against the hash in that suite's Sources index.
openal_tarball=openal-soft_1.24.2.orig.tar.gz
openal_sha256=7efd383d70508587fbc146e4c508771a2235a5fc8ae05bf6fe721c20a348bd7c
fetch_openal_source() {
  mkdir -p "$work/src"
  local tarball=$work/src/$openal_tarball dir=$work/src/openal-soft-1.24.2
  if [[ ! -d $dir ]]; then
    if [[ ! -f $tarball ]] || ! echo "$openal_sha256  $tarball" | sha256sum -c --status; then
      curl -fsSL -o "$tarball" "http://deb.debian.org/debian/pool/main/o/openal-soft/$openal_tarball" >&2
    fi
    echo "$openal_sha256  $tarball" | sha256sum -c --status ||
      { echo "deps: $openal_tarball does not match its published hash" >&2; exit 1; }
    tar -xzf "$tarball" -C "$work/src"
  fi
  [[ -d $dir ]] || { echo "deps: $openal_tarball did not unpack into $dir" >&2; exit 1; }
  echo "$dir"
}

# Configures, builds and installs one CMake project into the prefix with the Windows toolchain.
cmake_install() {
  local name=$1 source=$2; shift 2
  echo "deps: building $name"
  cmake -S "$source" -B "$work/build/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DZW_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$work/build/$name" -j "$jobs" >/dev/null
  cmake --install "$work/build/$name" >/dev/null
}

build_stb() {
  echo "deps: building stb"
  mkdir -p "$work/build/stb" "$prefix/lib/pkgconfig"
  x86_64-w64-mingw32-gcc-posix -O2 -I/usr/include/stb -c "$here/stb/stb.c" -o "$work/build/stb/stb.o"
  x86_64-w64-mingw32-ar rcs "$prefix/lib/libstb.a" "$work/build/stb/stb.o"
  sed -e "s|@PREFIX@|$prefix|" -e "s|@STB_INCLUDE@|/usr/include/stb|" "$here/stb/stb.pc.in" \
    >"$prefix/lib/pkgconfig/stb.pc"
}

rm -rf "$prefix"
mkdir -p "$prefix"
enable_source_packages
glfw_src=$(unpack_source glfw3)
openal_src=$(fetch_openal_source)
ogg_src=$(unpack_source libogg)
vorbis_src=$(unpack_source libvorbis)

cmake_install glfw "$glfw_src" -DBUILD_SHARED_LIBS=ON \
  -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF
# GLFW's pkg-config file names the static library; the DLL is linked through its import library.
sed -i 's/-lglfw3\b/-lglfw3dll/' "$prefix/lib/pkgconfig/glfw3.pc"
cmake_install openal-soft "$openal_src" -DLIBTYPE=SHARED \
  -DALSOFT_UTILS=OFF -DALSOFT_NO_CONFIG_UTIL=ON -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF \
  -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF
cmake_install googletest /usr/src/googletest -DBUILD_SHARED_LIBS=OFF -DINSTALL_GTEST=ON
# libvorbis finds libogg in the prefix through the ogg.pc installed just before it.
cmake_install ogg "$ogg_src" -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
cmake_install vorbis "$vorbis_src" -DBUILD_SHARED_LIBS=OFF
build_stb
touch "$stamp"
echo "deps: Windows libraries built in $prefix"
