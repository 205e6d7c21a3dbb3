#!/usr/bin/env bash
# The assembled wheel in a real window: a document whose first column shows a
# picture of a different colour in each row. With the View menu's Assembled
# Wheel (Ctrl+3) the window shows row 1's colour and the paper around it stays
# white; Page Down turns the wheel to row 2's colour. A cell too long for its
# window gets a red mark in the table.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

for colour in "c0 rgb(220,0,0)" "c1 rgb(0,170,0)" "c2 rgb(0,0,220)"; do
  read -r name fill <<<"$colour"
  "$E2E_CONVERT" -size 8x8 "xc:$fill" "$E2E_TMP/$name.png" || fail "could not make $name.png"
done
e2e_python - "$E2E_TMP/colours.vol" <<'PY' || fail "could not write the test file"
import sys
from volfile import write_vol
write_vol(sys.argv[1], ["Colour", "Note"],
          [(-0.8, -0.1, 0.4, 0.2, 0.0, 1), (0.35, 0.3, 0.4, 0.1, 0.0, 0)],
          [["c0.png", "fine"], ["c1.png", "far too long a note for so small a window"], ["c2.png", ""]])
PY

start_xvfb
start_app "$program" "$E2E_TMP/colours.vol"
window=$(wait_for_window "colours.vol") || fail "no window for colours.vol"
editor_layout "$window"
shot="$E2E_TMP/shot.png"

model_to_window -0.6 0
window_x=$PX window_y=$PY
model_to_window 0 0.6
paper_x=$PX paper_y=$PY

shows() {
  screenshot "$window" "$shot" && rgb_close $(rgb_at "$shot" "$window_x" "$window_y") "$@" 12
}

# The front layer shows the grey box, not a colour.
focus_window "$window"
wait_until 10 shows 128 128 128 || fail "the front layer does not show the box: $(rgb_at "$shot" "$window_x" "$window_y")"

xdotool key ctrl+3
wait_until 10 shows 220 0 0 || fail "the assembled wheel does not show row 1's red: $(rgb_at "$shot" "$window_x" "$window_y")"
is_white "$(rgb_at "$shot" "$paper_x" "$paper_y")" 0 || fail "the front disc is not opaque paper beside the window"

# The long note's red mark (its row not selected yet): strongly red pixels in the table.
red_in_table() {
  screenshot "$window" "$shot" || return 1
  local count
  count=$("$E2E_CONVERT" "$shot" -crop "500x140+$TABLE_X+$TABLE_Y" +repage \
    -fx 'r>0.8 && g<0.2 && b<0.2 ? 1 : 0' -format '%[fx:round(mean*w*h)]' info: 2>/dev/null)
  [ "${count:-0}" -gt 20 ]
}
wait_until 10 red_in_table || fail "no red mark in the table for the note that does not fit"

xdotool key Next
wait_until 10 shows 0 170 0 || fail "Page Down does not show row 2's green: $(rgb_at "$shot" "$window_x" "$window_y")"

pass "the assembled wheel shows each row's colour in the window and marks the long note"
