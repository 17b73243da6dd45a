# Sourced by the scripts that run the unit tests (scripts/test, flake-check,
# sanitizer-tests): the CTest label filter that selects them. It leaves out
# the VM test (label vm) and the package check (label package), which build,
# boot or install for minutes and run alone after the unit tests, in the
# normal build only.
# shellcheck shell=bash disable=SC2034 # used by the scripts that source it
unit_tests=(-LE '^(vm|package)$')
