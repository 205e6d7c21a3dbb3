#!/usr/bin/env bash
# Under a file size limit (ulimit -f) a save that outgrows it is a failed
# write like any other: the program keeps running and says so, and the file
# on disk stays as it was.
source "$(dirname "$0")/lib.sh"
program=$(realpath "${1:?path to orbiscribe}")

# A document of one 20,000-byte cell, larger than the limit below allows.
big="$E2E_TMP/big.vol"
e2e_python - "$big" <<'PY' || fail "could not write the test document"
import struct, sys
cell = b"w" * 20000
data = struct.pack(">ih", 1238, 1)
data += bytes([5]) + b"First" + struct.pack(">5f", -0.8, 0.0, 0.4, 0.1, 0.0) + bytes([0])
data += struct.pack(">hhh", 1, 1, len(cell)) + cell
data += bytes([0]) + struct.pack(">hh", 1, 0) + bytes([0]) + struct.pack(">f", 0.0)
open(sys.argv[1], "wb").write(data)
PY
cp "$big" "$E2E_TMP/before.vol"

start_xvfb
E2E_APP_LOG="$E2E_TMP/app.log"
mkdir -p "$E2E_TMP/config" "$E2E_TMP/runtime" "$E2E_TMP/data"
chmod 700 "$E2E_TMP/runtime"
(
  cd "$E2E_TMP" && ulimit -f 8 &&
    QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$E2E_TMP/config" XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
      XDG_DATA_HOME="$E2E_TMP/data" exec "$program" "$big"
) >"$E2E_APP_LOG" 2>&1 &
APP_PID=$!
e2e_track "$APP_PID"

window=$(wait_for_window "big.vol") || fail "the document did not open"
focus_window "$window"
xdotool key ctrl+s
message=$(wait_for_window "Orbiscribe" 15) || fail "no message about the failed save (program running: $(app_running && echo yes || echo no))"
app_running || fail "the program ended during the save"
cmp -s "$big" "$E2E_TMP/before.vol" || fail "the document on disk changed"
[ "$(find "$E2E_TMP" -maxdepth 1 -name 'big.vol*' | wc -l)" -eq 1 ] || fail "a temporary file was left beside the document"

# The message is read and dismissed; the window is still there.
focus_window "$message"
xdotool key Return
wait_window_gone "$message" || fail "the message did not close"
window_visible "$window" || fail "the document window is gone"
app_running || fail "the program ended after the message"
pass "a save past the file size limit is reported and changes nothing"
