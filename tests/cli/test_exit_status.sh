#!/usr/bin/env bash
# Every batch command answers with the same exit statuses: 0 done, 1 the
# check found problems or nothing could be written, 2 a usage mistake (an
# unknown option, a missing or bad value, a document that cannot be read).
# The table below pins them case by case, and --help must say the same.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

# crowded.vol: a cell too large for its window, and windows that fit on no
# 180 mm wheel; fits.vol: one short word a row in a roomy window.
python3 "$here/makevol.py" "$work/crowded.vol"
python3 - "$here" "$work/fits.vol" <<'PY'
import os, sys
sys.path.insert(0, os.path.join(sys.argv[1], "..", "e2e"))
from volfile import write_vol
write_vol(sys.argv[2], ["Word"], [(0.3, -0.1, 0.5, 0.2, 0.0, 0)], [["Yes"], ["No"]], fonts=[("DejaVu Sans", 10.0)])
PY
cd "$work"
head -c 40 crowded.vol > damaged.vol
cp fits.vol self.svg

failures=0
# STATUS STDOUT ARGUMENTS: STDOUT is where standard output goes ("-" a file).
while read -r expected stdout args; do
  [ -z "$expected" ] || [ "${expected:0:1}" = "#" ] && continue
  [ "$stdout" = "-" ] && stdout=out.txt
  status=0
  # shellcheck disable=SC2086
  "$program" $args >"$stdout" 2>err.txt || status=$?
  if [ "$status" != "$expected" ]; then
    echo "FAIL: '$args' exited $status, not $expected: $(cat err.txt)" >&2
    failures=$((failures + 1))
  elif [ "$status" != 0 ] && [ "$stdout" != /dev/full ] && [ ! -s err.txt ] && [ ! -s out.txt ]; then
    echo "FAIL: '$args' exited $status without a word" >&2
    failures=$((failures + 1))
  fi
done <<'TABLE'
# --export
0 - --export ok.svg fits.vol
1 - --export strict.svg --strict crowded.vol
1 - --export no-such-folder/out.svg fits.vol
2 - --export out.svg --frobnicate fits.vol
2 - --export out.svg
2 - --export
2 - --export out.svg --layer back fits.vol
2 - --export out.svg --diameter wide fits.vol
2 - --export out.svg --layer text --layer front fits.vol
2 - --export out.svg damaged.vol
2 - --export out.svg missing.vol
2 - --export self.svg self.svg
# --check
0 - --check fits.vol
1 - --check crowded.vol
1 /dev/full --check fits.vol
2 - --check fits.vol --frobnicate
2 - --check
2 - --check fits.vol --diameter
2 - --check fits.vol --diameter wide
2 - --check fits.vol --layer text
2 - --check damaged.vol
2 - --check missing.vol
# --arrange
0 - --arrange crowded.vol --output arranged.vol --diameter 600mm
1 - --arrange crowded.vol --output small.vol
1 - --arrange crowded.vol --output no-such-folder/new.vol --diameter 600mm
2 - --arrange crowded.vol --output new.vol --frobnicate
2 - --arrange crowded.vol
2 - --arrange crowded.vol --output new.vol --spoke sideways
2 - --arrange damaged.vol --output new.vol
2 - --arrange missing.vol --output new.vol
# no command, help and version
2 - --frobnicate
2 - --strict fits.vol
0 - --help
0 - --version
1 /dev/full --help
TABLE
[ "$failures" = 0 ] || fail "$failures of the cases above"

# What a refused command leaves: nothing.
for file in strict.svg out.svg no-such-folder small.vol new.vol; do
  [ ! -e "$file" ] || fail "$file was written by a command that failed"
done
[ -s ok.svg ] && [ -s arranged.vol ] || fail "the commands that succeeded wrote nothing"

# --help gives the same table.
"$program" --help >help.txt
grep -qx '  0  done' help.txt &&
  grep -qx '  1  the check found problems, or nothing could be written' help.txt &&
  grep -qx '  2  a usage mistake: an unknown option, a missing or bad value, or a document that cannot be read' help.txt ||
  fail "--help does not give the exit statuses: $(cat help.txt)"
echo "exit statuses: ok"
