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
# No warnings or hints either (one main category).
report=$(desktop-file-validate "$desktop" 2>&1) || { echo "FAIL: desktop entry: $report" >&2; exit 1; }
[ -z "$report" ] || { echo "FAIL: desktop entry: $report" >&2; exit 1; }

# The caches are refreshed under the prefix given at install time, not the
# one the build was configured with.
[ -s "$prefix/share/mime/globs2" ] || { echo "FAIL: MIME cache not refreshed under $prefix" >&2; exit 1; }
grep -q 'application/x-orbiscribe-volvelle:\*\.vol' "$prefix/share/mime/globs2" \
  || { echo "FAIL: .vol is not registered under $prefix" >&2; exit 1; }
grep -q 'application/x-orbiscribe-volvelle=orbiscribe.desktop' "$prefix/share/applications/mimeinfo.cache" \
  || { echo "FAIL: desktop database not refreshed under $prefix" >&2; exit 1; }
echo "install layout ok"
