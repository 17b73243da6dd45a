#!/usr/bin/python3
"""The files of the package rotalux-service as they are in the tree: the unit
passes systemd-analyze verify and rates 2.0 or lower in systemd-analyze
security (skipped where systemd-analyze is missing), runs as the user and
group its sysusers file makes, the udev rule opens the fan that the desktop's
rule matches to that group, and the settings' example is all comments, each
setting an option of rotaluxd(8).

  service_files_test.py SOURCE_DIR ROTALUXD
"""

import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE, ROTALUXD = Path(sys.argv[1]), sys.argv[2]
PACKAGING = SOURCE / "packaging"
SERVICE = PACKAGING / "service"
UNIT = "rotaluxd.service"
INSTALLED_DAEMON = "/usr/sbin/rotaluxd"
# The highest exposure systemd-analyze security may rate the unit; the
# package's check rates the installed unit against it too
# (installed_service_check.sh).
MOST_EXPOSURE = 2.0


def unit_settings(text):
    """The unit's settings: name -> the values of every line that sets it."""
    settings = {}
    for line in text.splitlines():
        if re.match(r"^\w+=", line):
            name, value = line.split("=", 1)
            settings.setdefault(name, []).append(value)
    return settings


def exposure(analyze_output):
    """The figure of "Overall exposure level for X.service: 1.6 OK"."""
    match = re.search(r"Overall exposure level for \S+: (\d+\.\d+)", analyze_output)
    if match is None:
        raise AssertionError("no exposure level in:\n" + analyze_output)
    return float(match.group(1))


def rule_match(rule_file):
    """The match keys of the rule's one rule line, without its assignments."""
    lines = [line for line in rule_file.read_text().splitlines()
             if line.strip() and not line.startswith("#")]
    if len(lines) != 1:
        raise AssertionError(f"{rule_file} holds {len(lines)} rules, not one")
    keys = [key.strip() for key in lines[0].split(",")]
    return [key for key in keys if "==" in key], [key for key in keys if "==" not in key]


@unittest.skipIf(shutil.which("systemd-analyze") is None, "systemd-analyze is missing")
class UnitAnalysis(unittest.TestCase):
    def setUp(self):
        # The unit as installed, but starting the rotaluxd of this build.
        self.folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)
        text = (SERVICE / UNIT).read_text()
        self.assertIn("ExecStart=" + INSTALLED_DAEMON + "\n", text)
        (self.folder / UNIT).write_text(text.replace(INSTALLED_DAEMON, ROTALUXD))

    def analyze(self, *arguments):
        return subprocess.run(["systemd-analyze", *arguments, str(self.folder / UNIT)],
                              capture_output=True, text=True, timeout=60)

    def test_the_unit_verifies(self):
        # The manual page is checked where it is built (man_pages); here it is not installed.
        done = self.analyze("verify", "--man=no")
        self.assertEqual((done.returncode, done.stderr), (0, ""))

    def test_the_unit_is_hardened(self):
        done = self.analyze("security", "--offline=true", "--no-pager")
        self.assertEqual(done.returncode, 0, done.stderr)
        figure = exposure(done.stdout)
        print(f"systemd-analyze security: {figure}", file=sys.stderr)
        self.assertLessEqual(figure, MOST_EXPOSURE, done.stdout)


class ServiceFiles(unittest.TestCase):
    def test_the_unit_runs_as_the_user_the_package_makes(self):
        settings = unit_settings((SERVICE / UNIT).read_text())
        # "u NAME ID GECOS HOME": its group is made with the same name.
        fields = [line.split() for line in (SERVICE / "rotalux.sysusers").read_text().splitlines()
                  if line.strip() and not line.startswith("#")]
        self.assertEqual([(f[0], f[1]) for f in fields], [("u", "rotalux")])
        self.assertEqual(settings["User"], ["rotalux"])
        self.assertEqual(settings["Group"], ["rotalux"])
        # The user's home is the state folder systemd makes for the unit.
        self.assertEqual(fields[0][-1], "/var/lib/" + settings["StateDirectory"][0])
        self.assertEqual(settings["StateDirectoryMode"], ["0700"])

    def test_the_unit_reaches_hidraw_nodes_only(self):
        settings = unit_settings((SERVICE / UNIT).read_text())
        self.assertEqual(settings["DevicePolicy"], ["closed"])
        self.assertEqual(settings["DeviceAllow"], ["char-hidraw rw"])
        # The udev monitor, which tells of fans plugged in, needs netlink.
        families = settings["RestrictAddressFamilies"][0].split()
        self.assertIn("AF_NETLINK", families)

    def test_the_services_rule_opens_the_desktops_fan_to_its_group(self):
        desktop_match, desktop_sets = rule_match(PACKAGING / "70-rotalux-fan.rules")
        service_match, service_sets = rule_match(SERVICE / "71-rotalux-service.rules")
        self.assertEqual(service_match, desktop_match)
        self.assertEqual(desktop_sets, ['TAG+="uaccess"'])
        self.assertEqual(sorted(service_sets), ['GROUP="rotalux"', 'MODE="0660"'])

    def test_the_settings_example_is_comments_naming_the_daemons_options(self):
        lines = (SERVICE / "rotaluxd.conf").read_text().splitlines()
        self.assertEqual([line for line in lines if line.strip() and not line.startswith("#")], [])
        # "#listen 192.168.1.20:8466", "#insecure-plain-http": a setting left out.
        settings = {match.group(1) for line in lines
                    if (match := re.match(r"#([a-z][a-z-]*)(?: \S+)?$", line))}
        self.assertIn("listen", settings)
        page = (PACKAGING / "man" / "rotaluxd.8.scd").read_text()
        options = page.split("\n# OPTIONS\n", 1)[1].split("\n# ", 1)[0]
        for setting in sorted(settings):
            with self.subTest(setting=setting):
                self.assertTrue(f"*--{setting}*" in options,
                                f"{setting} is not among the OPTIONS of rotaluxd(8)")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
