#!/usr/bin/env bash
# Makes the README's demonstration with rotalux-cli: a Chinese-mode table whose
# line 1 is a Cyrillic greeting set in DejaVu Sans Bold and whose line 2 is the
# project's logo (docs/logo.svg), and one preview frame of each line.
# Usage: tools/demo/make_demo.sh [BUILD_DIR]   (build/ unless given)
set -euo pipefail
cd "$(dirname "$0")/../.."
cli="${1:-build}/rotalux-cli"
table=$(mktemp --suffix=.led)
trap 'rm -f "$table"' EXIT

"$cli" new -o "$table" --mode cn \
  --font-text "1=Привет, мир!" --font "DejaVu Sans:bold" \
  --picture 2=docs/logo.svg
# With every effect at its first item, line 1 stands whole from tick 100 to
# 160 and line 2 from tick 430 to 510.
"$cli" preview "$table" -o docs/demo-greeting.png --size 320 --tick 130
"$cli" preview "$table" -o docs/demo-logo.png --size 320 --tick 470
