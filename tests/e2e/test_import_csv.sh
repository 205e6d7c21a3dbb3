#!/usr/bin/env bash
# Importing a spreadsheet's comma-separated file into a new window: the file
# dialog, the import dialog's default button (its heading line guessed), no
# question for an empty document, then the saved file holds the imported table
# (a quoted comma, a quoted line break, doubled quotes, an empty cell) and two
# new boxes stepping up and right from the first (Escape turns down the offer
# to arrange them); the canvas shows them.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

data="$E2E_TMP/signs.csv"
printf '\xef\xbb\xbfMonth,Day,Sign\r\nJan,1,"Aries, the ram"\r\nFeb,,"Taurus\r\nthe ""bull"""\r\nMar,3,Gemini\r\n' >"$data"

start_xvfb
start_app "$program"
window=$(wait_for_window "Untitled Volvelle") || fail "no window titled Untitled Volvelle"

import_data "$window" "$data"
[ -z "$(xdotool search --onlyvisible --name '^Answer Yes or No$' 2>/dev/null)" ] ||
  fail "importing into a new, empty document asked a question"
title_is "$window" "Untitled Volvelle*" || fail "importing changed the title to '$(window_title "$window")'"
# The new boxes sit where import puts them, so arranging them is offered; Escape leaves them.
answer_arrange_offer Escape

# Box 0 stays selected; boxes 1 and 2 are new and drawn in the box grey.
editor_layout "$window"
shot="$E2E_TMP/imported.png"
model_to_window -0.5 0.15
box1_x=$PX box1_y=$PY
boxes_shown() {
  screenshot "$window" "$shot" && is_grey "$(rgb_at "$shot" "$box1_x" "$box1_y")" 128 4
}
wait_until 10 boxes_shown ||
  fail "no new box 1 at model (-0.5, 0.15): pixel ($box1_x, $box1_y) is $(rgb_at "$shot" "$box1_x" "$box1_y")"
model_to_window -0.4 0.25
colour=$(rgb_at "$shot" "$PX" "$PY")
is_grey "$colour" 128 4 || fail "no new box 2 at model (-0.4, 0.25): pixel ($PX, $PY) is $colour"
model_to_window -0.75 0.05
colour=$(rgb_at "$shot" "$PX" "$PY")
is_highlight "$colour" || fail "box 0 is no longer drawn selected: pixel ($PX, $PY) is $colour"

focus_window "$window"
xdotool key ctrl+s
answer_file_dialog "Save As" "$E2E_TMP/signs.vol"
wait_until 10 title_is "$window" "signs.vol" || fail "after saving the title is '$(window_title "$window")'"
wait_until 10 test -s "$E2E_TMP/signs.vol" || fail "nothing was saved"

e2e_python - "$E2E_TMP/signs.vol" <<'EOF' || exit 1
import struct
import sys
from volfile import Checker, read_vol

def f32(value):
    return struct.unpack(">f", struct.pack(">f", value))[0]

doc = read_vol(sys.argv[1])
check = Checker("imported file")
check.expect(doc["rows"] == [["Jan", "1", "Aries, the ram"], ["Feb", "", 'Taurus\r\nthe "bull"'],
                             ["Mar", "3", "Gemini"]], f"rows {doc['rows']}")
columns = doc["columns"]
check.expect(len(columns) == 3, f"{len(columns)} columns")
if len(columns) == 3:
    # The first line was taken for headings: text over numbers.
    check.expect([c["heading"] for c in columns] == ["Month", "Day", "Sign"],
                 f"headings {[c['heading'] for c in columns]}")
    first = columns[0]
    for name, value in (("x", -0.8), ("y", 0.0), ("dx", 0.4), ("dy", 0.1), ("angle", 0.0)):
        check.expect(first[name] == f32(value), f"box 0 {name} {first[name]}")
    for k in (1, 2):
        box, before = columns[k], columns[k - 1]
        # The step is added in double precision and stored as a 32-bit float.
        check.expect(box["x"] == f32(before["x"] + 0.1), f"box {k} x {box['x']}, box {k - 1} x {before['x']}")
        check.expect(box["y"] == f32(before["y"] + 0.1), f"box {k} y {box['y']}, box {k - 1} y {before['y']}")
        for name in ("dx", "dy", "font", "size"):
            check.expect(box[name] == before[name], f"box {k} {name} {box[name]!r} differs from box {k - 1}'s")
        check.expect(box["angle"] == 0.0 and box["picture"] == 0, f"box {k} turned or in picture mode")
check.finish()
EOF

# File ▸ Export Data… (eight Downs from the clicked-open menu) writes the table back as CSV that
# Python's csv reader, standing in for a spreadsheet, reads as it was typed.
choose_menu_item "$window" "" 8
answer_file_dialog "Save As" "$E2E_TMP/signs-out"
wait_until 10 test -s "$E2E_TMP/signs-out.csv" || fail "Export Data wrote no signs-out.csv"
e2e_python - "$E2E_TMP/signs-out.csv" <<'EOF' || exit 1
import csv
import sys
from volfile import Checker

check = Checker("exported data")
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f))
check.expect(rows == [["Month", "Day", "Sign"], ["Jan", "1", "Aries, the ram"], ["Feb", "", 'Taurus\r\nthe "bull"'],
                      ["Mar", "3", "Gemini"]], f"rows {rows}")
check.finish()
EOF

pass "the imported table and the staircase of boxes were saved, and exported as CSV"
