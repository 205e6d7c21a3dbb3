#!/usr/bin/env bash
# The command-line fit check: with no display at all it lists each cell whose
# text does not fit its window (row, column heading, why) and exits 1; with a
# wheel large enough it says every cell fits and exits 0; an unreadable file
# or a bad diameter exits 2 with a message.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

file="$work/week.vol"
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$here/../e2e" python3 - "$file" <<'PY' || fail "could not write the test file"
import sys
from volfile import write_vol
write_vol(sys.argv[1], ["Day", "Note"],
          [(-0.8, -0.05, 0.4, 0.1, 0.0, 0), (0.4, -0.05, 0.4, 0.1, 0.0, 0)],
          [["Mon", "rest"], ["Tue", "Tuesday Wednesday Thursday Friday"], ["Wed", ""]])
PY

out="$work/out.txt"
QT_QPA_PLATFORM=xcb "$program" --check "$file" >"$out" 2>"$work/err.txt"
status=$?
[ "$status" -eq 1 ] || fail "exit status $status for a file with a cell too long, expected 1 ($(cat "$work/err.txt"))"
grep -q '^Row 2, column "Note": only 1 of its [0-9]* lines fit$' "$out" || fail "the long cell is not listed: $(cat "$out")"
[ "$(grep -c '^Row ' "$out")" -eq 1 ] || fail "cells that fit are listed too: $(cat "$out")"
grep -q '^1 cell does not fit at a diameter of 180mm\.$' "$out" || fail "no summary: $(cat "$out")"

"$program" --check "$file" --diameter 40cm >"$out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "exit status $status at 40cm, expected 0: $(cat "$out")"
grep -q '^Every cell fits its window at a diameter of 40cm\.$' "$out" || fail "no all-fit line: $(cat "$out")"

"$program" --check "$file" --diameter wide >"$out" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "exit status $status for a bad diameter, expected 2"
grep -q 'wide' "$out" || fail "the bad diameter is not named: $(cat "$out")"

"$program" --check "$work/missing.vol" >"$out" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "exit status $status for a missing file, expected 2"

