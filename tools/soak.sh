#!/usr/bin/env bash
# Soak: plays the game built with AddressSanitizer and UndefinedBehaviorSanitizer on a private virtual display
# for MINUTES: games in every mode with random keys, the pause menu, credits and options box, focus losses and
# full-screen switches. Fails on an unexpected end, any sanitizer report, resident memory grown by more than
# 5 % since the first game, or a state file read that is not whole with valid checksums. Prints a summary.
# tools/soak_check.py tells the screens apart from the window's pixels and checks the state file.
#
# Usage: tools/soak.sh MINUTES [build dir]   (default build-soak, configured with the sanitizers when missing)
#        SOAK_SEED=N repeats a run's choice of keys.
set -euo pipefail
shopt -s extglob

root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:?usage: tools/soak.sh MINUTES [build dir]}
build=${2:-$root/build-soak}
check=$root/tools/soak_check.py
[[ $minutes =~ ^[1-9][0-9]*$ ]] || { echo "soak: MINUTES must be a whole number from 1"; exit 2; }

# [SECTION] Settings

check_every=3        # seconds between health checks
rss_growth_limit=5   # percent, end against the first game
game_end_nudge=45    # seconds without a game ending before a focus loss drops a held cabinet button
game_end_limit=150   # seconds a game may take to end once the keys stop
wheel_modes=("Easy A" "Easy B" "Normal A" "Normal B" "Hard A" "Hard B")
# Not O or L: with the options box's iCade row on, typed letters are cabinet buttons, and those two press the
# cabinet's Back, which on the bare title menu ends the program.
fire_keys=(z x c v b n j k i u space Return Control_L Shift_L)
direction_keys=(Left Right Up Down a d w s)
function_keys=(F1 F2) # debug line, pause button
# The sanitizers hold freed blocks in a quarantine before reusing them; its default 256 MiB would fill for
# many minutes and hide real growth of resident memory, so it is kept small (use-after-free is still caught
# for the most recent 16 MiB of frees).
quarantine_mb=16
menu_hold=0.25 # seconds a menu key is held, and then released before the next

# [SECTION] Build and scratch folder

bash "$root/tools/setup.sh"
if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DZW_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DZW_BUILD_BENCH=OFF
fi
grep -q '^ZW_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" ||
  { echo "soak: $build is not a sanitizer build (configure it with -DZW_SANITIZE=ON)"; exit 2; }
cmake --build "$build" -j2 --target zarrowind zw_data
game=$build/bin/zarrowind

# shellcheck source=tools/xvfb.sh
source "$root/tools/xvfb.sh"
zw_start_xvfb
root_window=$(xwininfo -root | awk '/Window id:/ { print $4 }')

scratch=$(mktemp -d /tmp/zarrowind-soak.XXXXXX)
mkdir "$scratch/play"
state_file=$scratch/play/.korvexstate
game_log=$scratch/game.log
sanitizer_log=$scratch/sanitizer # ASan adds .<pid>
actions_log=$scratch/actions.log  # what the soak did and saw, by second
export ALSOFT_DRIVERS=null
export ASAN_OPTIONS="log_path=$sanitizer_log:detect_leaks=1:quarantine_size_mb=$quarantine_mb"
# UBSan reports go to the game's output (it takes log_path from ASAN_OPTIONS only for ASan's own reports),
# which the checks search as well.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"

seed=${SOAK_SEED:-$((RANDOM * 32768 + RANDOM))}
RANDOM=$seed

game_pid=""
cleanup() {
  [[ -z $game_pid ]] || kill "$game_pid" 2>/dev/null || true
  kill "$ZW_XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

# [SECTION] Figures for the summary

games_started=(0 0 0 0 0 0)
presses=0
escapes=0
debug_keys=0
full_screen_switches=0
focus_losses=0
menu_visits=0
state_reads=0
back_ends=0 # clean ends by Escape on the bare title menu; the game is restarted
games_of_process=0
measuring=0 # 1 during the games after which resident memory is measured
rss_first=""
rss_end=""
rss_max=0
started_at=$SECONDS
last_check=0
last_escape=-100
state_seen=0
screen=other
window=""

# [SECTION] Summary and failure

mib() { [[ -n $1 ]] && echo "$(($1 / 1024)) MiB" || echo "not measured"; }

summary() {
  local result=$1 i
  echo
  echo "soak summary ($(((SECONDS - started_at) / 60)) of $minutes minutes; seed $seed)"
  for i in "${!wheel_modes[@]}"; do printf '  games started, %-9s %d\n' "${wheel_modes[i]}:" "${games_started[i]}"; done
  echo "  key presses: $presses (Escape $escapes, F1/F2 $debug_keys, F11 $full_screen_switches)"
  echo "  focus losses: $focus_losses; visits to credits or options: $menu_visits"
  echo "  clean ends by Escape on the title menu (restarted): $back_ends"
  echo "  state files read: $state_reads"
  echo "  resident memory after the first game: $(mib "$rss_first"); at the end: $(mib "$rss_end");" \
    "max: $(mib "$rss_max")"
  echo "  result: $result"
}

# A line of the actions log: seconds since the start, then the words.
trace() { echo "$((SECONDS - started_at)) $*" >>"$actions_log"; }

fail() {
  echo "soak: FAILED: $*"
  trace "FAILED: $*"
  echo "--- the soak's last actions (seconds since the start)"
  tail -n 25 "$actions_log"
  local report
  for report in "$sanitizer_log".*; do [[ -f $report ]] && { echo "--- $report"; head -n 60 "$report"; }; done
  echo "--- game output (last lines)"
  tail -n 20 "$game_log" 2>/dev/null || true
  summary "FAIL: $*"
  echo "soak: logs kept in $scratch"
  exit 1
}

# [SECTION] The game's process and window

start_game() {
  (cd "$scratch/play" && exec "$game" >>"$game_log" 2>&1) &
  game_pid=$!
  trace "game started, process $game_pid"
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Zarrowind$' | tail -n 1) || true
  [[ -n $window ]] || fail "the game opened no window"
  xdo windowfocus --sync "$window"
}

# xdotool with a time limit; a window replaced meanwhile makes it fail, which the next look notices.
xdo() { timeout 10 xdotool "$@" >/dev/null 2>&1 || true; }

# Full screen replaces the window: the newest visible one is the game's.
find_window() {
  local found
  found=$(timeout 5 xdotool search --onlyvisible --name '^Zarrowind$' 2>/dev/null | tail -n 1) || true
  [[ -z $found ]] || window=$found
}

# Sets $screen and $width from the window's pixels.
look() {
  local before=$screen
  read -r screen width _ < <(python3 "$check" screen "$window") || screen=other
  if [[ $screen == gone ]]; then
    find_window
    read -r screen width _ < <(python3 "$check" screen "$window") || screen=other
  fi
  [[ $screen == "$before" ]] || trace "screen $screen ($width wide)"
}

# The game has ended: status 0 shortly after an Escape is the bare title menu's Back, by design, and the
# game is started again; anything else fails the soak.
game_ended() {
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  trace "the game ended with status $status"
  check_sanitizers
  if ((status == 0 && SECONDS - last_escape <= 3)); then
    back_ends=$((back_ends + 1))
    echo "soak: Escape on the title menu ended the game (status 0); starting it again"
    rss_first="" # the new process gets its own figure after its first game
    games_of_process=0
    start_game
    wait_for_title
    return
  fi
  fail "the game ended unexpectedly with status $status"
}

# [SECTION] Health checks

check_sanitizers() {
  local report
  for report in "$sanitizer_log".*; do [[ -s $report ]] && fail "sanitizer report in $report"; done
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$game_log" 2>/dev/null; then
    fail "sanitizer report in the game's output"
  fi
  return 0
}

# VmRSS (resident now) or VmHWM (the kernel's record of the highest) of the game, in KiB.
memory_of_game() { awk -v field="$1:" '$1 == field { print $2 }' "/proc/$game_pid/status" 2>/dev/null || true; }

note_peak_rss() {
  local peak
  peak=$(memory_of_game VmHWM)
  if [[ -n $peak ]] && ((peak > rss_max)); then rss_max=$peak; fi
}

# Every read of the state file must find it whole with valid checksums; once written, it must stay.
check_state_file() {
  if [[ ! -e $state_file ]]; then
    ((state_seen == 0)) || fail "the state file has disappeared"
    return 0
  fi
  state_seen=1
  state_reads=$((state_reads + 1))
  local verdict
  verdict=$(python3 "$check" state "$state_file") ||
    { cp "$state_file" "$scratch/bad-state"; fail "state file read $state_reads: $verdict (copy in bad-state)"; }
}

# Runs the checks when the last ones are a few seconds old; also looks at the screen.
check_health() {
  ((SECONDS - last_check >= check_every)) || return 0
  last_check=$SECONDS
  kill -0 "$game_pid" 2>/dev/null || game_ended
  check_sanitizers
  note_peak_rss
  check_state_file
  look
}

# [SECTION] Keys

# The random choices happen in this shell, never in a $(...) subshell, so that SOAK_SEED repeats a run.
# Sets $choice to one of the arguments.
choose() { choice=${*:RANDOM % $# + 1:1}; }
# Sets $duration to a time from $1 to $2 milliseconds, in seconds for sleep and xdotool.
random_time() {
  local ms=$(($1 + RANDOM % ($2 - $1 + 1)))
  duration=$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))
}

# Holds a key (the game reads held keys) with the window focused, then lets a few updates pass.
press() {
  local key=$1 hold=${2:-0.12}
  find_window
  xdo windowfocus --sync "$window" keydown "$key" sleep "$hold" keyup "$key" sleep 0.15
  presses=$((presses + 1))
  trace "key $key $hold s"
}

# Escape only where it does not end the program, never on the bare title menu: on the screens named (a
# pattern), seen just before. (The game over darkens the game, which can look like the credits.)
escape() {
  look
  # shellcheck disable=SC2053 # the argument is a pattern
  [[ $screen == $1 ]] || return 0
  last_escape=$SECONDS
  escapes=$((escapes + 1))
  press Escape
}

lose_focus() {
  trace "focus lost"
  xdo windowfocus "$root_window"
  random_time 300 2000
  sleep "$duration"
  find_window
  xdo windowfocus --sync "$window"
  sleep 0.8 # a suspended game updates 5 times a second: a key pressed before it resumes could go unseen
  focus_losses=$((focus_losses + 1))
}

switch_full_screen() {
  full_screen_switches=$((full_screen_switches + 1))
  press F11
}

# One random action during a game, the pause menu or the options box over it.
random_action() {
  local roll=$((RANDOM % 100))
  if ((roll < 40)); then
    choose "${fire_keys[@]}"
    random_time 50 400
    press "$choice" "$duration"
  elif ((roll < 62)); then
    choose "${direction_keys[@]}"
    random_time 50 500
    press "$choice" "$duration"
  elif ((roll < 81)); then
    random_time 100 800
    sleep "$duration"
  elif ((roll < 89)); then
    escape '@(game|pause|options)'
  elif ((roll < 94)); then
    debug_keys=$((debug_keys + 1))
    choose "${function_keys[@]}"
    press "$choice"
  elif ((roll < 97)); then
    lose_focus
  elif ((measuring == 0)); then
    switch_full_screen
  fi
}

# [SECTION] Screens

wait_for_title() {
  local limit=$((SECONDS + 60))
  while ((SECONDS < limit)); do
    check_health
    look
    if [[ $screen == title ]]; then
      sleep 1 # the menu slides in and the score overlay withdraws before keys count again
      return
    fi
    sleep 0.5
  done
  fail "the title menu did not show within a minute"
}

# Without keys: closes the pause menu, the options box and the credits (random keys held as a game ends can
# open them on the returning title menu) and waits until the title menu shows. A game ends by itself (the
# player falls); a cabinet button left held by the options box's iCade row is dropped by a focus loss.
back_to_title() {
  local began=$SECONDS nudged=0
  while true; do
    check_health
    look
    case $screen in
      title)
        sleep 1
        return
        ;;
      pause | options | credits) escape '@(pause|options|credits)' ;;
    esac
    ((SECONDS - began <= game_end_limit)) || fail "no title menu within $game_end_limit s without keys"
    if ((SECONDS - began > game_end_nudge && nudged == 0)); then
      nudged=1
      lose_focus
    fi
    sleep 1
  done
}

# Credits or the options box from the title menu and random keys there while it stays open; then Escape.
visit_menu_screen() {
  local n keys
  menu_visits=$((menu_visits + 1))
  trace "visiting the credits or the options box"
  if ((RANDOM % 2)); then
    press Right
    press Right
    keys=(Up Down Left Right space)
  else
    press Left
    press Left
    keys=(Up Down Left Right space Return z x)
  fi
  press space
  sleep 0.5
  for ((n = RANDOM % 8; n > 0; n--)); do
    check_health
    look
    [[ $screen == @(credits|options) ]] || break
    choose "${keys[@]}"
    random_time 60 300
    press "$choice" "$duration"
    random_time 100 1500
    sleep "$duration"
  done
  escape '@(credits|options)'
  back_to_title
}

# Waits up to $2 seconds for the screen $1 (a pattern), in a window of any size or, with $3, only in the
# "window" (640 pixels wide) or at "full" screen; fails (status 1) when it does not show.
wait_for_screen() {
  local limit=$((SECONDS + $2)) size=${3:-any}
  while ((SECONDS < limit)); do
    look
    local shown=$size
    [[ $size == any ]] || { ((width == 640)) && shown=window || shown=full; }
    # shellcheck disable=SC2053 # the argument is a pattern
    [[ $screen == $1 && $shown == "$size" ]] && return 0
    check_health
    sleep 0.3
  done
  return 1
}

# A menu key held for 15 updates (the wheel repeats after 31), then none for as long: the menu acts once
# per press and only after an update has seen no key held, which a busy machine's slow updates could miss.
menu_key() {
  press "$1" "$menu_hold"
  sleep "$menu_hold"
}

# Moves the focus to the wheel, turns it to the top and down to the mode, and fires. A focus loss first
# turns the cabinet mode off and drops its held buttons, which would block or steer the menu.
turn_wheel_and_fire() {
  local mode=$1 n
  lose_focus
  menu_key Left
  menu_key Left
  menu_key Right
  for ((n = 0; n < ${#wheel_modes[@]}; n++)); do menu_key Up; done
  for ((n = 1; n < mode; n++)); do menu_key Down; done
  trace "starting ${wheel_modes[mode - 1]}"
  if ((RANDOM % 2)); then menu_key space; else menu_key Return; fi
}

# Starts a game in the mode; a second try follows a first that shows no game.
start_mode() {
  local mode=$1 attempt
  for attempt in 1 2; do
    turn_wheel_and_fire "$mode"
    if wait_for_screen game 10; then
      games_started[mode - 1]=$((games_started[mode - 1] + 1))
      games_of_process=$((games_of_process + 1))
      return 0
    fi
    echo "soak: ${wheel_modes[mode - 1]} did not start on try $attempt (screen: $screen)"
    back_to_title
  done
  return 1
}

# Back to the 640 x 480 window if full screen (a random F11 or the options box's row can leave it so),
# waiting there for the screen matching $1.
leave_full_screen() {
  look
  ((width == 640)) && return 0
  switch_full_screen
  wait_for_screen "$1" 60 window || fail "the $1 screen did not come back in its window"
}

# Full screen and back, each once its art has loaded. Starts in the window.
full_screen_round_trip() {
  switch_full_screen
  # The replaced window can show the last picture before the loader starts: wait for the loader first.
  wait_for_screen loading 15 full || true
  wait_for_screen '@(game|pause)' 60 full || fail "the game did not come back at full screen"
  switch_full_screen
  wait_for_screen '@(game|pause)' 30 window || fail "the game did not come back in its window"
}

play_randomly() {
  local until=$((SECONDS + $1))
  while ((SECONDS < until)); do
    random_action
    check_health
    [[ $screen != title ]] || return 0
  done
}

# Resident memory (KiB) into $settled on the title menu in the 640 x 480 window: the median of three
# samples a second apart.
settle_rss() {
  leave_full_screen title
  sleep 3
  local samples=() _
  for _ in 1 2 3; do
    samples+=("$(memory_of_game VmRSS)")
    sleep 1
  done
  settled=$(printf '%s\n' "${samples[@]}" | sort -n | sed -n 2p)
}

total_games() {
  local total=0 n
  for n in "${games_started[@]}"; do total=$((total + n)); done
  echo "$total"
}

end_game_with_f4() {
  press F4
  local _
  for _ in $(seq 60); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "F4 did not end the game within a minute"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  check_sanitizers # leaks are reported as the program ends
  ((status == 0)) || fail "the game ended with status $status after F4"
}

# [SECTION] The soak

# One round: sometimes the credits or the options box, then a game in the next mode, played with random
# keys for 5 to 24 s and left to end by itself. Resident memory is measured at the start and at the end,
# and the two measurements play alike: a game that goes to full screen and back at its start, then a
# second game in the window, no F11 in either. The switch leaves the replaced art (up to about 18 MiB) in
# memory until the collector has got through its cycle, which the game's own allocations drive and the
# title menu alone hardly does: the second game lets that cycle end before the measurement.
play_round() {
  ((RANDOM % 2)) || visit_menu_screen
  local mode=$((next_mode % ${#wheel_modes[@]} + 1))
  next_mode=$((next_mode + 1))
  ((measuring == 0)) || leave_full_screen title
  if start_mode "$mode"; then
    ((round_trip == 0)) || full_screen_round_trip
    play_randomly $((5 + RANDOM % 20))
  fi
  back_to_title
}

echo "soak: $minutes minutes, seed $seed, scratch $scratch"
start_game
wait_for_title
deadline=$((SECONDS + 60 * minutes))
next_mode=0
while [[ -z $rss_end ]]; do
  if [[ -z $rss_first ]] || ((SECONDS >= deadline)); then measuring=1; else measuring=0; fi
  games_before=$games_of_process
  round_trip=$measuring
  play_round
  if ((measuring == 1 && games_of_process > games_before)); then
    round_trip=0
    play_round
  fi
  if ((measuring == 1 && games_of_process > games_before + 1)); then
    settle_rss
    if [[ -z $rss_first ]]; then rss_first=$settled; else rss_end=$settled; fi
  fi
  echo "soak: minute $(((SECONDS - started_at) / 60)): $(total_games) games, resident memory" \
    "$(mib "$(memory_of_game VmRSS)")"
done

note_peak_rss
check_state_file
end_game_with_f4
check_state_file
((state_reads > 0)) || fail "the game never wrote its state file"

growth=$(awk -v first="$rss_first" -v end="$rss_end" 'BEGIN { printf "%.1f", (end - first) * 100 / first }')
awk -v g="$growth" -v limit="$rss_growth_limit" 'BEGIN { exit !(g <= limit) }' ||
  fail "resident memory grew by $growth % (limit $rss_growth_limit %)"
summary "PASS (resident memory $growth % against the first game)"
rm -rf "$scratch"
