#!/usr/bin/env bash
# Typing cells, inserting rows and moving the box with the mouse, then saving
# through the save dialog: the file holds exactly that document, and opening
# it again (into the untouched window, which is reused) shows the same table
# and the box where it was moved to.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

start_xvfb
start_app "$program"
window=$(wait_for_window "Untitled Volvelle") || fail "no window titled Untitled Volvelle"
editor_layout "$window"
# The first row's first cell, below the table's heading row.
cell_x=$((TABLE_X + 65))
cell_y=$((TABLE_Y + 29))

# Rows ▸ Insert (left of Help, which File wraps to): a second row at the end
# (no row is selected yet).
choose_menu_item "$window" "Left Left"

# Tab goes on to the next row's cell; in the last cell it only ends editing.
focus_window "$window"
click_in "$window" "$cell_x" "$cell_y"
xdotool type --delay 20 "alpha"
xdotool key Tab
xdotool type --delay 20 "beta"
xdotool key Tab

# With the second row selected, the new row goes in above it.
choose_menu_item "$window" "Left Left"
focus_window "$window"
click_in "$window" "$cell_x" "$cell_y"
xdotool key Tab
xdotool type --delay 20 "gamma"
xdotool key Return

# Drag the box by its inside: 60 pixels right, 80 down.
model_to_window -0.6 0.05
from_x=$PX from_y=$PY
drag_in "$window" "$from_x" "$from_y" $((from_x + 60)) $((from_y + 80)) 12

focus_window "$window"
xdotool key ctrl+s
answer_file_dialog "Save As" "$E2E_TMP/wheel"
saved="$E2E_TMP/wheel.vol"
wait_until 10 title_is "$window" "wheel.vol" || fail "after saving the title is '$(window_title "$window")', not wheel.vol"
wait_until 10 test -s "$saved" || fail "nothing was saved to $saved (the save dialog adds .vol)"

e2e_python - "$saved" <<'EOF' || exit 1
import sys
from volfile import Checker, read_vol

doc = read_vol(sys.argv[1])
check = Checker("saved file")
check.expect(doc["rows"] == [["alpha"], ["gamma"], ["beta"]], f"rows {doc['rows']}")
check.expect(len(doc["columns"]) == 1, f"{len(doc['columns'])} columns")
box = doc["columns"][0]
check.expect(box["heading"] == "First", f"heading {box['heading']!r}")
# 258 pixels to the model unit; the canvas's y axis points down.
check.near(box["x"], -0.8 + 60 / 258, 1e-4, "box x")
check.near(box["y"], -80 / 258, 1e-4, "box y")
check.near(box["dx"], 0.4, 1e-6, "box width")
check.near(box["dy"], 0.1, 1e-6, "box height")
check.near(box["angle"], 0.0, 1e-6, "box angle")
check.expect(box["picture"] == 0, f"picture flag {box['picture']}")
check.expect(doc["backdrop"] == "" and doc["printer_info"] == "", "backdrop or page setup not empty")
# A new document's 49 bytes hold one empty cell (2 bytes); each cell here is
# 2 bytes of length and its text. (xdotool types letters outside the
# keyboard map unreliably, so multi-byte text is left to the file tests.)
check.expect(doc["size"] == 49 - 2 + (2 + 5) + (2 + 5) + (2 + 4), f"file is {doc['size']} bytes")
check.finish()
EOF
cp "$saved" "$E2E_TMP/first-save.vol"

# Keep the program running with a second, untouched window, close the saved
# one (no question: it was just saved) and open the file again.
focus_window "$window"
xdotool key ctrl+n
other=$(wait_for_window "Untitled Volvelle") || fail "Ctrl+N opened no new window"
focus_window "$window"
xdotool key ctrl+w
wait_window_gone "$window" || fail "Ctrl+W did not close the saved window"
[ -z "$(xdotool search --onlyvisible --name '^Answer Yes or No$' 2>/dev/null)" ] ||
  fail "closing a just-saved window asked about saving"
app_running || fail "the program ended with a window still open"

focus_window "$other"
xdotool key ctrl+o
answer_file_dialog "Open" "$saved"
wait_until 10 title_is "$other" "wheel.vol" ||
  fail "the open did not go into the untouched window: its title is '$(window_title "$other")'"
[ "$(xdotool search --onlyvisible --name '^wheel.vol$' | wc -l)" -eq 1 ] || fail "opening made another window"

# The box is where it was dragged to, drawn unselected (grey 128); its old
# place is paper again; the other two rows' copies (grey 192) stand a third
# and two thirds of a turn around the centre.
editor_layout "$other"
shot="$E2E_TMP/reopened.png"
moved_mx=$(awk 'BEGIN { printf "%f", -0.6 + 60 / 258 }')
moved_my=$(awk 'BEGIN { printf "%f", 0.05 - 80 / 258 }')
model_to_window "$moved_mx" "$moved_my"
moved_x=$PX moved_y=$PY
box_shown() {
  screenshot "$other" "$shot" && is_grey "$(rgb_at "$shot" "$moved_x" "$moved_y")" 128 4
}
wait_until 10 box_shown ||
  fail "the reopened box's middle ($moved_x, $moved_y) is $(rgb_at "$shot" "$moved_x" "$moved_y"), not grey 128"
model_to_window -0.6 0.05
colour=$(rgb_at "$shot" "$PX" "$PY")
is_white "$colour" || fail "the box's old place ($PX, $PY) is $colour, not white"
for turn in 1 2; do
  read -r cmx cmy < <(awk -v x="$moved_mx" -v y="$moved_my" -v k="$turn" \
    'BEGIN { a = k * 6.283185307 / 3; printf "%f %f\n", x * cos(a) - y * sin(a), x * sin(a) + y * cos(a) }')
  model_to_window "$cmx" "$cmy"
  colour=$(rgb_at "$shot" "$PX" "$PY")
  is_grey "$colour" 192 4 || fail "row copy $turn's middle ($PX, $PY) is $colour, not grey 192"
done

# The reopened table and boxes are the saved ones: saving again (no dialog,
# the window knows its file) writes the very same bytes.
rm -f "$saved"
focus_window "$other"
xdotool key ctrl+s
wait_until 10 cmp -s "$saved" "$E2E_TMP/first-save.vol" ||
  fail "saving the reopened document gave different bytes: $(cmp "$saved" "$E2E_TMP/first-save.vol" 2>&1)"
[ -z "$(xdotool search --onlyvisible --name '^Save As$' 2>/dev/null)" ] || fail "Ctrl+S asked for a file again"

pass "saved, closed and reopened with the same cells and box"
