#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it
# (.clang-format at the root), and names each place.
# Usage: check_format.sh SOURCE_DIR
set -euo pipefail
cd "$1"
find src cli tests tools -name '*.h' -o -name '*.cpp' | sort |
  xargs clang-format --dry-run --Werror
