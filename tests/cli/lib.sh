# Shared start of the command-line tests: the program under test, a private
# work folder removed on exit, no display, and the fonts the expectations
# were measured with. Sourced after the test's own `set` line.
program=${1:?path to orbiscribe}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu

fail() { echo "FAIL: $*" >&2; exit 1; }
