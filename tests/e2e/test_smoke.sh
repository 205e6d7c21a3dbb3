#!/usr/bin/env bash
# The built editor starts in a real window and quits when asked.
source "$(dirname "$0")/lib.sh"
program=${1:?path to orbiscribe}

start_xvfb
start_app "$program"
window=$(wait_for_window "Untitled Volvelle") || fail "no window titled Untitled Volvelle"
focus_window "$window"
xdotool key ctrl+q

wait_until 10 app_exited || fail "the editor did not quit"
wait "$APP_PID"
status=$?
[ "$status" -eq 0 ] || fail "the editor quit with status $status"
pass "the editor started and quit"
