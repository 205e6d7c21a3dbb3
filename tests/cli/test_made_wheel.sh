#!/usr/bin/env bash
# A made wheel that can be cut out, put together and turned, read as a person
# and a cutter would: every page of every format (pdfinfo, pdftoppm, Inkscape,
# rsvg-convert), the grip and its cut lines, discs too large for the page
# refused, and cells that do not fit reported.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"
export HOME="$work"   # Inkscape keeps its own settings there
cd "$work"

# A 30-row moon wheel: one window reaches the rim where row 1 meets it.
python3 - "$here" <<'PY'
import sys
sys.path.insert(0, sys.argv[1] + "/../e2e")
from volfile import write_vol
boxes = [(0.55, -0.04, 0.43, 0.08, 0.0, 0), (-0.75, 0.15, 0.4, 0.12, 0.3, 0)]
rows = [["Day %d" % (r + 1), "Phase %d of the moon" % (r + 1)] for r in range(30)]
write_vol("moon.vol", ["Day", "Phase"], boxes, rows, fonts=[("DejaVu Sans", 9.0), ("DejaVu Sans", 9.0)])
PY

# pHYs of a PNG as dots per metre, "x y", or "none".
phys() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = 8
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    if kind == b"pHYs":
        x, y, unit = struct.unpack(">IIB", data[at + 8:at + 17])
        print(x, y) if unit == 1 else print("none")
        sys.exit(0)
    at += 12 + length
print("none")
PY
}
# Fraction of a picture's pixels that are ink.
ink() { convert "$1" -colorspace gray -threshold 60% -format '%[fx:1-mean]' info:; }
nonblank() { python3 -c "import sys; sys.exit(0 if float('$(ink "$1")') > 0.0005 else 1)"; }

# --- every page of a sheet ------------------------------------------------------
# 150 mm with its ring does not fit twice across A4: two pages.
"$program" --export s.png --layer sheet --diameter 150mm --page A4 --size 420 moon.vol 2>/dev/null
[ -e s-1.png ] && [ -e s-2.png ] && [ ! -e s.png ] && [ ! -e s-3.png ] || fail "sheet PNG pages: $(ls)"
[ "$(convert s-2.png -format '%wx%h' info:)" = "420x594" ] || fail "second page size"
[ "$(phys s-1.png)" = "2000 2000" ] || fail "sheet PNG resolution: $(phys s-1.png)"
nonblank s-1.png && nonblank s-2.png || fail "a sheet PNG page is blank"
cmp -s s-1.png s-2.png && fail "both PNG pages are the same"
# Two small discs share one page, which keeps the plain name.
"$program" --export small.png --layer sheet --diameter 80mm --size 420 moon.vol 2>/dev/null
[ -e small.png ] && [ ! -e small-1.png ] || fail "one-page sheet PNG name"
# A disc's picture is 2048 pixels unless asked, as in the dialog, and prints at true size.
"$program" --export front.png --diameter 150mm moon.vol 2>/dev/null
[ "$(convert front.png -format '%wx%h' info:)" = "2048x2048" ] || fail "default PNG size"
[ "$(phys front.png)" = "13653 13653" ] || fail "disc PNG resolution: $(phys front.png)"

"$program" --export s.pdf --layer sheet --diameter 150mm moon.vol 2>/dev/null
pdfinfo s.pdf | grep -q '^Pages: *2$' || fail "sheet PDF pages"
pdftoppm -r 20 -png s.pdf page
nonblank page-1.png && nonblank page-2.png || fail "a PDF page is blank"

# The SVG's pages as Inkscape 1.2 shows them: exported, one PDF page each.
"$program" --export s.svg --layer sheet --diameter 150mm moon.vol 2>/dev/null
xmllint --noout s.svg
rsvg-convert s.svg -o rsvg.png && nonblank rsvg.png || fail "rsvg-convert draws no first page"
inkscape s.svg --export-type=pdf --export-filename=inkscape.pdf >/dev/null 2>&1 || fail "Inkscape cannot read the SVG"
pdfinfo inkscape.pdf | grep -q '^Pages: *2$' || fail "Inkscape sees $(pdfinfo inkscape.pdf | grep Pages)"
[ "$(pdfinfo -f 1 -l 2 inkscape.pdf | grep -c 'size: *595.2[0-9]* x 841.8[0-9]* pts')" = 2 ] \
  || fail "Inkscape pages are not A4: $(pdfinfo -f 1 -l 2 inkscape.pdf | grep size)"
pdftoppm -r 20 -png inkscape.pdf ink
nonblank ink-1.png && nonblank ink-2.png || fail "an Inkscape page is blank"
inkscape s.svg --query-all 2>/dev/null | grep -q '^cut,' || fail "Inkscape finds no Cut layer"

# --- the grip ---------------------------------------------------------------------
# A ring: the text disc is 16 mm wider than the front disc; notches or none: the same.
"$program" --export ring.svg --layer text --diameter 150mm moon.vol 2>/dev/null
grep -q 'width="166mm" height="166mm"' ring.svg || fail "ring text disc size"
"$program" --export notched.svg --layer text --grip notches --diameter 150mm moon.vol 2>/dev/null
grep -q 'width="150mm" height="150mm"' notched.svg || fail "notched text disc size"
# The notched front disc's rim is no longer one circle: the notches' arcs cut
# into it, so its path has many more segments than the four curves of a circle.
"$program" --export notched-front.svg --grip notches --diameter 150mm moon.vol 2>/dev/null
"$program" --export plain-front.svg --grip none --diameter 150mm moon.vol 2>/dev/null
curves() { grep 'stroke="#FF0000"' "$1" | head -1 | grep -o '[CL]' | wc -l; }
[ "$(curves notched-front.svg)" -gt "$(curves plain-front.svg)" ] || fail "no notches in the front rim"
# Cut lines for scissors on request, a laser's hairline by default for SVG.
"$program" --export scissors.svg --cut-lines scissors --diameter 150mm moon.vol 2>/dev/null
grep -q 'stroke="#404040" stroke-width="0.3"' scissors.svg && ! grep -q '#FF0000' scissors.svg || fail "scissors SVG"

# --- too large for the page: refused before anything is written -----------------
for out in big.pdf big.png big.svg; do
  set +e
  "$program" --export "$out" --layer sheet --diameter 250mm --page A4 moon.vol 2>err.txt >/dev/null
  status=$?
  set -e
  [ "$status" -ne 0 ] || fail "$out: a 250 mm disc on A4 was made"
  [ "$(wc -l < err.txt)" = 1 ] || fail "$out: $(cat err.txt)"
  grep -q 'the largest that fits is 184mm' err.txt || fail "$out: $(cat err.txt)"
  ls big* >/dev/null 2>&1 && fail "$out: something was written"
done

# --- cells that do not fit: counted on standard error, or refused with --strict ---
set +e
"$program" --check moon.vol --diameter 60mm > check.txt
"$program" --export small.pdf --diameter 60mm moon.vol 2>err.txt
status=$?
set -e
misfits=$(grep 'not fit at a diameter' check.txt | grep -o '^[0-9]*')
[ -n "$misfits" ] && [ "$misfits" -gt 0 ] || fail "the fixture fits at 60 mm: $(cat check.txt)"
[ "$status" = 0 ] && [ -s small.pdf ] || fail "an export with misfits was not written"
grep -q "^orbiscribe: $misfits cells do not fit their windows at 60mm (see orbiscribe --check moon.vol)$" err.txt \
  || fail "misfit note: $(cat err.txt)"
set +e
"$program" --export strict.pdf --diameter 60mm --strict moon.vol 2>err.txt
status=$?
set -e
[ "$status" = 1 ] && [ ! -e strict.pdf ] || fail "--strict wrote or succeeded ($status)"
[ "$(wc -l < err.txt)" = 1 ] || fail "--strict: $(cat err.txt)"
# Where everything fits, nothing is said.
# (--check also fails on this fixture's windows covering each other; only the text counts here.)
"$program" --check moon.vol --diameter 280mm > check.txt || true
grep -q '^Every cell fits its window at a diameter of 280mm.$' check.txt || fail "the fixture does not fit at 280 mm"
"$program" --export quiet.pdf --diameter 280mm --page A3 --layer front --strict moon.vol 2>err.txt
[ -s quiet.pdf ] && [ ! -s err.txt ] || fail "a wheel that fits: $(cat err.txt)"

echo "made wheel ok"
