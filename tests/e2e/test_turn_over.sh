#!/usr/bin/env bash
# Turn Over in a real window: a document with a picture column on each face,
# a different colour a row. In the assembled wheel Ctrl+T shows the back
# cover: its window shows the back column's colour of the same row, the place
# of the front window is paper. Page Down turns on a row seen from the back
# too, and Ctrl+T again shows that row through the front window.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

for colour in "f0 rgb(220,0,0)" "f1 rgb(0,170,0)" "f2 rgb(0,0,220)" \
              "b0 rgb(0,200,200)" "b1 rgb(200,0,200)" "b2 rgb(240,150,0)"; do
  read -r name fill <<<"$colour"
  "$E2E_CONVERT" -size 8x8 "xc:$fill" "$E2E_TMP/$name.png" || fail "could not make $name.png"
done
e2e_python - "$E2E_TMP/twosided.vol" <<'PY' || fail "could not write the test file"
import sys
from volfile import write_vol
write_vol(sys.argv[1], ["Front", "Back"],
          [(-0.8, -0.1, 0.4, 0.2, 0.0, 1), (-0.2, 0.4, 0.4, 0.3, 0.0, 1)],
          [["f0.png", "b0.png"], ["f1.png", "b1.png"], ["f2.png", "b2.png"]],
          printer_info="orbiscribe-page;faces=fb")
PY

start_xvfb
start_app "$program" "$E2E_TMP/twosided.vol"
window=$(wait_for_window "twosided.vol") || fail "no window for twosided.vol"
editor_layout "$window"
shot="$E2E_TMP/shot.png"

model_to_window -0.6 0
front_x=$PX front_y=$PY
model_to_window 0 0.55
back_x=$PX back_y=$PY

# at X Y R G B: the pixel at (X, Y) of a fresh screenshot is close to that colour.
at() {
  screenshot "$window" "$shot" && rgb_close $(rgb_at "$shot" "$1" "$2") "$3" "$4" "$5" 12
}

focus_window "$window"
xdotool key ctrl+3
wait_until 10 at "$front_x" "$front_y" 220 0 0 || fail "the assembled wheel does not show row 1's red"
is_white "$(rgb_at "$shot" "$back_x" "$back_y")" 0 || fail "the front cover has a hole where only the back has a window"

xdotool key ctrl+t
wait_until 10 at "$back_x" "$back_y" 0 200 200 \
  || fail "turned over, the back window does not show row 1's back colour: $(rgb_at "$shot" "$back_x" "$back_y")"
is_white "$(rgb_at "$shot" "$front_x" "$front_y")" 0 || fail "the back cover has a hole where only the front has a window"

xdotool key Next
wait_until 10 at "$back_x" "$back_y" 200 0 200 \
  || fail "Page Down turned over does not show row 2's back colour: $(rgb_at "$shot" "$back_x" "$back_y")"

xdotool key ctrl+t
wait_until 10 at "$front_x" "$front_y" 0 170 0 \
  || fail "turned back, the front window does not show row 2's green: $(rgb_at "$shot" "$front_x" "$front_y")"

pass "Turn Over shows the same row through the back window and turns back"
