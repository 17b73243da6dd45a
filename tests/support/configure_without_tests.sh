#!/usr/bin/env bash
# Configures the tree with BUILD_TESTING=OFF while GoogleTest, Google
# Benchmark, Qt Test and Python are made unfindable: the programs must not need
# them. Configuring is enough, as only find_package could ask for them.
# Usage: configure_without_tests.sh SOURCE_DIR
set -euo pipefail
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cmake -S "$1" -B "$tree" -G Ninja -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON --no-warn-unused-cli >/dev/null
