#!/usr/bin/env bash
# The back face in the real window: a box clicked on the front and moved to
# the other face by the Columns menu leaves the front; Ctrl+4 shows it on the
# back, where it lay, with the note that the back is shown; dragged there and
# saved, the file keeps its face; two undos and a save bring the front-only
# file back.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

doc="$E2E_TMP/faces.vol"
e2e_python - "$doc" <<'PY'
import sys
from volfile import write_vol

write_vol(sys.argv[1], ["Front", "Moves"],
          [(-0.8, -0.35, 0.4, 0.1, 0.0, 0), (0.3, 0.3, 0.4, 0.1, 0.0, 0)],
          [["a", "b"], ["c", "d"], ["e", "f"]])
PY

start_xvfb
start_app "$program" "$doc"
window=$(wait_for_window "faces.vol") || fail "no window titled faces.vol"
editor_layout "$window"
shot="$E2E_TMP/window.png"

# Inside the box that moves, and inside the one that stays on the front.
model_to_window 0.5 0.35
moving_x=$PX moving_y=$PY
model_to_window -0.6 -0.3
staying_x=$PX staying_y=$PY
shows() {
  screenshot "$window" "$shot" && "$1" "$(rgb_at "$shot" "$2" "$3")" "${@:4}"
}

wait_until 20 shows is_grey "$moving_x" "$moving_y" 128 ||
  fail "the second box is $(rgb_at "$shot" "$moving_x" "$moving_y") on the front, not grey"
click_in "$window" "$moving_x" "$moving_y"
wait_until 10 shows is_highlight "$moving_x" "$moving_y" || fail "a click did not select the second box"

# Columns is three to the right of File; Move to Other Face is its fifth item.
choose_menu_item "$window" "Right Right Right" 4
wait_until 10 title_is "$window" "faces.vol*" || fail "moving the box did not mark the title"
wait_until 10 shows is_white "$moving_x" "$moving_y" ||
  fail "the moved box still shows on the front: $(rgb_at "$shot" "$moving_x" "$moving_y")"
shows is_grey "$staying_x" "$staying_y" 128 || fail "the front box is gone from the front"

focus_window "$window"
xdotool key ctrl+4
wait_until 10 shows is_grey "$moving_x" "$moving_y" 128 ||
  fail "the back face shows $(rgb_at "$shot" "$moving_x" "$moving_y") where the moved box lies"
shows is_white "$staying_x" "$staying_y" || fail "the back face shows the front box"
# The note in the canvas's corner.
dark=$(darkest_near "$shot" $((CANVAS_X + 30)) $((CANVAS_Y + 12)) 10)
[ "$dark" -lt 100 ] || fail "no note in the back face's corner (darkest $dark)"

# Dragged on the back and saved, the box keeps its face in the file.
drag_in "$window" "$moving_x" "$moving_y" $((moving_x + 40)) "$moving_y"
focus_window "$window"
xdotool key ctrl+s
wait_until 10 title_is "$window" "faces.vol" || fail "saving left the title '$(window_title "$window")'"
sleep 0.3
file_holds() {
  e2e_python - "$doc" "$1" "$2" <<'PY'
import sys
from volfile import Checker, read_vol

now = read_vol(sys.argv[1])
check = Checker(sys.argv[3])
check.expect(eval(sys.argv[2]), f"{sys.argv[2]} is false; {now['columns']} {now['printer_info']!r}")
check.finish()
PY
}
file_holds "now['printer_info'].endswith('faces=fb') and now['columns'][1]['x'] > 0.4" "moved and dragged" ||
  exit 1

# Two undos: the drag, then the move; the front shows the box again, still selected.
xdotool key ctrl+z ctrl+z ctrl+1
wait_until 10 shows is_highlight "$moving_x" "$moving_y" ||
  fail "after two undos the front shows $(rgb_at "$shot" "$moving_x" "$moving_y") where the box was"
xdotool key ctrl+s
wait_until 10 title_is "$window" "faces.vol" || fail "saving the undone file failed"
sleep 0.3
file_holds "'faces' not in now['printer_info'] and abs(now['columns'][1]['x'] - 0.3) < 1e-6" "undone" || exit 1
pass "the back face: move, show, drag, save and undo"
