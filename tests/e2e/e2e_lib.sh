# tests/e2e/e2e_lib.sh: what the end-to-end shell tests share, sourced by each: a scratch folder, a private
# virtual display, the game's process ended and both cleaned up on exit, and `fail` printing the game's
# output. The test sets `app_pid` while the game runs and sends the game's output to $scratch/output.
# Usage: zw_e2e_begin TEST_NAME [Xvfb arguments]

zw_e2e_begin() {
  zw_e2e_name=$1
  shift
  scratch=$(mktemp -d)
  app_pid=""
  # shellcheck source=tools/xvfb.sh
  source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/xvfb.sh"
  zw_start_xvfb "$@" >/dev/null || exit 1
  trap zw_e2e_cleanup EXIT
}

zw_e2e_cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  kill "$ZW_XVFB_PID" 2>/dev/null
  rm -rf "$scratch"
}

fail() {
  echo "$zw_e2e_name: FAILED: $*"
  echo "--- program output:"
  cat "$scratch/output" 2>/dev/null
  exit 1
}
