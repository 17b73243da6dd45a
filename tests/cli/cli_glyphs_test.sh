#!/bin/sh
# rotalux-cli glyphs: writes a PNG contact sheet; bad arguments exit 2, a
# file that cannot be written exits 1.
cli="$1"
fail() { echo "FAIL: $*"; exit 1; }
dir=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$dir"' EXIT

"$cli" glyphs --png "$dir/sheet.png" || fail "glyphs exited $?"
[ "$(od -An -tx1 -N8 "$dir/sheet.png" | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"

for args in "" "--png" "--pdf $dir/x" "--png $dir/a $dir/b"; do
  # shellcheck disable=SC2086
  "$cli" glyphs $args >/dev/null 2>&1
  [ $? -eq 2 ] || fail "glyphs $args did not exit 2"
done
"$cli" glyphs --png "$dir/missing/sheet.png" >/dev/null 2>&1
[ $? -eq 1 ] || fail "an unwritable file did not exit 1"
echo OK
