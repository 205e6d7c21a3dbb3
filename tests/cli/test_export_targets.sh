#!/usr/bin/env bash
# Where the command-line export may write, what it reads, and what it says:
# the document itself under any name, outputs that are not regular files,
# unreadable documents, and picture cells that reach outside their folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"
if [ -x /usr/bin/convert ]; then convert=/usr/bin/convert; else convert=convert; fi

python3 "$here/makevol.py" "$work/wheel.vol"
cd "$work"

# One line on standard error, a non-zero status; the caller checks what is left.
expect_refusal() {
  set +e
  timeout 20 "$program" "$@" 2>err.txt >/dev/null
  local status=$?
  set -e
  [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "'$*' ended with status $status"
  [ "$(wc -l < err.txt)" = 1 ] || fail "'$*' printed $(wc -l < err.txt) lines: $(cat err.txt)"
  grep -q '^orbiscribe: ' err.txt || fail "'$*' error: $(cat err.txt)"
}

# --- the document itself, by any name ------------------------------------------
cp wheel.vol d.svg
ln -s wheel.vol alias.svg
ln wheel.vol hard.svg
cp wheel.vol kept.vol
for args in "d.svg d.svg" "./d.svg d.svg" "$work/d.svg ./d.svg" "alias.svg wheel.vol" "hard.svg wheel.vol"; do
  # shellcheck disable=SC2086
  expect_refusal --export $args
  grep -q 'is the document itself' err.txt || fail "--export $args: $(cat err.txt)"
done
cmp -s d.svg kept.vol && cmp -s wheel.vol kept.vol || fail "the document was written over"
[ -L alias.svg ] && [ "$(stat -c %i hard.svg)" = "$(stat -c %i wheel.vol)" ] || fail "the document's names changed"

# --- outputs that are not regular files ----------------------------------------
mkfifo pipe.svg
expect_refusal --export pipe.svg wheel.vol
grep -q 'could not write "pipe.svg": it is a named pipe, not a regular file' err.txt || fail "FIFO: $(cat err.txt)"
[ -p pipe.svg ] || fail "the FIFO was replaced"
# Our own null device behind a link, never the system's.
if mknod null c 1 3 2>/dev/null; then
  ln -s null device.svg
  expect_refusal --export device.svg wheel.vol
  grep -q 'it is a device, not a regular file' err.txt || fail "device: $(cat err.txt)"
  [ -L device.svg ] && [ -c null ] && [ "$(stat -c %t:%T null)" = "1:3" ] || fail "the device node was replaced"
else
  echo "no device node can be made here: skipping the device link"
fi
mkdir folder.svg
expect_refusal --export folder.svg wheel.vol
grep -q 'it is a folder, not a regular file' err.txt || fail "folder: $(cat err.txt)"

# --- why a write failed ---------------------------------------------------------
( ulimit -f 2; "$program" --export full.pdf --layer sheet wheel.vol 2>err.txt ) && fail "a write past the size limit succeeded"
grep -qx 'orbiscribe: could not write "full.pdf": File too large' err.txt || fail "size limit: $(cat err.txt)"
[ ! -e full.pdf ] || fail "a cut-short PDF was left"

# --- an unreadable document is named --------------------------------------------
head -c 40 wheel.vol > cut.vol
expect_refusal --export cut.svg cut.vol
grep -qx "orbiscribe: Invalid saved Volvelle file $work/cut.vol" err.txt || fail "damaged file: $(cat err.txt)"
set +e; "$program" --check cut.vol 2>err.txt >/dev/null; status=$?; set -e
[ "$status" = 2 ] || fail "--check of a damaged file ended with status $status"
grep -qx "Invalid saved Volvelle file $work/cut.vol" err.txt || fail "--check of a damaged file: $(cat err.txt)"

# --- picture cells read only inside the document's folder -----------------------
mkdir -p doc/icons secret
$convert -size 16x16 xc:'#0000FF' doc/icons/inside.png
$convert -size 16x16 xc:'#00FF00' secret/private.png
ln -s ../../secret/private.png doc/icons/escape.png
# One picture column, one cell a row: what may be read, then what may not.
python3 - "$here" <<'PY'
import sys
sys.path.insert(0, sys.argv[1] + "/../e2e")
from volfile import write_vol
names = ["icons/inside.png", "../secret/private.png", sys.argv[0] and __import__("os").path.abspath("secret/private.png"),
         "icons/escape.png", "icons/missing.png", "icons/inside.png"]
write_vol("doc/pictures.vol", ["Picture"], [(-0.5, -0.5, 1.0, 1.0, 0.0, 1)], [[n] for n in names])
PY
"$program" --export pictures.png --layer text --size 400 doc/pictures.vol 2>err.txt || fail "picture export: $(cat err.txt)"
cat > expected.txt <<TXT
orbiscribe: picture drawn as "?": "../secret/private.png": outside the document's folder
orbiscribe: picture drawn as "?": "$work/secret/private.png": outside the document's folder
orbiscribe: picture drawn as "?": "icons/escape.png": outside the document's folder
orbiscribe: picture drawn as "?": "icons/missing.png": no such file
TXT
diff expected.txt err.txt || fail "the unread pictures are not listed as expected"
# The picture inside is drawn; nothing of the private one reaches the export
# (green: the cut lines are red).
share() { $convert pictures.png -fuzz 25% -fill black +opaque "$1" -fill white -opaque "$1" -colorspace gray -format '%[fx:mean]' info:; }
python3 -c "import sys; sys.exit(0 if float('$(share '#0000FF')') > 0.01 else 1)" || fail "the picture inside the folder is not drawn"
python3 -c "import sys; sys.exit(0 if float('$(share '#00FF00')') == 0 else 1)" || fail "a picture outside the folder was drawn"
# The front layer draws no cells, so it has nothing to list.
"$program" --export front.png --layer front --size 200 doc/pictures.vol 2>err.txt
[ ! -s err.txt ] || fail "the front layer listed pictures: $(cat err.txt)"

echo "command-line export targets ok"
