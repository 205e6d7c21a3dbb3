# Shared helpers for the real-window tests: a private Xvfb, the editor started
# in it, keyboard and mouse through XTEST, screenshots and pixel checks, and
# clean-up of everything however the test ends.
#
# There is no window manager: windows are focused with XSetInputFocus
# (xdotool windowfocus) and every position is in screen pixels, which equal a
# window's own pixels plus its origin.
set -u

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_TMP=$(mktemp -d)
E2E_PIDS=()
E2E_SCRIPT_PID=$$
# A whole test, however stuck, ends well within CTest's own limit.
E2E_DEADLINE_SECONDS=${E2E_DEADLINE_SECONDS:-150}

# ImageMagick's own convert, even where a wrapper of that name comes first on PATH.
if [ -x /usr/bin/convert ]; then
  E2E_CONVERT=/usr/bin/convert
else
  E2E_CONVERT=convert
fi

e2e_kill_all() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    local alive=0
    for pid in "${E2E_PIDS[@]}"; do
      kill -0 "$pid" 2>/dev/null && alive=1
    done
    [ "$alive" -eq 0 ] && return 0
    sleep 0.1
  done
  for pid in "${E2E_PIDS[@]}"; do
    kill -9 "$pid" 2>/dev/null || true
  done
}

e2e_cleanup() {
  local status=$?
  e2e_kill_all
  [ -n "${E2E_WATCHDOG:-}" ] && kill "$E2E_WATCHDOG" 2>/dev/null
  # A sanitizer report on the program's stderr fails the test even when the
  # program carried on (undefined behaviour does not always stop it).
  if [ -n "${E2E_APP_LOG:-}" ] && grep -qE 'runtime error:|ERROR: (Address|Leak)Sanitizer' "$E2E_APP_LOG" 2>/dev/null; then
    echo "FAIL: the program reported a sanitizer finding:" >&2
    grep -E -A5 'runtime error:|ERROR: (Address|Leak)Sanitizer' "$E2E_APP_LOG" | head -n 30 >&2
    status=1
  fi
  # E2E_KEEP=folder keeps the screenshots and files for a look afterwards.
  [ -n "${E2E_KEEP:-}" ] && rm -rf "$E2E_KEEP" && cp -r "$E2E_TMP" "$E2E_KEEP"
  rm -rf "$E2E_TMP"
  exit "$status"
}
trap e2e_cleanup EXIT
trap 'fail "interrupted or out of time"' INT TERM

fail() {
  echo "FAIL: $*" >&2
  # The screen as it was, for a look with E2E_KEEP.
  [ -n "${DISPLAY:-}" ] && import -window root "$E2E_TMP/failure.png" 2>/dev/null
  if [ -n "${E2E_APP_LOG:-}" ] && [ -s "$E2E_APP_LOG" ]; then
    echo "--- program output:" >&2
    tail -n 20 "$E2E_APP_LOG" >&2
  fi
  exit 1
}

# Remembers a background process so that clean-up ends it, and tells the
# watchdog about it too.
e2e_track() {
  E2E_PIDS+=("$1")
  echo "$1" >>"$E2E_TMP/pids"
}

# Outlives a test that is killed outright (no EXIT trap then) and ends its
# processes; also ends a test that runs past its deadline.
e2e_start_watchdog() {
  (
    trap - EXIT INT TERM
    waited=0
    while kill -0 "$E2E_SCRIPT_PID" 2>/dev/null; do
      sleep 1
      waited=$((waited + 1))
      if [ "$waited" -ge "$E2E_DEADLINE_SECONDS" ]; then
        echo "FAIL: the test ran longer than ${E2E_DEADLINE_SECONDS} s" >&2
        kill -TERM "$E2E_SCRIPT_PID" 2>/dev/null
        break
      fi
    done
    sleep 2
    if [ -f "$E2E_TMP/pids" ]; then
      while read -r pid; do kill -9 "$pid" 2>/dev/null; done <"$E2E_TMP/pids"
    fi
    rm -rf "$E2E_TMP"
  ) >/dev/null 2>&1 </dev/null &
  E2E_WATCHDOG=$!
}
e2e_start_watchdog

# Polls a command every 0.1 s until it succeeds; false after the given seconds.
wait_until() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  while :; do
    "$@" && return 0
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
}

# Starts Xvfb on a display number it picks itself (no race with other
# servers) and exports DISPLAY once it accepts connections. Without -noreset
# the server resets when the probing client leaves, and a program connecting
# just then is refused.
start_xvfb() {
  local fdfile="$E2E_TMP/display"
  : >"$fdfile"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset 9>"$fdfile" >"$E2E_TMP/xvfb.log" 2>&1 &
  e2e_track $!
  wait_until 20 grep -q '[0-9]' "$fdfile" || fail "Xvfb did not start: $(tail -n 3 "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$(tr -dc '0-9' <"$fdfile")"
  wait_until 10 xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}

# Starts the editor on the private display with its own settings folder (the
# file dialogs keep their history there) and data folder (recovery copies go
# there, so no test sees another's and none is left in the user's home), and
# the test's folder as its working folder; further arguments go to the
# program. Sets APP_PID.
start_app() {
  local program
  program=$(realpath "$1") && [ -x "$program" ] || fail "no program at $1"
  E2E_APP_LOG="$E2E_TMP/app.log"
  mkdir -p "$E2E_TMP/config" "$E2E_TMP/runtime" "$E2E_TMP/data"
  chmod 700 "$E2E_TMP/runtime"
  (
    cd "$E2E_TMP" &&
      QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$E2E_TMP/config" XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
        XDG_DATA_HOME="$E2E_TMP/data" exec "$program" "${@:2}"
  ) >"$E2E_APP_LOG" 2>&1 &
  APP_PID=$!
  e2e_track "$APP_PID"
}

app_running() {
  kill -0 "$APP_PID" 2>/dev/null
}

app_exited() {
  ! app_running
}

# Waits until a visible window with this exact title exists; prints its id.
wait_for_window() {
  local title=$1 seconds=${2:-30} end id
  end=$((SECONDS + seconds))
  while :; do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    [ "$SECONDS" -ge "$end" ] && return 1
    # No use waiting for a program that has gone.
    [ -n "${APP_PID:-}" ] && ! kill -0 "$APP_PID" 2>/dev/null && return 1
    sleep 0.1
  done
}

window_visible() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'
}

window_gone() {
  ! window_visible "$1"
}

# Waits until the window is unmapped or destroyed.
wait_window_gone() {
  wait_until "${2:-10}" window_gone "$1"
}

window_title() {
  xdotool getwindowname "$1" 2>/dev/null
}

title_is() {
  [ "$(window_title "$1")" = "$2" ]
}

# Sets WIN_X, WIN_Y, WIN_W, WIN_H for a window.
window_geometry() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
}

# Gives a window the keyboard focus; keys typed afterwards go to it.
focus_window() {
  timeout 10 xdotool windowfocus --sync "$1" || fail "could not focus window $1"
}

# Clicks with the left button at a point given in the window's own pixels.
click_in() {
  local id=$1 x=$2 y=$3
  window_geometry "$id"
  xdotool mousemove --sync $((WIN_X + x)) $((WIN_Y + y)) click 1
}

# Presses the left button at (x1, y1) in the window, moves to (x2, y2) in the
# given number of steps and releases there.
drag_in() {
  local id=$1 x1=$2 y1=$3 x2=$4 y2=$5 steps=${6:-10} i
  window_geometry "$id"
  xdotool mousemove --sync $((WIN_X + x1)) $((WIN_Y + y1)) mousedown 1
  for i in $(seq 1 "$steps"); do
    xdotool mousemove --sync $((WIN_X + x1 + (x2 - x1) * i / steps)) $((WIN_Y + y1 + (y2 - y1) * i / steps))
  done
  xdotool mouseup 1
}

# The editor window's layout, from its size: the menu bar takes the height
# beyond the window's own 703 pixels. Sets MENU_H, CANVAS_X, CANVAS_Y,
# TABLE_X, TABLE_Y (window pixels).
editor_layout() {
  window_geometry "$1"
  MENU_H=$((WIN_H - 703))
  CANVAS_X=13
  CANVAS_Y=$((7 + MENU_H))
  TABLE_X=13
  TABLE_Y=$((545 + MENU_H))
}

# Window pixel of a model point on the canvas of a 552 x 703 editor: the
# layer picture is 516 pixels wide, 5 pixels in from the canvas's corner.
# Sets PX, PY.
model_to_window() {
  local mx=$1 my=$2
  read -r PX PY < <(awk -v mx="$mx" -v my="$my" -v cx="$CANVAS_X" -v cy="$CANVAS_Y" \
    'BEGIN { printf "%d %d\n", cx + 5 + 258 + 258 * mx, cy + 5 + 258 - 258 * my }')
}

# Ids of the visible pop-up menus of the editor: its override-redirect
# windows (Qt does not always mark a re-made menu with a menu window type).
visible_popups() {
  local id
  for id in $(xdotool search --onlyvisible --class '^orbiscribe$' 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$id"
  done
}

popup_other_than() {
  local shown
  shown=$(visible_popups | head -n 1)
  [ -n "$shown" ] && [ "$shown" != "$1" ]
}

# Chooses a menu item with the mouse and keyboard: clicks the File title,
# moves along the menu bar with the given arrow keys (Left from File wraps to
# Help), goes down the given number of items below the first and presses
# Return. The menu titles' widths depend on the font, the first one's place
# does not.
choose_menu_item() {
  local id=$1 moves=$2 down=${3:-0} key popup
  focus_window "$id"
  editor_layout "$id"
  click_in "$id" 10 $((MENU_H / 2))
  wait_until 10 popup_other_than none || fail "the File menu did not open"
  popup=$(visible_popups | head -n 1)
  for key in $moves; do
    xdotool key "$key"
    wait_until 10 popup_other_than "$popup" || fail "the menu bar did not move on with $key"
    popup=$(visible_popups | head -n 1)
  done
  for _ in $(seq 1 "$down"); do
    xdotool key Down
  done
  xdotool key Return
  wait_window_gone "$popup" || fail "the menu did not close"
}

# Imports a data file into an editor window by keys: Ctrl+I, the path typed
# into the Open dialog, then Return in the Import Data dialog, whose default
# button is Import.
import_data() {
  local id=$1 path=$2 dialog
  focus_window "$id"
  xdotool key ctrl+i
  answer_file_dialog "Open" "$path"
  dialog=$(wait_for_window "Import Data" 20) || fail "no Import Data dialog after choosing $path"
  focus_window "$dialog"
  xdotool key Return
  wait_window_gone "$dialog" || fail "Return did not import $path"
}

# Answers the offer to arrange the windows an import may make with a key:
# Return arranges them, Escape leaves them where they are.
answer_arrange_offer() {
  local key=$1 offer
  offer=$(wait_for_window "Arrange Windows" 20) || fail "no offer to arrange the imported windows"
  focus_window "$offer"
  xdotool key "$key"
  wait_window_gone "$offer" || fail "$key did not close the offer to arrange"
}

# Answers a Qt file dialog by typing a path into its file name field.
answer_file_dialog() {
  local title=$1 path=$2 dialog
  dialog=$(wait_for_window "$title" 20) || fail "no file dialog titled $title"
  focus_window "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "$path"
  xdotool key Return
  if ! wait_window_gone "$dialog" 5; then
    # A completion list that was open takes the first Return.
    focus_window "$dialog"
    xdotool key Return
    wait_window_gone "$dialog" 10 || fail "the $title dialog did not take $path"
  fi
}

screenshot() {
  import -window "$1" "$2" 2>/dev/null
}

# Prints "R G B" (0..255) of one pixel of a picture file.
rgb_at() {
  local file=$1 x=$2 y=$3
  "$E2E_CONVERT" "$file" -format \
    "%[fx:round(255*p{$x,$y}.r)] %[fx:round(255*p{$x,$y}.g)] %[fx:round(255*p{$x,$y}.b)]\n" info: 2>/dev/null
}

# Prints the darkest grey level (0..255) in the square of the given radius
# around a pixel.
darkest_near() {
  local file=$1 x=$2 y=$3 r=$4
  "$E2E_CONVERT" "$file" -crop "$((2 * r + 1))x$((2 * r + 1))+$((x - r))+$((y - r))" +repage \
    -colorspace Gray -format '%[fx:round(255*minima)]\n' info: 2>/dev/null
}

# Colour tests on "R G B" triples; tol is the allowed difference per channel.
rgb_close() {
  # A colour that could not be read matches nothing.
  [ $# -eq 7 ] || return 1
  local r g b er eg eb tol=$7
  r=$1 g=$2 b=$3 er=$4 eg=$5 eb=$6
  [ $((r > er ? r - er : er - r)) -le "$tol" ] &&
    [ $((g > eg ? g - eg : eg - g)) -le "$tol" ] &&
    [ $((b > eb ? b - eb : eb - b)) -le "$tol" ]
}

is_white() { rgb_close $1 255 255 255 "${2:-0}"; }
is_grey() { rgb_close $1 "$2" "$2" "$2" "${3:-0}"; }
is_colour() {
  [[ $1 =~ ^[0-9]+\ [0-9]+\ [0-9]+$ ]]
}
is_dark() {
  is_colour "$1" || return 1
  local r g b
  read -r r g b <<<"$1"
  [ "$r" -lt 100 ] && [ "$g" -lt 100 ] && [ "$b" -lt 100 ]
}

# The selection colour of the box being edited: clearly none of the greys the
# layer otherwise uses (white paper, the box fill 128, the row copies 192,
# the black outlines).
is_highlight() {
  local c=$1 tol=${2:-30}
  is_colour "$c" && ! is_white "$c" "$tol" && ! is_grey "$c" 128 "$tol" && ! is_grey "$c" 192 "$tol" && ! is_dark "$c"
}

# Runs python3 with the test helpers importable.
e2e_python() {
  PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$E2E_DIR${PYTHONPATH:+:$PYTHONPATH}" python3 "$@"
}

pass() {
  echo "PASS: $*"
  echo "1 passed, 0 failed"
  exit 0
}
