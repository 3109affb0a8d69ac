# tests/e2e/installed_game.sh: sourced by the install and package tests. play_installed_game starts an
# installed game the way a player does, from an unrelated folder, and checks what every install owes the
# player: the launcher becomes the installed game, which runs in the player's folder, finds its data beside
# it (its screen shows its art), gives its window the game's icon and the class its desktop entry names, and
# keeps its state file in the player's folder when it loses the focus.
# Needs from the caller: fail MESSAGE, a DISPLAY, and `game_pid` in its clean-up (the game is killed there
# if a check fails while it runs). Sets `colours`, the number of colours on the game's screen.

# play_installed_game WORK_DIR STATE_DIR EXE DESKTOP_ENTRY LOG COMMAND...: COMMAND (with its environment, as
# for env) starts the game in WORK_DIR; EXE is the program it must become, STATE_DIR the player's folder.
play_installed_game() {
  local work=$1 state_dir=$2 exe=$3 entry=$4 log=$5
  shift 5
  (cd "$work" && ALSOFT_DRIVERS=null exec env "$@" >"$log" 2>&1) &
  game_pid=$!
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" --name '^Zarrowind$' 2>/dev/null |
    head -n 1)
  [[ -n $window ]] || fail "the installed game showed no window titled Zarrowind"
  [[ $(readlink "/proc/$game_pid/exe") == "$exe" ]] ||
    fail "the launcher did not become the installed game $exe: $(readlink "/proc/$game_pid/exe")"
  [[ $(readlink "/proc/$game_pid/cwd") == "$state_dir" ]] ||
    fail "the game runs in $(readlink "/proc/$game_pid/cwd"), not in $state_dir"

  # The window's icon, as the X server holds it for taskbars and window switchers, at every size; and the
  # class by which a desktop matches the window to the entry (and shows the entry's icon for it).
  local icons want_class
  icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  [[ $icons == "Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) " ]] ||
    fail "the window's _NET_WM_ICON holds \"$icons\", not the icon at 16, 32, 48 and 64 pixels"
  want_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
  [[ -n $want_class && $(xprop -id "$window" WM_CLASS) == *", \"$want_class\"" ]] ||
    fail "the window's class is $(xprop -id "$window" WM_CLASS), the entry names \"$want_class\""

  xdotool windowfocus --sync "$window"
  sleep 3  # past the loading screen
  # The data folder beside the installed executable was found: the screen shows the game's art, not
  # the few flat colours of a game without pictures.
  local screen
  screen=$(dirname "$log")/screen.png
  import -window "$window" "$screen" || fail "no screenshot of the game's window"
  colours=$(identify -format '%k' "$screen")
  ((colours > 64)) || fail "the game's screen has $colours colours: it found none of its pictures"

  # Losing the focus suspends the game, which saves its state.
  xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ {print $4}')"
  for _ in $(seq 100); do
    [[ -s $state_dir/.korvexstate ]] && break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended on its own"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null
  game_pid=""
  [[ -s $state_dir/.korvexstate ]] || fail "no state file in $state_dir: $(ls -A "$state_dir")"
  [[ -z $(ls -A "$work") ]] || fail "the game wrote into the working folder: $(ls -A "$work")"
  ! grep -q 'Runtime Error' "$log" || fail "the game reported a runtime error"
}
