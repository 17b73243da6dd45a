#!/usr/bin/env python3
"""The web page's keys in web/js/keys.js are what tools/page_keys writes now
from the window's keyboards."""

import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL, COMMITTED = sys.argv[1], Path(sys.argv[2])
KEY = re.compile(r'    \{ char: "((?:[^"\\]|\\.)+)", en: "((?:[^"\\]|\\.)+)", zh: "((?:[^"\\]|\\.)+)" \},')


def keys_of(module, keyboard):
    """(char, en, zh) of each key of one keyboard, as the module's literals hold them."""
    block = re.search(rf"^  {keyboard}: \[\n(.*?)^  \],$", module, re.S | re.M).group(1)
    return [KEY.fullmatch(line).groups() for line in block.splitlines()]


class PageKeys(unittest.TestCase):
    def test_the_committed_module_is_what_the_generator_writes_now(self):
        run = subprocess.run([TOOL], capture_output=True, timeout=30)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout, COMMITTED.read_bytes(),
                         "rerun: build/rotalux-page-keys web/js/keys.js")

    def test_each_keyboard_starts_with_its_pictograms_and_names_every_key_once(self):
        module = COMMITTED.read_text(encoding="ascii")
        # The window's keyboards: ten English pictograms from U+00A1, fourteen
        # Chinese ones from U+00B0, then the 95 printable ASCII characters.
        for keyboard, first, pictograms in (("en", 0xA1, 10), ("cn", 0xB0, 14)):
            with self.subTest(keyboard):
                keys = keys_of(module, keyboard)
                self.assertEqual(len(keys), pictograms + 95)
                self.assertEqual(keys[0][0], f"\\u{first:04X}")
                self.assertEqual(keys[pictograms][0], " ")
                self.assertEqual(keys[-1][0], "~")
                for language in (1, 2):
                    names = [key[language] for key in keys]
                    self.assertEqual(len(set(names)), len(names))

    def test_an_unwritable_path_fails_saying_so(self):
        run = subprocess.run([TOOL, "/proc/no-such-folder/keys.js"], capture_output=True, text=True,
                             timeout=30)
        self.assertEqual(run.returncode, 1)
        self.assertIn("cannot write", run.stderr)

    def test_a_file_written_is_the_module_printed(self):
        with tempfile.TemporaryDirectory() as folder:
            written = Path(folder) / "keys.js"
            subprocess.run([TOOL, str(written)], check=True, timeout=30)
            printed = subprocess.run([TOOL], check=True, capture_output=True, timeout=30).stdout
            self.assertEqual(written.read_bytes(), printed)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
