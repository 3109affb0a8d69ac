#!/usr/bin/env bash
# tests/e2e/wine_window_test.sh: the Windows build of the host test program, run under Wine on the X
# display: it must open a window titled "Zarrowind", draw its frames (blue background, yellow square in
# the middle, checked on a screenshot), print its report lines with "\n" line ends as on Linux, and end
# with status 0 on its end key (Escape).
# Usage: wine_window_test.sh PROGRAM.exe   (with DISPLAY and the Wine environment of tools/windows/wine.sh)
set -uo pipefail
program=$1
scratch=$(mktemp -d)
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "wine_window_test: FAILED: $*"
  echo "--- program output:"
  cat "$scratch/stdout" 2>/dev/null
  exit 1
}

# The state file, if any, lands in the scratch folder.
(cd "$scratch" && exec wine "$program" >"$scratch/stdout" 2>&1) &
app_pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zarrowind$' 2>/dev/null | head -n 1)
[[ -n $window ]] || fail "no visible window titled Zarrowind"
xdotool windowfocus --sync "$window"
for _ in $(seq 300); do
  grep -q '^update' "$scratch/stdout" && break
  sleep 0.1
done
grep -q '^update' "$scratch/stdout" || fail "the program never ran an update"
grep -q '^create 640x480' "$scratch/stdout" || fail "the window is not 640x480"
grep -q $'\r' "$scratch/stdout" && fail "output lines end in CR LF, not LF"
sleep 0.5  # a few more frames

import -window "$window" "$scratch/shot.png" || fail "no screenshot of the window"
pixel() { convert "$scratch/shot.png" -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
[[ $(pixel 10 10) == 2060A0 ]] || fail "background pixel is $(pixel 10 10), not 2060A0"
[[ $(pixel 320 240) == F0C828 ]] || fail "centre pixel is $(pixel 320 240), not F0C828"

xdotool windowfocus --sync "$window" key Escape
for _ in $(seq 200); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end on Escape"
wait "$app_pid"
status=$?
app_pid=""
[[ $status -eq 0 ]] || fail "exit status $status, not 0"
echo "wine_window_test: window titled Zarrowind drew its frame and ended with status 0"
