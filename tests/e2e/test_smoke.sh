#!/usr/bin/env bash
# The built editor starts in a real window and quits when asked.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

start_xvfb
"$program" >"$E2E_TMP/app.log" 2>&1 &
app=$!
E2E_PIDS+=("$app")

window=$(wait_for_window "Untitled Volvelle") || fail "no window titled Untitled Volvelle"
xdotool windowfocus --sync "$window"
xdotool key ctrl+q

for _ in $(seq 1 100); do
  if ! kill -0 "$app" 2>/dev/null; then
    wait "$app"
    echo "1 passed, 0 failed"
    exit 0
  fi
  sleep 0.1
done
fail "the editor did not quit"
