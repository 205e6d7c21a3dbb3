#!/bin/bash
# The folder-order check passes on the core as it is and stops the build on an
# include that goes the wrong way or from a folder it does not know.
set -u
root=$1
check=$root/scripts/check-core-layers.cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake -DSOURCE_DIR="$root/src/core" -P "$check" || fail "the core as it is was refused"

expect_refused() { # folder file include-line expected-words
    rm -rf "$work/core" && cp -r "$root/src/core" "$work/core"
    mkdir -p "$work/core/$1"
    printf '#pragma once\n%s\n' "$3" > "$work/core/$1/$2"
    out=$(cmake -DSOURCE_DIR="$work/core" -P "$check" 2>&1) && fail "$1/$2 with '$3' was let through"
    grep -q "$4" <<< "$(tr -s " \n" "  " <<< "$out")" || fail "no '$4' in: $out"
}
expect_refused document Wrong.h '#include "core/making/MadeWheel.h"' "core/document must not include core/making"
expect_refused render Wrong.h '  #  include <core/making/CutOutlines.h>' "core/render must not include core/making"
expect_refused layout Wrong.cpp '#include "core/making/CutOutlines.h"' "core/layout must not include core/making"
expect_refused geometry Wrong.h '#include "core/document/Box.h"' "core/geometry must not include core/document"
expect_refused newfolder Thing.h '#include "core/document/Box.h"' "has no place"
echo "ok"
