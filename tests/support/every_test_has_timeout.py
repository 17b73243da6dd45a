#!/usr/bin/python3
"""Fails when a CTest test in the build tree has no TIMEOUT: a test without one
would let a hang stall the whole run instead of failing it.

  every_test_has_timeout.py CTEST BUILD_DIR
"""

import json
import subprocess
import sys


def main():
    ctest, build_dir = sys.argv[1], sys.argv[2]
    out = subprocess.run([ctest, "--test-dir", build_dir, "--show-only=json-v1"],
                         check=True, capture_output=True, text=True).stdout
    tests = json.loads(out)["tests"]
    missing = []
    for test in tests:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        if not props.get("TIMEOUT"):
            missing.append(test["name"])
    if missing:
        print(f"{len(missing)} of {len(tests)} tests have no TIMEOUT:", file=sys.stderr)
        for name in missing:
            print("  " + name, file=sys.stderr)
        return 1
    print(f"all {len(tests)} tests have a TIMEOUT")
    return 0


if __name__ == "__main__":
    sys.exit(main())
