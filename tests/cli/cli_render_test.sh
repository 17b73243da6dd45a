#!/bin/sh
# rotalux-cli render: one line of 156 words each followed by a comma, the
# text cut as the entry rules would leave it, and exit status 2 for bad arguments.
cli="$1"
fail() { echo "FAIL: $*"; exit 1; }

words() { printf '%s' "$1" | tr ',' '\n' | grep -c '^[0-9][0-9]*$'; }

out=$("$cli" render --mode en AB) || fail "en AB exited $?"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "more than one line"
[ "$(words "$out")" -eq 156 ] || fail "not 156 words: $out"
case "$out" in *,) ;; *) fail "last word without comma" ;; esac
[ "$("$cli" render --mode en "" | tr -d '0,')" = "" ] || fail "empty text is not blank"

# 26 letters fill the line; a 27th is cut off by the entry rules.
a26=ABCDEFGHIJKLMNOPQRSTUVWXYZ
[ "$("$cli" render --mode en "$a26")" = "$("$cli" render --mode en "${a26}Q")" ] || fail "en cut"
h12=中中中中中中中中中中中中
[ "$("$cli" render --mode cn "$h12")" = "$("$cli" render --mode cn "${h12}文")" ] || fail "cn cut"
[ "$("$cli" render --mode cn 中)" != "$("$cli" render --mode en 中)" ] || fail "modes alike"

for args in "--mode" "--mode xx A" "--mode en" "--mode en A B" "A" "--mode en $(printf '\377')"; do
  # shellcheck disable=SC2086
  "$cli" render $args >/dev/null 2>&1
  [ $? -eq 2 ] || fail "render $args did not exit 2"
done
echo OK
