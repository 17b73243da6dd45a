#!/usr/bin/env python3
"""The paragraph check counts text lines only, and names each paragraph too long."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).with_name("check_paragraphs.py")


def lines(count, text="words"):
    return "".join(f"{text} {n}\n" for n in range(count))


class ParagraphCheckTest(unittest.TestCase):
    def check(self, guide):
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder, "guide.md")
            path.write_text(guide, encoding="utf-8")
            result = subprocess.run([sys.executable, str(CHECKER), "3", str(path)],
                                    capture_output=True, text=True)
            return result.returncode, [line.split(":")[1] for line in result.stdout.splitlines()
                                       if line]

    def test_only_text_longer_than_the_limit_fails(self):
        cases = [
            ("# Title\n" + lines(3) + "\n" + lines(3), (0, [])),
            ("# Title\n\n" + lines(4), (1, ["3"])),
            # Code, tables and list items each end a paragraph.
            (lines(2) + "```\n" + lines(9) + "```\n" + lines(2), (0, [])),
            (lines(2) + "\n" + lines(9, "    code") + "\n" + lines(3), (0, [])),
            (lines(3) + "| a | b |\n|---|---|\n" + lines(3), (0, [])),
            ("- one\n  two\n- three\n  four\n  five\n", (0, [])),
            ("- one\n  two\n  three\n  four\n", (1, ["1"])),
            # A line indented inside a paragraph is no code block.
            (lines(2) + "    indented\n" + lines(1), (1, ["1"])),
        ]
        for guide, expected in cases:
            with self.subTest(guide=guide):
                self.assertEqual(self.check(guide), expected)


if __name__ == "__main__":
    unittest.main()
