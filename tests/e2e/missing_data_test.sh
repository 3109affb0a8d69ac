#!/usr/bin/env bash
# tests/e2e/missing_data_test.sh: the game copied without its data folder (or beside an empty one) must end
# within a few seconds with status 1 and say which folder it looked for; beside a data folder that holds
# one of its files it starts as before (the loader leaves the missing ones out).
# Usage: missing_data_test.sh GAME
set -uo pipefail
game=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/e2e/e2e_lib.sh
source "$root/tests/e2e/e2e_lib.sh"
zw_e2e_begin missing_data_test

# Seconds the program may take to give up (the sanitizer build starts slowly).
readonly kEndSeconds=10

# A copy of the program alone in `folder`, the way a player copies only the program to the desktop.
program_in() {
  mkdir -p "$1"
  cp "$game" "$1/"
  echo "$1/$(basename "$game")"
}

for case in "no data folder" "an empty data folder"; do
  folder=$scratch/${case// /_}
  program=$(program_in "$folder")
  [[ $case == "an empty data folder" ]] && mkdir "$folder/data"
  start=$SECONDS
  (cd "$scratch" && timeout "$kEndSeconds" "$program" >"$scratch/output" 2>&1)
  status=$?
  ((status == 124)) && fail "with $case the game was still running after $kEndSeconds s"
  ((status == 1)) || fail "with $case the game ended with status $status, not 1"
  grep -qF "It looked for it here: $folder/data/" "$scratch/output" ||
    fail "with $case the output does not name the folder $folder/data/"
  echo "missing_data_test: $case: status 1 after $((SECONDS - start)) s"
done

# One picture is enough for the folder to count: the game opens its window and runs.
folder=$scratch/one_file
program=$(program_in "$folder")
mkdir -p "$folder/data/fonts"
cp "$(dirname "$game")/data/fonts/shadow_font.png" "$folder/data/fonts/"
(cd "$scratch" && exec "$program" >"$scratch/output" 2>&1) &
app_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Zarrowind$' 2>/dev/null | head -n 1)
[[ -n $window ]] || fail "with a data folder of one file the game opened no window"
grep -q "It looked for it" "$scratch/output" && fail "with a data folder of one file the game gave up"
echo "missing_data_test: a data folder of one file: the game runs"
