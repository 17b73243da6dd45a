#!/usr/bin/python3
"""The systemd service and timer of packaging/headless/ pass systemd-analyze
verify, and the service's `new` writes its file from the rows it gives.

  headless_units_test.py SOURCE_DIR ROTALUX_CLI
"""

import shlex
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE, CLI = Path(sys.argv[1]), sys.argv[2]
UNITS = SOURCE / "packaging" / "headless"
INSTALLED_CLI = "/usr/bin/rotalux-cli"


def exec_starts(service_text):
    return [shlex.split(line.split("=", 1)[1]) for line in service_text.splitlines()
            if line.startswith("ExecStart=")]


class HeadlessUnits(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.addCleanup(subprocess.run, ["rm", "-rf", str(self.folder)])
        # The units as installed, but with the programs of this build.
        for unit in ("rotalux-morning.service", "rotalux-morning.timer"):
            text = (UNITS / unit).read_text().replace(INSTALLED_CLI, CLI)
            (self.folder / unit).write_text(text)

    def test_units_verify(self):
        # The manual page is checked where it is built (man_pages); here it is not installed.
        done = subprocess.run(["systemd-analyze", "verify", "--man=no",
                               str(self.folder / "rotalux-morning.service"),
                               str(self.folder / "rotalux-morning.timer")],
                              capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stderr), (0, ""))

    def test_the_service_sends_the_file_its_new_writes(self):
        service = (self.folder / "rotalux-morning.service").read_text()
        new, send = exec_starts(service.replace("${STATE_DIRECTORY}", str(self.folder)))
        self.assertEqual((new[:2], send[:2]), ([CLI, "new"], [CLI, "send"]))
        written = new[new.index("-o") + 1]
        self.assertEqual(send[2], written)
        self.assertIn("--all", send)
        done = subprocess.run(new, capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertTrue(Path(written).stat().st_size > 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
