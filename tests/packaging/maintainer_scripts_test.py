#!/usr/bin/env python3
"""The package's postinst and postrm against a udevadm that records its calls.

Usage: maintainer_scripts_test.py PACKAGING_DEBIAN_DIR

The scripts must reload udev's rules (and apply them to hidraw nodes already
there) only where udev runs, and never fail the install because of udev.
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = sys.argv.pop(1) if len(sys.argv) > 1 else None

PING = "control --ping"
RELOAD = "control --reload-rules"
TRIGGER = "trigger --subsystem-match=hidraw --action=change"


def run(script, argument, udevadm):
    """Runs the script with PATH holding only a udevadm that answers as
    `udevadm` says: None (absent), "stopped" (ping fails), "running", or
    "broken" (ping answers, everything else fails)."""
    with tempfile.TemporaryDirectory() as bin_dir:
        log = os.path.join(bin_dir, "calls")
        open(log, "w").close()
        if udevadm is not None:
            fake = os.path.join(bin_dir, "udevadm")
            with open(fake, "w") as f:
                f.write(
                    "#!/bin/sh\n"
                    f'echo "$*" >> "{log}"\n'
                    f'case "{udevadm} $*" in\n'
                    '  "running "*) exit 0 ;;\n'
                    '  "broken control --ping") exit 0 ;;\n'
                    "  *) exit 1 ;;\n"
                    "esac\n"
                )
            os.chmod(fake, 0o755)
        result = subprocess.run(
            ["/bin/sh", os.path.join(SCRIPTS, script), argument],
            env={"PATH": bin_dir},
            capture_output=True,
            text=True,
            timeout=30,
        )
        with open(log) as f:
            return result.returncode, f.read().splitlines()


class MaintainerScripts(unittest.TestCase):
    def test_cases(self):
        cases = [
            # script, argument, udevadm, calls expected
            ("postinst", "configure", "running", [PING, RELOAD, TRIGGER]),
            ("postinst", "configure", "stopped", [PING]),
            ("postinst", "configure", None, []),
            ("postinst", "configure", "broken", [PING, RELOAD, TRIGGER]),
            ("postinst", "abort-upgrade", "running", []),
            ("postrm", "remove", "running", [PING, RELOAD]),
            ("postrm", "remove", "stopped", [PING]),
            ("postrm", "remove", "broken", [PING, RELOAD]),
            ("postrm", "upgrade", "running", []),
        ]
        for script, argument, udevadm, calls in cases:
            with self.subTest(script=script, argument=argument, udevadm=udevadm):
                status, made = run(script, argument, udevadm)
                self.assertEqual(status, 0)
                self.assertEqual(made, calls)


if __name__ == "__main__":
    unittest.main()
