# Sourced by the test and run scripts: starts a private Xvfb (1280 x 1024, 24-bit, GLX through
# Mesa) on a free display, exports DISPLAY and stops the server when the calling script exits.
# Arguments, if any, are passed on to Xvfb (-noreset, for one).
zw_start_xvfb() {
  local fifo pid
  fifo=$(mktemp -u) && mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp +extension GLX "$@" 3>"$fifo" >/dev/null 2>&1 &
  pid=$!
  local display
  if ! read -r -t 20 display <"$fifo"; then
    rm -f "$fifo"
    echo "xvfb: the virtual display did not start" >&2
    return 1
  fi
  rm -f "$fifo"
  export DISPLAY=":$display"
  ZW_XVFB_PID=$pid
  trap 'kill "$ZW_XVFB_PID" 2>/dev/null || true' EXIT
  echo "xvfb: virtual display $DISPLAY"
}
