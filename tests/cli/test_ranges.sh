#!/usr/bin/env bash
# Pages, picture sizes and text sizes outside their ranges are refused where
# they are read, with a message that gives the range, and nothing is written.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

python3 "$here/makevol.py" "$work/wheel.vol"
cd "$work"

# refused EXPECTED-TEXT ARGS...: a non-zero status, the text on standard error, no output file.
refused() {
  local expected=$1
  shift
  local status=0
  "$program" "$@" 2> err.txt > /dev/null || status=$?
  [ "$status" -ne 0 ] || fail "$* was accepted"
  grep -qF -- "$expected" err.txt || fail "$*: the message '$(cat err.txt)' does not say '$expected'"
  [ ! -e out.png ] || fail "$* wrote out.png"
}

refused "takes sides from 50 to 2000 mm" --export out.png --layer sheet --page 10x10000mm wheel.vol
refused "takes sides from 50 to 2000 mm" --export out.png --layer sheet --page 0.0001x10000mm wheel.vol
refused "takes sides from 50 to 2000 mm" --export out.png --page 2001x300mm wheel.vol
# A page in range whose sheet would still be a picture too tall to make.
refused "at most 8192 pixels on a side" --export out.png --layer sheet --size 8192 --diameter 40mm --page 200x2000mm wheel.vol
refused "from 32 to 8192" --export out.png --size 100000 wheel.vol

# The largest page and a long one at a small size are made, at the size they say.
"$program" --export out.png --layer sheet --size 200 --page 2000x2000mm wheel.vol
[ "$(identify -format '%wx%h' out.png)" = "200x200" ] || fail "the 2000 mm sheet is $(identify -format '%wx%h' out.png)"
rm out.png
"$program" --export out.png --layer sheet --size 100 --diameter 40mm --page 200x2000mm wheel.vol
[ "$(identify -format '%wx%h' out.png)" = "100x1000" ] || fail "the long sheet is $(identify -format '%wx%h' out.png)"
rm out.png

# A text size of 1e10 points read from a file does not pass the check.
python3 - "$here" big.vol <<'PY'
import os, sys
sys.path.insert(0, os.path.join(sys.argv[1], "..", "e2e"))
from volfile import write_vol
write_vol(sys.argv[2], ["Word"], [(0.25, 0.05, 0.55, 0.18, 0.0, 0)], [["Alpha"]], fonts=[("DejaVu Sans", 1e10)])
PY
status=0
"$program" --check big.vol > out.txt 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "--check of 1e10-point text gave status $status: $(cat out.txt)"
grep -q 'outside 1 to 1000 points' out.txt || fail "the check does not give the range: $(cat out.txt)"
echo "ranges: ok"
