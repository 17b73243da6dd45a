#!/usr/bin/env python3
"""The language buttons' pictures in data/ have the pixels tools/language_pictures draws now."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL, DATA = sys.argv[1], Path(sys.argv[2])
# Each word at one, two and three device pixels per point.
PICTURES = [f"language-{word}{density}.png" for word in ("cn", "en") for density in ("", "@2x", "@3x")]


def png_size(path):
    """Width and height from a PNG's header chunk."""
    header = path.read_bytes()[16:24]
    return int.from_bytes(header[:4], "big"), int.from_bytes(header[4:], "big")


class LanguagePictures(unittest.TestCase):
    def test_committed_pictures_have_the_pixels_drawn_now(self):
        run = subprocess.run([TOOL, "--compare", str(DATA)], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, f"{run.stderr}rerun: build/rotalux-language-pictures data")

    def test_a_picture_that_differs_is_named_with_its_pixels(self):
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([TOOL, folder], check=True, capture_output=True)
            run = subprocess.run([TOOL, "--compare", folder], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            # The English picture at 2x, with the Chinese one's pixels of its size.
            changed = Path(folder) / "language-en@2x.png"
            changed.write_bytes((Path(folder) / "language-cn@2x.png").read_bytes())
            (Path(folder) / "language-cn@3x.png").unlink()
            run = subprocess.run([TOOL, "--compare", folder], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertRegex(run.stderr, r"language-en@2x\.png differs in \d+ of 5520 pixels")
            self.assertIn("cannot read", run.stderr)
            self.assertIn("language-cn@3x.png", run.stderr)
            self.assertNotIn("language-en.png", run.stderr)

    def test_denser_pictures_have_the_pixels_of_their_density(self):
        for name in PICTURES:
            with self.subTest(name):
                density = int(name.split("@")[1][0]) if "@" in name else 1
                width, height = png_size(DATA / name)
                self.assertEqual((width, height), (60 * density, 23 * density))

    def test_an_unwritable_folder_fails(self):
        run = subprocess.run([TOOL, "/proc/no-such-folder"], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("cannot write", run.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
