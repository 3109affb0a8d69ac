#!/usr/bin/env bash
# tests/e2e/wine_window_test.sh: the Windows build of the host test program, run under Wine on the X
# display: it must open a window titled "Zarrowind", draw its frames (blue background, yellow square in
# the middle, checked on a screenshot), print its report lines with "\n" line ends as on Linux, and end
# with status 0 on its end key (Escape). It runs twice: at 96 DPI its window is 640 x 480 pixels, at 192
# DPI (200 % display scaling) 1280 x 960. The first run also traces the program's calls of the system
# timer's period (Wine's relay trace, limited to those two functions): a 1 ms period must be taken at
# start and given back at the end, after which the program reports GLFW shut down.
# Usage: wine_window_test.sh PROGRAM.exe   (with DISPLAY and the Wine environment of tools/windows/wine.sh)
set -uo pipefail
program=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tools/windows/wine.sh
source "$root/tools/windows/wine.sh"
scratch=$(mktemp -d)
app_pid=""
readonly kRelayKey='HKCU\Software\Wine\Debug'
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  zw_wine_default_dpi
  wine reg delete "$kRelayKey" /v RelayInclude /f >/dev/null 2>&1
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "wine_window_test: FAILED: $*"
  echo "--- program output:"
  cat "$scratch/stdout" 2>/dev/null
  exit 1
}

# One run at `dpi`: the window must be `width` x `height` pixels with the square in its middle.
run() {
  local dpi=$1 width=$2 height=$3
  if ((dpi == 96)); then zw_wine_default_dpi; else zw_wine_set_dpi "$dpi"; fi
  # The state file, if any, lands in the scratch folder.
  (cd "$scratch" && exec wine "$program" >"$scratch/stdout" 2>"$scratch/stderr") &
  app_pid=$!

  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zarrowind$' 2>/dev/null | head -n 1)
  [[ -n $window ]] || fail "no visible window titled Zarrowind at $dpi dpi"
  xdotool windowfocus --sync "$window"
  for _ in $(seq 300); do
    grep -q '^update' "$scratch/stdout" && break
    sleep 0.1
  done
  grep -q '^update' "$scratch/stdout" || fail "the program never ran an update at $dpi dpi"
  grep -q "^create ${width}x${height}" "$scratch/stdout" || fail "at $dpi dpi the window is not ${width}x${height}"
  grep -q $'\r' "$scratch/stdout" && fail "output lines end in CR LF, not LF"
  sleep 0.5  # a few more frames

  import -window "$window" "$scratch/shot.png" || fail "no screenshot of the window"
  pixel() { convert "$scratch/shot.png" -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
  [[ $(pixel 10 10) == 2060A0 ]] || fail "background pixel is $(pixel 10 10), not 2060A0"
  [[ $(pixel $((width / 2)) $((height / 2))) == F0C828 ]] ||
    fail "centre pixel is $(pixel $((width / 2)) $((height / 2))), not F0C828"

  xdotool windowfocus --sync "$window" key Escape
  for _ in $(seq 200); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end on Escape at $dpi dpi"
  wait "$app_pid"
  local status=$?
  app_pid=""
  [[ $status -eq 0 ]] || fail "exit status $status at $dpi dpi, not 0"
  [[ $(tail -n 1 "$scratch/stdout") == "window system ended" ]] || fail "GLFW was not shut down at the end"
}

wine reg add "$kRelayKey" /v RelayInclude /t REG_SZ /d 'winmm.timeBeginPeriod;winmm.timeEndPeriod' /f \
  >/dev/null 2>&1 || fail "cannot limit Wine's relay trace to the timer functions"
WINEDEBUG=+relay run 96 640 480
mapfile -t calls < <(grep -oE 'Call winmm\.time(Begin|End)Period\([0-9a-f]+\)' "$scratch/stderr")
[[ ${calls[*]} == "Call winmm.timeBeginPeriod(00000001) Call winmm.timeEndPeriod(00000001)" ]] ||
  fail "the timer period calls were [${calls[*]}], not a 1 ms period taken and then given back"
wine reg delete "$kRelayKey" /v RelayInclude /f >/dev/null 2>&1

run 192 1280 960
echo "wine_window_test: at 96 dpi a 640x480 window and at 192 dpi a 1280x960 one drew their frames and" \
  "ended with status 0; the 1 ms timer period was taken at start and given back at the end"
