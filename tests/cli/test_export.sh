#!/usr/bin/env bash
# The command-line export, run with no display, checked with real readers:
# rsvg-convert, xmllint, pdfinfo, pdftotext and ImageMagick.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"
if [ -x /usr/bin/convert ]; then convert=/usr/bin/convert; compare=/usr/bin/compare; else convert=convert; compare=compare; fi

python3 "$here/makevol.py" "$work/wheel.vol"
cd "$work"

# --- SVG: true size, valid XML, the cut layer ------------------------------------
"$program" --export front.svg --diameter 5in wheel.vol
"$program" --export text.svg --layer text --diameter 127mm wheel.vol
xmllint --noout front.svg text.svg
grep -q 'width="127mm" height="127mm" viewBox="0 0 127 127"' front.svg || fail "front SVG is not 127 mm"
grep -q 'inkscape:label="Cut"' front.svg && grep -q 'inkscape:label="Print"' front.svg || fail "SVG layers"
# Rim, pivot and one per window on the front; rim and pivot on the text disc.
cuts() { grep -c '<path d="M[^"]*Z" fill="none" stroke="#FF0000" stroke-width="0.025"/>' "$1" || true; }
[ "$(cuts front.svg)" = 4 ] || fail "front SVG has $(cuts front.svg) closed cut paths, not 4"
[ "$(cuts text.svg)" = 2 ] || fail "text SVG has $(cuts text.svg) closed cut paths, not 2"
[ "$(grep -c 'stroke="#FF0000"' front.svg)" = 4 ] || fail "red strokes beside the cut paths"
grep -q '>Charlie</text>' text.svg || fail "cell text is not text in the SVG"

# --- the SVG draws like the PNG of the same layer ---------------------------------
# Ink (anything not near white) of the first picture that lies more than
# three pixels from any ink of the second: anti-aliasing and hinting leave
# none, while a cell left unclipped or text missing leaves dozens to thousands.
stray_ink() {
  $convert "$1" -background white -alpha remove -alpha off -colorspace gray -threshold 85% -negate ink.png
  $convert "$2" -background white -alpha remove -alpha off -colorspace gray -threshold 85% -negate \
    -morphology Dilate Disk:3 -negate far.png
  $convert ink.png far.png -compose Multiply -composite -format '%[fx:round(mean*w*h)]' info:
}
# Both at the same diameter, each disc drawn 360 pixels across as it is cut.
# A picture on paper gets lines to cut along by hand (0.3 mm), so the SVG is
# drawn with its cut lines about as wide: 127 mm / 360.
for layer in front text; do
  "$program" --export "$layer.png" --layer "$layer" --size 360 --diameter 127mm wheel.vol
  sed 's/stroke-width="0.025"/stroke-width="0.3528"/' "$layer.svg" > "$layer-wide.svg"
  rsvg-convert -w 360 -h 360 "$layer-wide.svg" -o "$layer-svg.png"
  extra=$(stray_ink "$layer-svg.png" "$layer.png")
  missing=$(stray_ink "$layer.png" "$layer-svg.png")
  echo "$layer layer: SVG ink away from the PNG's $extra pixels, PNG ink away from the SVG's $missing"
  [ "$extra" -le 20 ] && [ "$missing" -le 20 ] || fail "the $layer SVG does not draw like its PNG"
done
# The text really is drawn: the text PNG is darker than a blank disc.
dark=$($convert text.png -colorspace gray -threshold 50% -format '%[fx:1-mean]' info:)
python3 -c "import sys; sys.exit(0 if float('$dark') > 0.001 else 1)" || fail "no text in the text PNG"

# --- PDF: the page size and the cells' text ------------------------------------
"$program" --export text.pdf --layer text --page Letter wheel.vol
pdfinfo text.pdf | grep -q 'Page size: *612 x 792 pts' || fail "PDF is not on Letter paper"
# In drawing order: row by row, each column's cells.
pdftotext -raw text.pdf - | tr -d ' \n' | grep -q 'AlphaBravoCharlieOneTwoThree' \
  || fail "pdftotext does not find the cells' text"
"$program" --export sheet.pdf --layer sheet --diameter 80mm wheel.vol
pdfinfo sheet.pdf | grep -Eq 'Page size: *595(\.[0-9]+)? x 84[12](\.[0-9]+)? pts \(A4\)' || fail "sheet PDF is not A4"
pdfinfo sheet.pdf | grep -q '^Pages: *1$' || fail "two 80 mm discs do not share one A4 sheet"
pdftotext sheet.pdf - | grep -q '50 mm' || fail "the sheet has no scale bar label"
"$program" --export big.pdf --layer sheet --diameter 180mm wheel.vol
pdfinfo big.pdf | grep -q '^Pages: *2$' || fail "two 180 mm discs are not one per page"

# A sheet SVG of two A4 pages: the SVG is the first, Inkscape pages name both.
"$program" --export sheet.svg --layer sheet --diameter 180mm wheel.vol
xmllint --noout sheet.svg
grep -q 'width="210mm" height="297mm" viewBox="0 0 210 297"' sheet.svg || fail "sheet SVG pages"
[ "$(grep -c '<inkscape:page ' sheet.svg)" = 2 ] || fail "sheet SVG does not name two pages"
[ "$(cuts sheet.svg)" = 6 ] || fail "sheet SVG has $(cuts sheet.svg) closed cut paths, not 6"

# --- JPEG is Export Volvelle's picture ---------------------------------------------
"$program" --export front.jpg --size 300 wheel.vol
[ "$($convert front.jpg -format '%wx%h %m' info:)" = "300x300 JPEG" ] || fail "JPEG size"

# --- errors: one line, non-zero status, nothing written -----------------------------
expect_error() {
  local out=$1; shift
  set +e
  "$program" "$@" 2>err.txt >/dev/null
  local status=$?
  set -e
  [ "$status" -ne 0 ] || fail "'$*' succeeded"
  [ "$(wc -l < err.txt)" = 1 ] || fail "'$*' printed $(wc -l < err.txt) lines: $(cat err.txt)"
  grep -q '^orbiscribe: ' err.txt || fail "'$*' error: $(cat err.txt)"
  [ ! -e "$out" ] || fail "'$*' wrote $out"
}
expect_error missing.svg --export missing.svg nothere.vol
expect_error w.gif --export w.gif wheel.vol
expect_error w.svg --export w.svg --diameter 12 wheel.vol
expect_error w.svg --export w.svg --layer back wheel.vol
expect_error w.png --export w.png --size 10 wheel.vol
expect_error w.pdf --export w.pdf --page A9 wheel.vol
mkfifo pipe.vol
expect_error w.svg --export w.svg pipe.vol
expect_error w.svg --frobnicate

# A full disk: the file size limit stops the write, which is reported and leaves no file.
( ulimit -f 2; "$program" --export full.pdf --layer sheet wheel.vol 2>err.txt ) && fail "a write past the size limit succeeded"
[ ! -e full.pdf ] || fail "a cut-short PDF was left"
grep -q '^orbiscribe: could not write' err.txt || fail "full disk message: $(cat err.txt)"

# --- help and version ------------------------------------------------------------
"$program" --help > help.txt
grep -q '^Usage: orbiscribe' help.txt && grep -q -- '--export OUT' help.txt || fail "--help"
"$program" --version | grep -Eq '^orbiscribe [0-9]+\.[0-9]+' || fail "--version"
[ ! -e ./--help ] || fail "--help was taken for a file"

echo "command-line export ok"
