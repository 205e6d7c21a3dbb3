#!/usr/bin/env bash
# A new window's canvas shows the front layer: the disc's rim, the pivot mark
# at the centre with white around it, and the first box, selected, filled in
# the selection colour with a dark outline.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

start_xvfb
start_app "$program"
window=$(wait_for_window "Untitled Volvelle") || fail "no window titled Untitled Volvelle"
editor_layout "$window"
[ "$WIN_W" -eq 552 ] || fail "the window is $WIN_W pixels wide, expected 552"
[ "$MENU_H" -ge 0 ] && [ "$MENU_H" -le 60 ] || fail "the window is $WIN_H pixels high, expected 703 and a menu bar"

shot="$E2E_TMP/window.png"
model_to_window -0.6 0.05
box_x=$PX box_y=$PY
box_painted() {
  screenshot "$window" "$shot" && is_highlight "$(rgb_at "$shot" "$box_x" "$box_y")"
}
wait_until 20 box_painted ||
  fail "the middle of the selected box ($box_x, $box_y) is $(rgb_at "$shot" "$box_x" "$box_y"), not a selection colour"

# Inside the box, near its corners: all selection colour.
for point in "-0.78 0.015" "-0.42 0.015" "-0.78 0.085" "-0.42 0.085"; do
  model_to_window $point
  colour=$(rgb_at "$shot" "$PX" "$PY")
  is_highlight "$colour" || fail "inside the box at model ($point), pixel ($PX, $PY) is $colour"
done
# The box's outline is drawn, and the paper right outside it is white.
for point in "-0.8 0.05" "-0.4 0.05" "-0.6 0" "-0.6 0.1"; do
  model_to_window $point
  dark=$(darkest_near "$shot" "$PX" "$PY" 1)
  [ "$dark" -lt 100 ] || fail "no box outline near model ($point), pixel ($PX, $PY): darkest $dark"
done
for point in "-0.85 0.05" "-0.35 0.05" "-0.6 -0.05" "-0.6 0.15"; do
  model_to_window $point
  colour=$(rgb_at "$shot" "$PX" "$PY")
  is_white "$colour" || fail "outside the box at model ($point), pixel ($PX, $PY) is $colour, not white"
done

# The rim: dark at the disc's edge all round, white just inside and outside it.
for point in "1 0" "-1 0" "0 1" "0 -1" "0.7071 0.7071" "-0.7071 -0.7071" "0.7071 -0.7071" "-0.7071 0.7071"; do
  model_to_window $point
  dark=$(darkest_near "$shot" "$PX" "$PY" 2)
  [ "$dark" -lt 100 ] || fail "no rim near model ($point), pixel ($PX, $PY): darkest $dark"
  read -r ix iy < <(awk -v p="$point" 'BEGIN { split(p, a, " "); printf "%f %f\n", a[1] * 0.95, a[2] * 0.95 }')
  model_to_window "$ix" "$iy"
  colour=$(rgb_at "$shot" "$PX" "$PY")
  is_white "$colour" || fail "just inside the rim at model ($ix, $iy) the paper is $colour, not white"
done
# The canvas's corners lie outside the disc.
for corner in "$((CANVAS_X + 8)) $((CANVAS_Y + 8))" "$((CANVAS_X + 517)) $((CANVAS_Y + 517))"; do
  colour=$(rgb_at "$shot" $corner)
  is_white "$colour" || fail "the canvas corner at ($corner) is $colour, not white"
done

# The centre: the pivot mark and nothing else nearby.
model_to_window 0 0
cx=$PX cy=$PY
dark=$(darkest_near "$shot" "$cx" "$cy" 3)
[ "$dark" -lt 100 ] || fail "no pivot mark at the centre ($cx, $cy): darkest $dark"
for offset in "15 0" "-15 0" "0 15" "0 -15" "40 40" "-40 40" "40 -40" "-40 -40"; do
  read -r ox oy <<<"$offset"
  light=$(darkest_near "$shot" $((cx + ox)) $((cy + oy)) 9)
  [ "$light" -eq 255 ] || fail "the paper around the centre is not white at offset ($offset): darkest $light"
done

pass "the canvas shows the disc, the pivot mark and the selected box"
