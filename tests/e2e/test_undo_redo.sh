#!/usr/bin/env bash
# Undo and redo in the real window: an import saved as the starting file, then
# typing, a box drag, a column deletion and a second import, each undone with
# Ctrl+Z back to the saved file byte for byte (and the title's mark gone) and
# redone with Ctrl+Shift+Z. Undone to the saved state, Ctrl+W asks nothing.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

first="$E2E_TMP/signs.csv"
printf 'Month,Day,Sign\nJan,1,Aries\nFeb,2,Taurus\nMar,3,Gemini\n' >"$first"
second="$E2E_TMP/pairs.csv"
printf 'x,y\n1,2\n' >"$second"
saved="$E2E_TMP/wheel.vol"

start_xvfb
start_app "$program"
window=$(wait_for_window "Untitled Volvelle") || fail "no window titled Untitled Volvelle"
editor_layout "$window"


save_and_compare() {
  focus_window "$window"
  xdotool key ctrl+s
  wait_until 10 title_is "$window" "wheel.vol" || fail "$1: after saving the title is '$(window_title "$window")'"
  sleep 0.3
  cmp -s "$saved" "$E2E_TMP/base.vol" || fail "$1: the file saved after undo differs from the one saved before"
}

# The redone file against the starting one: a Python expression over `was`
# and `now` (both as read_vol gives them).
redone_holds() {
  e2e_python - "$E2E_TMP/base.vol" "$saved" "$1" "$2" <<'PY'
import sys
from volfile import Checker, read_vol

was, now = read_vol(sys.argv[1]), read_vol(sys.argv[2])
check = Checker(sys.argv[4] + " redone")
check.expect(eval(sys.argv[3]), f"{sys.argv[3]} is false; now {now['columns']} {now['rows']}")
check.finish()
PY
}

# After a change: checks the mark, undoes, saves and compares; then redoes,
# saves, checks the change is back, and undoes once more.
check_step() {
  local what=$1 expectation=$2
  wait_until 10 title_is "$window" "wheel.vol*" || fail "$what: the title is '$(window_title "$window")', not marked"
  focus_window "$window"
  xdotool key ctrl+z
  wait_until 10 title_is "$window" "wheel.vol" || fail "$what: undo left the title '$(window_title "$window")'"
  save_and_compare "$what"
  xdotool key ctrl+shift+z
  wait_until 10 title_is "$window" "wheel.vol*" || fail "$what: redo left the title '$(window_title "$window")'"
  cp "$saved" "$E2E_TMP/before-redo.vol"
  xdotool key ctrl+s
  wait_until 10 title_is "$window" "wheel.vol" || fail "$what: saving the redone change failed"
  sleep 0.3
  redone_holds "$expectation" "$what" || exit 1
  xdotool key ctrl+z
  wait_until 10 title_is "$window" "wheel.vol*" || fail "$what: undo past the saved state shows no mark"
  save_and_compare "$what (again)"
}

import_data "$window" "$first"
answer_arrange_offer Escape
focus_window "$window"
xdotool key ctrl+s
answer_file_dialog "Save As" "$saved"
wait_until 10 title_is "$window" "wheel.vol" || fail "saving did not name the window wheel.vol"
wait_until 10 test -s "$saved" || fail "nothing was saved"
sleep 0.3
cp "$saved" "$E2E_TMP/base.vol"

# Typing into the first cell.
focus_window "$window"
click_in "$window" $((TABLE_X + 65)) $((TABLE_Y + 29))
xdotool type --delay 20 "Capricorn"
xdotool key Return
check_step "typing" "now['rows'][0][0] == 'Capricorn'"

# Dragging the first box by its inside.
model_to_window -0.6 0.05
from_x=$PX from_y=$PY
model_to_window -0.3 -0.3
drag_in "$window" "$from_x" "$from_y" "$PX" "$PY"
check_step "dragging a box" "now['columns'][0]['x'] > was['columns'][0]['x'] + 0.2"

# Deleting the selected column (Columns is three to the right of File).
click_in "$window" $((TABLE_X + 65)) $((TABLE_Y + 29))
focus_window "$window"
xdotool key Escape
choose_menu_item "$window" "Right Right Right" 1
check_step "deleting a column" "[c['heading'] for c in now['columns']] == [c['heading'] for c in was['columns']][1:]"

# A second import with fewer columns, confirmed.
import_data "$window" "$second"
question=$(wait_for_window "Answer Yes or No" 20) || fail "the import into a filled document asked nothing"
focus_window "$question"
xdotool key y
wait_window_gone "$question" || fail "the question stayed open"
answer_arrange_offer Escape
check_step "importing" "len(now['columns']) == 2 and now['rows'][-1] == ['1', '2']"

# Back at the saved state after a change and its undo, closing asks nothing.
focus_window "$window"
click_in "$window" $((TABLE_X + 65)) $((TABLE_Y + 29))
xdotool type --delay 20 "Leo"
xdotool key Return
wait_until 10 title_is "$window" "wheel.vol*" || fail "typing did not mark the title"
xdotool key ctrl+z
wait_until 10 title_is "$window" "wheel.vol" || fail "undo did not clear the mark"
xdotool key ctrl+w
wait_until 20 app_exited || fail "closing a document undone to its saved state did not close it"
[ -z "$(xdotool search --onlyvisible --name '^Answer Yes or No$' 2>/dev/null)" ] ||
  fail "closing a document undone to its saved state asked a question"
pass
