#!/usr/bin/env bash
# --check and --arrange on a double-sided wheel: windows of different faces
# never cover each other, two back windows do as two front ones would and are
# named as on the back; the arranged file keeps each window's face where a
# reader that knows nothing of faces finds a plain file of the same version.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"
cd "$work"

setup='orbiscribe-page;size=A4;orientation=portrait;margins=36,36,36,36;diameter=180mm;sheet=A4;outlines=0'
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$here/../e2e" python3 - "$setup" <<'PY' || fail "could not write the test files"
import sys
from volfile import write_vol
setup = sys.argv[1]
rows = [["w%d" % n, "w%d" % n, "cd"] for n in range(1, 13)]
fonts = [("DejaVu Sans", 8.0)] * 3
# "Sun" in front and "Moon" on the back in the same place; "Star" on the back over "Moon".
boxes = [(0.3, 0.0, 0.3, 0.1, 0.0, 0), (0.3, 0.0, 0.3, 0.1, 0.0, 0), (0.5, 0.05, 0.3, 0.1, 0.0, 0)]
write_vol("faces.vol", ["Sun", "Moon", "Star"], boxes, rows, printer_info=setup + ";faces=fbb", fonts=fonts)
write_vol("front.vol", ["Sun", "Moon", "Star"], boxes, rows, printer_info=setup, fonts=fonts)
PY

status=0
"$program" --check faces.vol >check.txt 2>&1 || status=$?
[ "$status" = 1 ] || fail "--check of overlapping back windows exited $status: $(cat check.txt)"
grep -qx 'Windows “Moon” and “Star” overlap on the back disc\.' check.txt ||
  fail "the back windows' overlap is not named as on the back: $(cat check.txt)"
grep -q '“Sun”' check.txt && fail "a front window is said to cover a back one: $(cat check.txt)"
grep -qx 'This layout works at no diameter: windows “Moon” and “Star” overlap on the back disc\.' check.txt ||
  fail "no working-diameter line naming the back: $(cat check.txt)"

# The same windows all on the front keep the words they always had.
status=0
"$program" --check front.vol >check.txt 2>&1 || status=$?
[ "$status" = 1 ] || fail "--check of overlapping front windows exited $status"
grep -qx 'Windows “Sun” and “Moon” overlap on the front disc\.' check.txt ||
  fail "front-only words changed: $(cat check.txt)"

"$program" --arrange faces.vol --output arranged.vol --spoke spread >out.txt 2>err.txt ||
  fail "--arrange of the double-sided wheel failed: $(cat err.txt)"
status=0
"$program" --check arranged.vol >check.txt 2>&1 || status=$?
[ "$status" = 0 ] || fail "the arranged double-sided wheel does not pass --check: $(cat check.txt)"
"$program" --arrange front.vol --output front-arranged.vol >out.txt 2>err.txt ||
  fail "--arrange of the front-only wheel failed: $(cat err.txt)"

PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$here/../e2e" python3 - "$setup" <<'PY' || fail "the arranged files are not as expected"
import math, sys
from volfile import read_vol
setup = sys.argv[1]
faces = read_vol("arranged.vol")  # a reader that knows nothing of faces
assert faces["printer_info"] == setup + ";faces=fbb", faces["printer_info"]
front = read_vol("front-arranged.vol")
assert front["printer_info"] == setup, front["printer_info"]
def bearing(c):  # of the window's middle
    a = c["angle"]
    x = c["x"] + (c["dx"] * math.cos(a) - c["dy"] * math.sin(a)) / 2
    y = c["y"] + (c["dx"] * math.sin(a) + c["dy"] * math.cos(a)) / 2
    return math.atan2(y, x)
# Each face's windows on their own: the back's two take spokes half a turn
# apart, as two windows alone on a face do, and the first of each face
# starts on the upward spoke.
f, m, s = faces["columns"]
assert abs(f["x"] - m["x"]) < 1e-6 and abs(f["y"] - m["y"]) < 1e-6, (f, m)
turn = abs(math.remainder(bearing(m) - bearing(s), 2 * math.pi))
assert abs(turn - math.pi) < 1e-3, turn
PY
echo "PASS: --check and --arrange look at each face on its own"
