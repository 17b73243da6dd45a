#!/usr/bin/env python3
"""tests/vm/json-paths.awk, the VM's JSON reader, under busybox awk as in the VM,
against Python's json module: the same texts valid, the same values at the same
paths.

Usage: json_paths_test.py SOURCE_DIR
"""
import json
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

READER = Path(sys.argv.pop(1)) / "tests" / "vm" / "json-paths.awk"

VALID = [
    # What `rotalux-cli list --json` prints for two fans, one of them not ready.
    '[\n  {"node": "/dev/hidraw0", "port": "1-1.2", "serial": "SN-1-1.2", "ready": true},\n'
    '  {"node": "/dev/hidraw1", "port": null, "serial": null, "ready": false,'
    ' "reason": "Permission denied", "fix": "echo \'TAG+=\\"uaccess\\"\' \u2014 see \\u00e9"}\n]\n',
    "[]",
    "{}",
    ' [ [], {}, [[1]], {"a": {"b": [true, false, null]}} ] ',
    "true",
    '"a \\" \\\\ \\/ \\b \\f \\n \\r \\t \\u0041"',
    "[0, -0, 12, -3.25, 1e5, 2E-3, 4.5e+1]",
]

INVALID = [
    "",
    "   ",
    "[",
    "]",
    "[1,]",
    "[1 2]",
    "[1}",
    '{"a": 1]',
    '{"a" 1}',
    '{"a": 1,}',
    "{a: 1}",
    "[01]",
    "[1.]",
    "[.5]",
    "[+1]",
    "[tru]",
    "[True]",
    "nul",
    '["open]',
    '["\\x"]',
    '["\\u12"]',
    '["tab\there"]',
    '["line\nbreak"]',
    "[1] 2",
    "[1][2]",
]


def flatten(value, path=""):
    """The paths and values json-paths.awk prints, as Python's values."""
    if isinstance(value, list) and value:
        for i, item in enumerate(value):
            yield from flatten(item, f"{path}[{i}]")
    elif isinstance(value, dict) and value:
        for key, item in value.items():
            yield from flatten(item, f"{path}.{key}")
    else:
        yield path, value


def read(text):
    busybox = shutil.which("busybox")
    if not busybox:
        raise AssertionError("busybox is missing; scripts/install-deps installs it")
    return subprocess.run([busybox, "awk", "-f", str(READER)], input=text.encode(),
                          capture_output=True, timeout=20)


class JsonPaths(unittest.TestCase):
    def test_valid_texts_give_each_value_at_its_path(self):
        for text in VALID:
            with self.subTest(text=text):
                result = read(text)
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                lines = result.stdout.decode().splitlines()
                printed = [line.split("=", 1) for line in lines]
                self.assertEqual([(path, json.loads(value)) for path, value in printed],
                                 list(flatten(json.loads(text))))

    def test_invalid_texts_fail(self):
        for text in INVALID:
            with self.subTest(text=text):
                with self.assertRaises(ValueError):
                    json.loads(text)
                result = read(text)
                self.assertEqual(result.returncode, 1)
                self.assertIn(b"not JSON", result.stderr)


if __name__ == "__main__":
    unittest.main()
