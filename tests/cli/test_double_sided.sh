#!/usr/bin/env bash
# A double-sided wheel's sheet printed on both sides of the paper, read as a
# printer turning the paper over along its long edge would make it: the text
# disc's two sides share their centre and their row 1 mark through the paper,
# nothing is printed behind a cover, and the legend says how to print it. The
# one-sided sheet for a cutting machine, and each back disc alone, read by
# pdfinfo, pdftoppm, pdftotext, xmllint and rsvg-convert.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"
cd "$work"

# Twelve rows, two windows on each face, a text of its own in every cell.
python3 - "$here" <<'PY'
import math, sys
sys.path.insert(0, sys.argv[1] + "/../e2e")
from volfile import write_vol
def radial(angle, start, length, width):
    c, s, half = math.cos(angle), math.sin(angle), width / 2
    return (start * c + half * s, start * s - half * c, length, width, angle, 0)
boxes = [radial(0.0, 0.55, 0.35, 0.08), radial(2.6, 0.3, 0.22, 0.07),
         radial(1.2, 0.5, 0.38, 0.08), radial(-2.0, 0.28, 0.24, 0.07)]
heads = ["FA", "FB", "BA", "BB"]
rows = [["%s%d" % (h, r + 1) for h in heads] for r in range(12)]
fonts = [("DejaVu Sans", 8.0)] * 4
write_vol("wheel.vol", heads, boxes, rows, printer_info="orbiscribe-page;faces=ffbb", fonts=fonts)
PY

# The text disc's centre and its row 1 mark on a page, in millimetres from the
# page's top left, as a person turning the paper over sees them: a back page
# is mirrored left to right first. The disc is the ink found within `reach`
# of `near` (the whole page above the foot when no `near` is given).
cat > sides.py <<'PY'
import sys

DPI = 300.0
MM = 25.4 / DPI
FOOT_MM = 28.0  # the two-sided foot and margin: labels only

def read_pgm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:]

def disc(path, back, near=None, reach=0.0):
    width, height, pixels = read_pgm(path)
    top = int((height * MM - FOOT_MM) / MM)
    xs, ys = [], []
    for y in range(top):
        row = pixels[y * width:(y + 1) * width]
        for x, value in enumerate(row):
            if value < 128:
                xs.append((width - x - 0.5) * MM if back else (x + 0.5) * MM)
                ys.append((y + 0.5) * MM)
    ink = list(zip(xs, ys))
    if near:
        ink = [(x, y) for x, y in ink if (x - near[0]) ** 2 + (y - near[1]) ** 2 <= reach ** 2]
    if not ink:
        return None
    left = min(x for x, _ in ink) - MM / 2; right = max(x for x, _ in ink) + MM / 2
    upper = min(y for _, y in ink) - MM / 2; lower = max(y for _, y in ink) + MM / 2
    centre = ((left + right) / 2, (upper + lower) / 2)
    return centre, right - left, ink

def row_one_mark(centre, ink, front_radius):
    # Only row 1's tick reaches this far across the ring (labels lie beyond).
    marks = [(x, y) for x, y in ink
             if front_radius + 3.0 <= ((x - centre[0]) ** 2 + (y - centre[1]) ** 2) ** 0.5 <= front_radius + 3.5]
    if not marks:
        return None
    return (sum(x for x, _ in marks) / len(marks), sum(y for _, y in marks) / len(marks))

def main():
    front_page, back_page, diameter = sys.argv[1], sys.argv[2], float(sys.argv[3])
    text_diameter = diameter + 16.0
    found = disc(back_page, True)
    if not found:
        sys.exit("nothing on the back page")
    back_centre, back_size, back_ink = found
    # All the back page holds above its foot is the disc: nothing behind a cover.
    if abs(back_size - text_diameter) > 0.5:
        sys.exit("the back page holds more than the text disc: %.2f mm of ink across" % back_size)
    front = disc(front_page, False, back_centre, text_diameter / 2 + 2.0)
    if not front:
        sys.exit("no text disc on the front page behind the back side")
    front_centre, front_size, front_ink = front
    if abs(front_size - text_diameter) > 0.5:
        sys.exit("the front side is %.2f mm across, not %.1f" % (front_size, text_diameter))
    apart = ((front_centre[0] - back_centre[0]) ** 2 + (front_centre[1] - back_centre[1]) ** 2) ** 0.5
    if apart > 0.2:
        sys.exit("the sides' centres lie %.3f mm apart through the paper" % apart)
    front_mark = row_one_mark(front_centre, front_ink, diameter / 2)
    back_mark = row_one_mark(back_centre, back_ink, diameter / 2)
    if not front_mark or not back_mark:
        sys.exit("no row 1 mark on a side")
    apart = ((front_mark[0] - back_mark[0]) ** 2 + (front_mark[1] - back_mark[1]) ** 2) ** 0.5
    if apart > 0.2:
        sys.exit("the sides' row 1 marks lie %.3f mm apart through the paper" % apart)
    print("centres %.3f mm apart" % apart)

main()
PY

# --- two-sided: the text disc and the front disc side by side, the back disc after ---
"$program" --export duplex.pdf --layer sheet --diameter 80mm --page A4 wheel.vol 2>/dev/null
pdfinfo duplex.pdf | grep -q '^Pages: *3$' || fail "two-sided sheet pages: $(pdfinfo duplex.pdf | grep Pages)"
[ "$(pdfinfo -f 1 -l 3 duplex.pdf | grep -c 'size: *595[.0-9]* x 84[12][.0-9]* pts')" = 3 ] \
  || fail "two-sided pages are not portrait A4: $(pdfinfo -f 1 -l 3 duplex.pdf | grep size)"
pdftoppm -r 300 -gray duplex.pdf page
python3 sides.py page-1.pgm page-2.pgm 80 >/dev/null || fail "the text disc's sides do not meet (80 mm)"
# (pdftotext may give "fl" as its one-letter ligature.)
pdftotext -f 1 -l 1 duplex.pdf - | tr -s ' \n' ' ' \
  | grep -Eq 'Print two-sided, (fl|ﬂ)ipping on the long edge: page 2 is the back of page 1' \
  || fail "the legend does not say how to print: $(pdftotext -f 1 -l 1 duplex.pdf -)"
pdftotext -f 2 -l 2 duplex.pdf - | grep -q 'Back of page 1' || fail "page 2 does not say whose back it is"

# --- two-sided, one disc a page: a blank page behind the front disc ---------------
"$program" --export big.pdf --layer sheet --diameter 150mm --page A4 wheel.vol 2>/dev/null
pdfinfo big.pdf | grep -q '^Pages: *5$' || fail "large two-sided sheet pages: $(pdfinfo big.pdf | grep Pages)"
pdftoppm -r 300 -gray big.pdf big
python3 sides.py big-1.pgm big-2.pgm 150 >/dev/null || fail "the text disc's sides do not meet (150 mm)"
[ "$(convert big-4.pgm -format '%[fx:minima]' info:)" = 1 ] || fail "something is printed behind the front disc"
for page in 3 5; do
  [ "$(convert big-$page.pgm -format '%[fx:minima]' info:)" = 1 ] && fail "page $page is blank"
done
pdftotext -f 1 -l 1 big.pdf - | tr -s ' \n' ' ' | grep -q 'pages 2 and 4 are the backs of pages 1 and 3' \
  || fail "the legend names the wrong backs: $(pdftotext -f 1 -l 1 big.pdf -)"

# --- one-sided, for a cutting machine: every piece face up, nothing about backs ----
"$program" --export flat.pdf --layer sheet --one-sided --diameter 80mm --page A4 wheel.vol 2>/dev/null
pdfinfo flat.pdf | grep -q '^Pages: *2$' || fail "one-sided sheet pages: $(pdfinfo flat.pdf | grep Pages)"
pdftotext flat.pdf - | grep -q 'long edge' && fail "a one-sided sheet speaks of two-sided printing"
pdftotext -f 2 -l 2 flat.pdf - | tr -s ' \n' ' ' | grep -q 'pivot holes and row 1 marks together' \
  || fail "the one-sided sheet does not say how its text disc's sides go together"
pdftoppm -r 20 -gray flat.pdf flat
for page in 1 2; do
  [ "$(convert flat-$page.pgm -format '%[fx:minima]' info:)" = 1 ] && fail "one-sided page $page is blank"
done

# --- each back disc alone, and the sheet, as SVG ----------------------------------
"$program" --export back.svg --layer back --diameter 80mm wheel.vol 2>/dev/null
"$program" --export text-back.svg --layer text-back --diameter 80mm wheel.vol 2>/dev/null
"$program" --export duplex.svg --layer sheet --diameter 80mm wheel.vol 2>/dev/null
for svg in back.svg text-back.svg duplex.svg; do
  xmllint --noout "$svg" || fail "$svg is not well-formed"
  rsvg-convert "$svg" -o "${svg%.svg}.png" || fail "rsvg-convert cannot draw $svg"
done
grep -q 'width="80mm" height="80mm"' back.svg || fail "back disc size"
grep -q 'width="96mm" height="96mm"' text-back.svg || fail "back of the text disc size (with its ring)"
# The back disc's windows are cut: its rim, the pivot and two windows.
[ "$(grep -c 'stroke="#FF0000"' back.svg)" -ge 1 ] || fail "no cut lines on the back disc"

echo "double-sided sheet ok"
