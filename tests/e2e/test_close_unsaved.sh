#!/usr/bin/env bash
# Closing asks about unsaved changes: an untouched window closes at once;
# after typing into a cell Ctrl+W asks, Cancel keeps the window and its text,
# and No closes it without saving. The last window closing ends the program.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

start_xvfb
start_app "$program"
window=$(wait_for_window "Untitled Volvelle") || fail "no window titled Untitled Volvelle"
editor_layout "$window"
cell_x=$((TABLE_X + 65))
cell_y=$((TABLE_Y + 29))

# Types into the first cell; with a third argument the editor is left open,
# so the text is only in the cell editor when the next key arrives.
type_into_first_cell() {
  focus_window "$1"
  click_in "$1" "$cell_x" "$cell_y"
  xdotool type --delay 20 "$2"
  [ $# -ge 3 ] || xdotool key Return
}

no_question() {
  [ -z "$(xdotool search --onlyvisible --name '^Answer Yes or No$' 2>/dev/null)" ]
}

# A new, untouched window closes without a question.
focus_window "$window"
xdotool key ctrl+n
wait_until 20 test "$(xdotool search --onlyvisible --name '^Untitled Volvelle$' | wc -l)" -eq 2 ||
  fail "Ctrl+N opened no second window"
other=$(xdotool search --onlyvisible --name '^Untitled Volvelle$' | grep -v "^$window\$" | head -n 1)
focus_window "$other"
xdotool key ctrl+w
wait_window_gone "$other" || fail "an untouched window did not close"
no_question || fail "closing an untouched window asked about saving"
app_running || fail "the program ended with a window still open"

# Typed text is a change worth asking about.
type_into_first_cell "$window" "keep me"
focus_window "$window"
xdotool key ctrl+w
question=$(wait_for_window "Answer Yes or No" 20) || fail "Ctrl+W after typing into a cell asked nothing"
window_geometry "$question"
# 302 x 107, taller only when the question needs more lines.
[ "$WIN_W" -eq 302 ] && [ "$WIN_H" -ge 107 ] || fail "the question window is ${WIN_W}x${WIN_H}, not 302x107"
# Its Cancel button is the left one, 28 pixels above the bottom edge.
click_in "$question" 54 $((WIN_H - 28))
wait_window_gone "$question" || fail "the Cancel button did not close the question"
window_visible "$window" || fail "Cancel closed the document window"
title_is "$window" "Untitled Volvelle*" || fail "Cancel changed the title to '$(window_title "$window")'"

# The document is as it was: saving it keeps the text.
focus_window "$window"
xdotool key ctrl+s
answer_file_dialog "Save As" "$E2E_TMP/kept.vol"
wait_until 10 title_is "$window" "kept.vol" || fail "saving did not name the window kept.vol"
wait_until 10 test -s "$E2E_TMP/kept.vol" || fail "nothing was saved"
e2e_python - "$E2E_TMP/kept.vol" <<'EOF' || exit 1
import sys
from volfile import Checker, read_vol

doc = read_vol(sys.argv[1])
check = Checker("document kept after Cancel")
check.expect(doc["rows"] == [["keep me"]], f"rows {doc['rows']}")
check.finish()
EOF
cp "$E2E_TMP/kept.vol" "$E2E_TMP/kept-copy.vol"

# More text, still open in the cell editor, then No: the question comes all
# the same, the window closes, the file keeps the first text, and with its
# last window gone the program ends.
type_into_first_cell "$window" "drop me" editor-open
xdotool key ctrl+w
question=$(wait_for_window "Answer Yes or No" 20) || fail "Ctrl+W after more typing asked nothing"
focus_window "$question"
xdotool key n
wait_until 20 app_exited || fail "answering No did not close the last window and end the program"
wait "$APP_PID"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
cmp -s "$E2E_TMP/kept.vol" "$E2E_TMP/kept-copy.vol" || fail "answering No still saved the document"

pass "unsaved changes were asked about, kept on Cancel and dropped on No"
