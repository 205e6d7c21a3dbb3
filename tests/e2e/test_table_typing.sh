#!/usr/bin/env bash
# Typing through filled cells with Tab, as fast as keys come: every cell
# opened by Tab starts with its whole text selected, so "q" replaces it, and
# no key typed ahead of an editor is lost. The first half is typed with a
# short pause between keys, the second with none; Return then stores the last
# cell at once, so the key right after it replaces that cell.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

doc="$E2E_TMP/keys.vol"
e2e_python - "$doc" <<'PY' || fail "could not write the test file"
import sys
from volfile import write_vol
columns = 4
write_vol(sys.argv[1], [f"C{c}" for c in range(columns)],
          [(-0.8 + 0.1 * c, 0.1 * c, 0.4, 0.1, 0.0, 0) for c in range(columns)],
          [[f"r{r}c{c}" for c in range(columns)] for r in range(6)])
PY

start_xvfb
start_app "$program" "$doc"
window=$(wait_for_window "keys.vol") || fail "no window for keys.vol"
editor_layout "$window"

# Twelve cells a half: "q" and Tab each, the last Tab opening the next half's first cell.
half=""
for _ in $(seq 1 12); do half+=$'q\t'; done

focus_window "$window"
click_in "$window" $((TABLE_X + 65)) $((TABLE_Y + 29))
sleep 0.3
xdotool type --delay 30 "$half"
# Return stores the last cell; the key right after it starts that cell afresh.
xdotool type --delay 0 "${half%$'\t'}"$'\rw\r'
wait_until 10 title_is "$window" "keys.vol*" || fail "typing did not mark the document changed"
xdotool key ctrl+s
wait_until 10 title_is "$window" "keys.vol" || fail "saving failed: the title is '$(window_title "$window")'"
sleep 0.3

e2e_python - "$doc" <<'PY' || exit 1
import sys
from volfile import Checker, read_vol
doc = read_vol(sys.argv[1])
check = Checker("typed file")
for r, row in enumerate(doc["rows"]):
    for c, text in enumerate(row):
        expected = "w" if (r, c) == (5, 3) else "q"
        check.expect(text == expected, f"cell ({r}, {c}) holds {text!r}, not {expected!r}")
check.finish()
PY
pass "q then Tab replaced every one of 24 filled cells, slow and fast; the key after Return replaced the last"
