#!/usr/bin/env bash
# Work survives a kill: cells typed into a saved document and into a new one,
# a pause for the recovery copies to be written, then SIGKILL. Started again,
# the program offers both documents; Recover opens them modified and titled
# as before, and saving them gives files with every cell typed before the
# copies were made. Saved, their copies are gone; a clean quit leaves the
# recovery folder empty.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

wheel="$E2E_TMP/wheel.vol"
e2e_python - "$wheel" <<'PY'
import sys
from volfile import write_vol

write_vol(sys.argv[1], ["Month", "Sign"], [(-0.8, 0.0, 0.4, 0.1, 0.0, 0), (-0.8, 0.3, 0.4, 0.1, 0.0, 0)],
          [["", ""], ["", ""], ["", ""]])
PY
cp "$wheel" "$E2E_TMP/wheel-before.vol"
recovery="$E2E_TMP/data/Orbiscribe/Orbiscribe/recovery"

copies() {
  find "$recovery" -maxdepth 1 -name '*.recovery' 2>/dev/null | wc -l
}
copies_are() {
  [ "$(copies)" -eq "$1" ]
}

start_xvfb
start_app "$program" "$wheel"
window=$(wait_for_window "wheel.vol") || fail "the document did not open"
editor_layout "$window"
focus_window "$window"
click_in "$window" $((TABLE_X + 45)) $((TABLE_Y + 29))
for word in one two three four; do
  xdotool type --delay 20 "$word"
  xdotool key Tab
done
xdotool type --delay 20 "five"
xdotool key Return
wait_until 10 title_is "$window" "wheel.vol*" || fail "typing did not mark the title: '$(window_title "$window")'"

focus_window "$window"
xdotool key ctrl+n
untitled=$(wait_for_window "Untitled Volvelle") || fail "File > New opened no window"
focus_window "$untitled"
click_in "$untitled" $((TABLE_X + 45)) $((TABLE_Y + 29))
xdotool type --delay 20 "solo"
xdotool key Return
wait_until 10 title_is "$untitled" "Untitled Volvelle*" || fail "typing did not mark the new document"

# A short while after the typing stops, each document has its copy.
wait_until 20 copies_are 2 || fail "$(copies) recovery copies after the typing stopped, not 2"
[ -z "$(find "$HOME" -maxdepth 4 -path '*Orbiscribe*recovery*' -newer "$wheel" 2>/dev/null)" ] ||
  fail "a recovery copy was written into the real home folder"
sleep 1
kill -9 "$APP_PID"
wait_until 10 app_exited || fail "the program outlived SIGKILL"
cmp -s "$wheel" "$E2E_TMP/wheel-before.vol" || fail "the document's own file changed without a save"
copies_are 2 || fail "$(copies) recovery copies after the kill, not 2"

start_app "$program"
offer=$(wait_for_window "Recover Documents") || fail "the start after the kill offered nothing"
focus_window "$offer"
xdotool key Return
wait_window_gone "$offer" || fail "Recover did not close the offer"

recovered=$(wait_for_window 'wheel\.vol\*') || fail "no modified window titled wheel.vol after Recover"
fresh=$(wait_for_window 'Untitled Volvelle\*') || fail "no modified Untitled Volvelle window after Recover"

focus_window "$recovered"
xdotool key ctrl+s
wait_until 10 title_is "$recovered" "wheel.vol" || fail "saving the recovered wheel.vol failed: '$(window_title "$recovered")'"
focus_window "$fresh"
xdotool key ctrl+s
answer_file_dialog "Save As" "$E2E_TMP/solo.vol"
wait_until 10 title_is "$fresh" "solo.vol" || fail "saving the recovered new document failed"
sleep 0.3

e2e_python - "$wheel" "$E2E_TMP/solo.vol" <<'PY' || exit 1
import sys
from volfile import Checker, read_vol

wheel, solo = read_vol(sys.argv[1]), read_vol(sys.argv[2])
check = Checker("recovered documents")
check.expect(wheel["rows"] == [["one", "two"], ["three", "four"], ["five", ""]], f"wheel.vol rows {wheel['rows']}")
check.expect([c["heading"] for c in wheel["columns"]] == ["Month", "Sign"], f"wheel.vol columns {wheel['columns']}")
check.expect(solo["rows"] == [["solo"]], f"solo.vol rows {solo['rows']}")
check.finish()
PY

wait_until 10 copies_are 0 || fail "$(copies) recovery copies left after both documents were saved"
focus_window "$recovered"
xdotool key ctrl+q
wait_until 20 app_exited || fail "Quit did not end the program"
[ -z "$(ls -A "$recovery" 2>/dev/null)" ] || fail "the recovery folder is not empty after a clean quit: $(ls -A "$recovery")"
pass
