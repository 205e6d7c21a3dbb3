#!/usr/bin/env bash
# Export Volvelle writes the front layer at the default 500 pixels, then, in
# the same dialog, the text layer at 300 pixels; Escape dismisses the dialog.
# Both JPEG files have the chosen size and show their layer: white corners, the
# dark rim, the selected box in the selection colour on the front layer and
# the cell's text where the box is on the text layer.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

start_xvfb
start_app "$program"
window=$(wait_for_window "Untitled Volvelle") || fail "no window titled Untitled Volvelle"
editor_layout "$window"

# Text for the text layer, in the one cell.
focus_window "$window"
click_in "$window" $((TABLE_X + 65)) $((TABLE_Y + 29))
xdotool type --delay 20 "WWWW"
xdotool key Return

focus_window "$window"
xdotool key ctrl+e
dialog=$(wait_for_window "Export Volvelle" 20) || fail "Ctrl+E opened no Export Volvelle dialog"
focus_window "$dialog"
xdotool key Return
answer_file_dialog "Save As" "$E2E_TMP/front.jpg"
wait_until 20 test -s "$E2E_TMP/front.jpg" || fail "the front layer was not written to front.jpg"
window_visible "$dialog" || fail "the export dialog closed after one export"

# The size field has the focus; the layer menu is next in the tab order.
focus_window "$dialog"
xdotool key Tab Down shift+Tab ctrl+a
xdotool type --delay 20 "300"
xdotool key Return
answer_file_dialog "Save As" "$E2E_TMP/text.jpg"
wait_until 20 test -s "$E2E_TMP/text.jpg" || fail "the text layer was not written to text.jpg"

focus_window "$dialog"
xdotool key Escape
wait_window_gone "$dialog" || fail "Escape did not dismiss the export dialog"
app_running || fail "the program ended"

# Both files are complete pictures of the asked size.
for file in front.jpg:500 text.jpg:300; do
  name=${file%%:*} size=${file##*:}
  dims=$(identify -format '%w %h %m' "$E2E_TMP/$name" 2>/dev/null)
  [ "$dims" = "$size $size JPEG" ] || fail "$name is '$dims', expected '$size $size JPEG'"
done

# model (x, y) -> pixel (n/2 + x n/2, n/2 - y n/2) in an n-pixel layer.
layer_pixel() {
  awk -v n="$1" -v x="$2" -v y="$3" 'BEGIN { printf "%d %d\n", n / 2 + x * n / 2, n / 2 - y * n / 2 }'
}

check_layer() {
  local file=$1 n=$2 colour dark
  for corner in "2 2" "$((n - 3)) 2" "2 $((n - 3))" "$((n - 3)) $((n - 3))"; do
    colour=$(rgb_at "$file" $corner)
    is_white "$colour" 8 || fail "$(basename "$file"): corner ($corner) is $colour, not white"
  done
  for point in "-1 0" "1 0" "0 1" "0 -1"; do
    read -r x y < <(layer_pixel "$n" $point)
    # Keep the probing square inside the picture.
    x=$((x < 2 ? 2 : (x > n - 3 ? n - 3 : x)))
    y=$((y < 2 ? 2 : (y > n - 3 ? n - 3 : y)))
    dark=$(darkest_near "$file" "$x" "$y" 2)
    [ "$dark" -lt 100 ] || fail "$(basename "$file"): no rim near model ($point), pixel ($x, $y): darkest $dark"
  done
  read -r x y < <(layer_pixel "$n" 0.5 0.5)
  colour=$(rgb_at "$file" "$x" "$y")
  is_white "$colour" 8 || fail "$(basename "$file"): the empty disc at ($x, $y) is $colour, not white"
}

check_layer "$E2E_TMP/front.jpg" 500
check_layer "$E2E_TMP/text.jpg" 300

# The front layer: the selected box in the selection colour, no text.
for point in "-0.75 0.02" "-0.6 0.05" "-0.45 0.08"; do
  read -r x y < <(layer_pixel 500 $point)
  colour=$(rgb_at "$E2E_TMP/front.jpg" "$x" "$y")
  is_highlight "$colour" || fail "front.jpg: inside the box at model ($point), pixel ($x, $y) is $colour"
done

# The text layer: a white cell with dark letters where the box is, and no
# selection colour.
read -r x y < <(layer_pixel 300 -0.6 0.05)
dark=$(darkest_near "$E2E_TMP/text.jpg" "$x" "$y" 10)
[ "$dark" -lt 128 ] || fail "text.jpg: no text in the cell at ($x, $y): darkest $dark"
colour=$(rgb_at "$E2E_TMP/text.jpg" "$x" "$y")
is_highlight "$colour" && fail "text.jpg: the box is filled with $colour as on the front layer"

pass "both layers were exported at their sizes"
