#!/usr/bin/env bash
# The command-line arrangement, run with no display: it writes a new file
# whose check passes, says what would fit when nothing does (writing
# nothing), and never writes over the document it read unless told to twice.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

python3 "$here/makevol.py" "$work/wheel.vol"
cd "$work"
cp wheel.vol original.vol

# A 30-point line of 24 characters needs more than a 180 mm wheel.
status=0
"$program" --arrange wheel.vol --output small.vol >out.txt 2>err.txt || status=$?
[ "$status" = 1 ] || fail "--arrange of a crowded wheel exited $status"
grep -q '^The windows do not fit on a wheel 180mm across\. They fit at a diameter of [0-9]*mm' err.txt ||
  fail "no explanation of what would fit: $(cat err.txt)"
[ ! -e small.vol ] || fail "a wheel that does not fit was written"
needed=$(sed -n 's/.*They fit at a diameter of \([0-9]*mm\).*/\1/p' err.txt)

for spoke in one spread; do
  "$program" --arrange wheel.vol --output "$spoke.vol" --spoke "$spoke" >out.txt 2>err.txt && fail "$spoke fitted at 180mm"
  needed=$(sed -n 's/.*They fit at a diameter of \([0-9]*mm\).*/\1/p' err.txt)
  [ -n "$needed" ] || fail "no diameter named for --spoke $spoke: $(cat err.txt)"
  "$program" --arrange wheel.vol --output "$spoke.vol" --spoke "$spoke" --diameter "$needed" >out.txt 2>err.txt ||
    fail "--arrange --spoke $spoke at $needed failed: $(cat err.txt)"
  grep -q "^Every window fits at a diameter of $needed\.$" out.txt || fail "no fit line: $(cat out.txt)"
  status=0
  "$program" --check "$spoke.vol" >check.txt 2>&1 || status=$?
  [ "$status" = 0 ] || fail "--check of the $spoke-spoke wheel exited $status: $(cat check.txt)"
  grep -q "^Every cell fits its window at a diameter of $needed\.$" check.txt ||
    fail "the written wheel does not keep its diameter: $(cat check.txt)"
  grep -q "^This layout works at a diameter of [0-9]*mm or more\.$" check.txt ||
    fail "no working diameter: $(cat check.txt)"
done
cmp -s wheel.vol original.vol || fail "arranging changed the document it read"

# The document under another name is refused; the same name twice is meant.
status=0
"$program" --arrange wheel.vol --output ./wheel.vol --diameter "$needed" >out.txt 2>err.txt || status=$?
[ "$status" = 2 ] || fail "writing over the document under another name exited $status"
grep -q 'give the same path twice' err.txt || fail "no reason given: $(cat err.txt)"
cmp -s wheel.vol original.vol || fail "the refused arrangement changed the document"
"$program" --arrange wheel.vol --output wheel.vol --spoke spread --diameter "$needed" >out.txt 2>err.txt ||
  fail "the same path given twice was refused: $(cat err.txt)"
cmp -s wheel.vol original.vol && fail "the same path given twice left the document as it was"

# The check of the crowded original names a working diameter of its own.
status=0
"$program" --check original.vol --diameter 400mm >check.txt 2>&1 || status=$?
grep -q '^This layout \(works at a diameter of [0-9]*mm or more\|works at no diameter: .*\)\.$' check.txt ||
  fail "--check ends without a working diameter: $(cat check.txt)"

status=0
"$program" --arrange wheel.vol --output x.vol --spoke sideways >out.txt 2>err.txt || status=$?
[ "$status" = 2 ] || fail "an unknown arrangement exited $status"
status=0
"$program" --arrange wheel.vol >out.txt 2>err.txt || status=$?
[ "$status" = 2 ] && grep -q '^usage: orbiscribe --arrange' err.txt || fail "no usage without --output"
echo "PASS: --arrange writes checked wheels and refuses what it must"
