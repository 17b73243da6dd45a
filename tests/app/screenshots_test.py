#!/usr/bin/env python3
"""rotalux-screenshots, which scripts/screenshots runs for the README's pictures.

Usage: screenshots_test.py ROTALUX_SCREENSHOTS

The pictures must be written, have the window's and the editor's sizes, come
out the same on a second run, and differ between the two languages.
"""
import hashlib
import os
import struct
import subprocess
import sys
import tempfile
import unittest

PROGRAM = sys.argv.pop(1)
SIZES = {"window-en.png": (691, 432), "window-cn.png": (691, 432), "editor.png": (622, 526)}


def take(folder):
    done = subprocess.run([PROGRAM, folder], capture_output=True, text=True, timeout=100)
    assert done.returncode == 0, done.stderr
    digests = {}
    for name in SIZES:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        digests[name] = (struct.unpack(">II", data[16:24]), hashlib.sha256(data).hexdigest())
    return digests


class Screenshots(unittest.TestCase):
    def test_pictures_have_their_sizes_repeat_and_differ_by_language(self):
        with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
            taken = take(first)
            self.assertEqual({name: size for name, (size, _) in taken.items()}, SIZES)
            self.assertNotEqual(taken["window-en.png"][1], taken["window-cn.png"][1])
            self.assertEqual(take(second), taken)

    def test_a_folder_that_cannot_be_written_fails(self):
        done = subprocess.run([PROGRAM, "/nonexistent/folder"], capture_output=True, text=True,
                              timeout=100)
        self.assertEqual(done.returncode, 1)
        self.assertIn("cannot be written", done.stderr)


if __name__ == "__main__":
    unittest.main()
