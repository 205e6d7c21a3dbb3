#!/usr/bin/env bash
# `cmake --install` puts the program, the desktop entry, the icon and the
# document type where a desktop finds them.
set -euo pipefail
build=${1:?build directory}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/orbiscribe share/applications/orbiscribe.desktop share/mime/packages/orbiscribe.xml \
         share/icons/hicolor/256x256/apps/orbiscribe.png share/icons/hicolor/scalable/apps/orbiscribe.svg; do
  [ -e "$prefix/$f" ] || { echo "FAIL: $f was not installed" >&2; exit 1; }
done
[ -x "$prefix/bin/orbiscribe" ] || { echo "FAIL: the program is not executable" >&2; exit 1; }

desktop="$prefix/share/applications/orbiscribe.desktop"
grep -qx 'Exec=orbiscribe %F' "$desktop" || { echo "FAIL: Exec line" >&2; exit 1; }
grep -q '^MimeType=.*application/x-orbiscribe-volvelle;' "$desktop" || { echo "FAIL: MimeType line" >&2; exit 1; }
grep -q 'glob pattern="\*.vol"' "$prefix/share/mime/packages/orbiscribe.xml" || { echo "FAIL: .vol glob" >&2; exit 1; }
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$desktop"
fi
echo "install layout ok"
