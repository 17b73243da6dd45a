#!/usr/bin/env python3
"""The language buttons' pictures in data/ are what tools/language_pictures draws now."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL, DATA = sys.argv[1], Path(sys.argv[2])


class LanguagePictures(unittest.TestCase):
    def test_committed_pictures_are_drawn_again_byte_for_byte(self):
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([TOOL, folder], check=True, capture_output=True)
            for name in ("language-cn.png", "language-en.png"):
                with self.subTest(name):
                    self.assertEqual((Path(folder) / name).read_bytes(), (DATA / name).read_bytes(),
                                     f"rerun: build/rotalux-language-pictures data")

    def test_an_unwritable_folder_fails(self):
        run = subprocess.run([TOOL, "/proc/no-such-folder"], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("cannot write", run.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
