#!/usr/bin/env bash
# Cells through the real clipboard: a block that xclip offers (as a
# spreadsheet would) is pasted with Ctrl+V from a cell editor, growing the
# table by rows and a column, and undone in one step; cells selected with
# Shift and the arrows are copied out as tab-separated text and as CSV; a
# program offering only text/csv is read too. A row selected by its heading
# still drags to a new place.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

doc="$E2E_TMP/cells.vol"
e2e_python - "$doc" <<'PY' || fail "could not write the test file"
import sys
from volfile import write_vol
write_vol(sys.argv[1], ["A", "B", "C"], [(-0.8 + 0.1 * c, 0.1 * c, 0.4, 0.1, 0.0, 0) for c in range(3)],
          [[f"r{r}c{c}" for c in range(3)] for r in range(3)])
PY
cp "$doc" "$E2E_TMP/original.vol"

start_xvfb
start_app "$program" "$doc"
window=$(wait_for_window "cells.vol") || fail "no window for cells.vol"
editor_layout "$window"

# Offers text on the clipboard until another owner takes it.
offer() {
  local type=$1 file=$2
  xclip -selection clipboard -t "$type" -i -quiet "$file" >/dev/null 2>&1 &
  e2e_track $!
  wait_until 10 sh -c "xclip -selection clipboard -o -t '$type' >/dev/null 2>&1" || fail "xclip does not offer $file"
}

saved_rows() {
  focus_window "$window"
  xdotool key ctrl+s
  wait_until 10 title_is "$window" "cells.vol" || fail "saving failed: the title is '$(window_title "$window")'"
  sleep 0.3
  e2e_python -c 'import json, sys; from volfile import read_vol; print(json.dumps(read_vol(sys.argv[1])["rows"]))' "$doc"
}

printf 'a\tb\tc\r\n"d, e"\t\tf\r\ng\th\ti\r\nj\tk\tl\r\n' >"$E2E_TMP/block.tsv"
offer text/plain "$E2E_TMP/block.tsv"

# To cell (1, 1), open it, paste.
focus_window "$window"
click_in "$window" $((TABLE_X + 65)) $((TABLE_Y + 29))
xdotool key Escape Down Right F2
sleep 0.3
xdotool key ctrl+v
wait_until 10 title_is "$window" "cells.vol*" || fail "the paste changed nothing"
rows=$(saved_rows)
expected='[["r0c0", "r0c1", "r0c2", ""], ["r1c0", "a", "b", "c"], ["r2c0", "d, e", "", "f"], ["", "g", "h", "i"], ["", "j", "k", "l"]]'
[ "$rows" = "$expected" ] || fail "after the paste the rows are $rows"

xdotool key ctrl+z
wait_until 10 title_is "$window" "cells.vol*" || fail "undo did not mark the document"
saved_rows >/dev/null
cmp -s "$doc" "$E2E_TMP/original.vol" || fail "one undo did not take the whole paste back"

# Select (0, 0) to (1, 1) with the keyboard and copy (the table still has the focus).
focus_window "$window"
xdotool key Escape ctrl+Home shift+Down shift+Right ctrl+c
copied_as() {
  [ "$(xclip -selection clipboard -o -t "$1" 2>/dev/null | od -An -c | tr -s ' ')" = "$(printf "$2" | od -An -c | tr -s ' ')" ]
}
wait_until 10 copied_as UTF8_STRING 'r0c0\tr0c1\nr1c0\tr1c1' ||
  fail "Copy gave $(xclip -selection clipboard -o 2>/dev/null | od -c | head -n 3)"
copied_as text/csv 'r0c0,r0c1\r\nr1c0,r1c1\r\n' ||
  fail "Copy gave as CSV $(xclip -selection clipboard -o -t text/csv 2>/dev/null | od -c | head -n 3)"

# A program that offers CSV alone.
printf 'x,"y, z"\n' >"$E2E_TMP/only.csv"
offer text/csv "$E2E_TMP/only.csv"
focus_window "$window"
xdotool key Escape ctrl+Home ctrl+v
wait_until 10 title_is "$window" "cells.vol*" || fail "pasting text/csv changed nothing"
rows=$(saved_rows)
expected='[["x", "y, z", "r0c2"], ["r1c0", "r1c1", "r1c2"], ["r2c0", "r2c1", "r2c2"]]'
[ "$rows" = "$expected" ] || fail "after pasting CSV the rows are $rows"

# A row selected by its heading is dragged by one of its cells to the third place.
# Rows are about 20 pixels high below a heading row of about 21.
click_in "$window" $((TABLE_X + 7)) $((TABLE_Y + 31))
drag_in "$window" $((TABLE_X + 60)) $((TABLE_Y + 31)) $((TABLE_X + 60)) $((TABLE_Y + 72)) 8
rows=$(saved_rows)
expected='[["r1c0", "r1c1", "r1c2"], ["r2c0", "r2c1", "r2c2"], ["x", "y, z", "r0c2"]]'
[ "$rows" = "$expected" ] || fail "after dragging the first row to the third place the rows are $rows"
pass "a spreadsheet block pasted, undone in one step, copied out as text and CSV, CSV alone read, a row dragged"
