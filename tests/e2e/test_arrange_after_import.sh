#!/usr/bin/env bash
# Importing a table into a new window offers to arrange the windows; Enter
# accepts, the arranged wheel is saved, and the command-line check of the
# saved file finds every cell fitting and no rows covering each other.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

data="$E2E_TMP/months.csv"
printf '%s\n' January,31,Garnet February,28,Amethyst March,31,Aquamarine April,30,Diamond May,31,Emerald \
  June,30,Pearl July,31,Ruby August,31,Peridot September,30,Sapphire October,31,Opal November,30,Topaz \
  December,31,Turquoise >"$data"
saved="$E2E_TMP/months.vol"

start_xvfb
start_app "$program"
window=$(wait_for_window "Untitled Volvelle") || fail "no window titled Untitled Volvelle"

# Before arranging, the staircase import leaves does not work as a wheel.
import_data "$window" "$data"
answer_arrange_offer Return

focus_window "$window"
xdotool key ctrl+s
answer_file_dialog "Save As" "$saved"
wait_until 10 title_is "$window" "months.vol" || fail "after saving the title is '$(window_title "$window")'"
wait_until 10 test -s "$saved" || fail "nothing was saved"

out="$E2E_TMP/check.txt"
env -u DISPLAY "$program" --check "$saved" >"$out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "--check of the arranged wheel exited $status: $(cat "$out")"
grep -q '^Every cell fits its window at a diameter of 180mm\.$' "$out" || fail "no all-fit line: $(cat "$out")"
grep -q 'cover' "$out" && fail "--check found covered rows: $(cat "$out")"
grep -q '^This layout works at a diameter of [0-9.]*mm or more\.$' "$out" || fail "no working diameter: $(cat "$out")"
pass "the import was arranged on Enter and the saved wheel passes the check"
