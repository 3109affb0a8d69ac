#!/usr/bin/env bash
# fuzz/build.sh: configures and builds the libFuzzer harnesses with clang into one build folder of their
# own (default build-fuzz/ in the checkout), warnings as errors. Used by run.sh and replay.sh.
# Usage: fuzz/build.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-fuzz}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZW_FUZZ=ON -DZW_WERROR=ON -DZW_BUILD_TESTS=OFF -DZW_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target zw_fuzzers -j "$(nproc)"
