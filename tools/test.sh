#!/usr/bin/env bash
# Builds everything and runs the whole test suite, on a fresh machine as on a developer's:
# installs the packages, starts a virtual display, then builds and tests three times: normally (warnings
# are errors), with AddressSanitizer and UndefinedBehaviorSanitizer, and as Windows programs under Wine.
# After the normal build, the Debian package is built, checked, installed, played and purged again (the
# install as root only), and the fuzzing harnesses (clang) replay every stored input once.
# Set ZW_SKIP_PACKAGE=1, ZW_SKIP_FUZZ=1, ZW_SKIP_ASAN=1 or ZW_SKIP_WINDOWS=1 to leave out those stages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

bash "$root/tools/setup.sh"
# shellcheck source=tools/xvfb.sh
source "$root/tools/xvfb.sh"
zw_start_xvfb

# Every test plays sound through OpenAL Soft's null backend unless it configures another one.
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

build_and_test() {
  local dir=$1; shift
  # Tests and benchmarks on, also in a build folder the run command set up without them.
  cmake -S "$root" -B "$dir" -G Ninja -DZW_WERROR=ON -DZW_BUILD_TESTS=ON -DZW_BUILD_BENCH=ON "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure --timeout 300
}

build_and_test "$root/build"
if [[ "${ZW_SKIP_PACKAGE:-0}" != 1 ]]; then
  # Status 77: not root, so the package was built and checked but not installed; the test said so.
  status=0
  bash "$root/tests/e2e/package_test.sh" "$root/build-deb" || status=$?
  ((status == 0 || status == 77)) || exit "$status"
fi
if [[ "${ZW_SKIP_FUZZ:-0}" != 1 ]]; then
  # Each harness over its corpus and every past crash input: a fault found once stays fixed.
  bash "$root/fuzz/replay.sh" "$root/build-fuzz"
fi
if [[ "${ZW_SKIP_ASAN:-0}" != 1 ]]; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build_and_test "$root/build-asan" -DZW_SANITIZE=ON -DZW_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
fi
if [[ "${ZW_SKIP_WINDOWS:-0}" != 1 ]]; then
  # The release zip too: the Windows tests play the game unpacked from it.
  bash "$root/tools/windows/build.sh" package
  bash "$root/tools/windows/test.sh"
fi
echo "test.sh: all tests passed"
