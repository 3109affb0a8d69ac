#!/usr/bin/env bash
# Runs the Windows test programs under Wine, on a virtual display, with OpenAL Soft's null backend: each
# program is one CTest entry, plus the end-to-end window check. Expects build-windows/ from build.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$root/build-windows

# shellcheck source=tools/xvfb.sh
source "$root/tools/xvfb.sh"
[[ -n "${DISPLAY:-}" ]] || zw_start_xvfb
# shellcheck source=tools/windows/wine.sh
source "$here/wine.sh"
zw_wine_env "$out"
trap 'zw_wine_stop; [[ -z ${ZW_XVFB_PID:-} ]] || kill "$ZW_XVFB_PID" 2>/dev/null || true' EXIT
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

ctest --test-dir "$out" --output-on-failure --timeout 300 -j "$(nproc)"
