#!/usr/bin/env python3
"""The service package's postinst, prerm and postrm against commands that
record their calls: systemd-sysusers, udevadm, deb-systemd-helper,
deb-systemd-invoke and systemctl.

Usage: service_maintainer_scripts_test.py PACKAGING_SERVICE_DIR

The user and group come first, as the udev rule names the group; the unit is
enabled on install unless the admin disabled it, started only where systemd
runs, restarted on upgrade, stopped before removal and masked after it; a
purge removes the service's state. udev and systemd never fail the install.
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = sys.argv.pop(1) if len(sys.argv) > 1 else None

SYSUSERS = "systemd-sysusers rotalux.conf"
PING = "udevadm control --ping"
RELOAD = "udevadm control --reload-rules"
TRIGGER = "udevadm trigger --subsystem-match=hidraw --action=change"
UNMASK = "deb-systemd-helper unmask rotaluxd.service"
WAS_ENABLED = "deb-systemd-helper --quiet was-enabled rotaluxd.service"
ENABLE = "deb-systemd-helper enable rotaluxd.service"
UPDATE = "deb-systemd-helper update-state rotaluxd.service"
MASK = "deb-systemd-helper mask rotaluxd.service"
PURGE = "deb-systemd-helper purge rotaluxd.service"
DAEMON_RELOAD = "systemctl --system daemon-reload"
START = "deb-systemd-invoke start rotaluxd.service"
RESTART = "deb-systemd-invoke restart rotaluxd.service"
STOP = "deb-systemd-invoke stop rotaluxd.service"

INSTALL = [SYSUSERS, PING, RELOAD, TRIGGER, UNMASK, WAS_ENABLED, ENABLE]


def run(script, arguments, system):
    """Runs the script with PATH holding only the recording commands.
    `system` says what runs: "udev" and "systemd" (the managers), "disabled"
    (the admin disabled the unit: was-enabled fails), "failing" (every
    command but udev's ping fails). Paths the script tests are moved into a
    folder of the test's own. Returns the status, the calls and whether the
    state folder is still there."""
    with tempfile.TemporaryDirectory() as folder:
        bin_dir = os.path.join(folder, "bin")
        os.mkdir(bin_dir)
        log = os.path.join(folder, "calls")
        open(log, "w").close()
        for command in ("systemd-sysusers", "udevadm", "deb-systemd-helper",
                        "deb-systemd-invoke", "systemctl"):
            fake = os.path.join(bin_dir, command)
            with open(fake, "w") as f:
                f.write(
                    "#!/bin/sh\n"
                    f'echo "{command} $*" >> "{log}"\n'
                    f'case "{command} $*" in\n'
                    f'  "udevadm control --ping") {"exit 0" if "udev" in system or "failing" in system else "exit 1"} ;;\n'
                    f'  "{WAS_ENABLED}") {"exit 1" if "disabled" in system else "exit 0"} ;;\n'
                    f'  *) {"exit 1" if "failing" in system else "exit 0"} ;;\n'
                    "esac\n"
                )
            os.chmod(fake, 0o755)
        # The one real command, for the purge.
        os.symlink("/bin/rm", os.path.join(bin_dir, "rm"))
        systemd_dir = os.path.join(folder, "run/systemd/system")
        if "systemd" in system:
            os.makedirs(systemd_dir)
        state = os.path.join(folder, "var/lib/rotalux")
        cache = os.path.join(folder, "var/cache/rotalux")
        os.makedirs(state)
        os.makedirs(cache)
        with open(os.path.join(SCRIPTS, script)) as f:
            text = f.read()
        for path, moved in (("/run/systemd/system", systemd_dir), ("/var/lib/rotalux", state),
                            ("/var/cache/rotalux", cache)):
            text = text.replace(path, moved)
        moved_script = os.path.join(folder, script)
        with open(moved_script, "w") as f:
            f.write(text)
        result = subprocess.run(
            ["/bin/sh", moved_script, *arguments],
            env={"PATH": bin_dir},
            capture_output=True,
            text=True,
            timeout=30,
        )
        with open(log) as f:
            return result.returncode, f.read().splitlines(), os.path.isdir(state)


class ServiceMaintainerScripts(unittest.TestCase):
    def test_cases(self):
        cases = [
            # script, arguments, what runs, calls expected, state kept
            ("postinst", ["configure"], "", [SYSUSERS, PING, UNMASK, WAS_ENABLED, ENABLE], True),
            ("postinst", ["configure"], "udev systemd", INSTALL + [DAEMON_RELOAD, START], True),
            ("postinst", ["configure", "1.0~deb12"], "udev systemd",
             INSTALL + [DAEMON_RELOAD, RESTART], True),
            ("postinst", ["configure"], "udev systemd disabled",
             [SYSUSERS, PING, RELOAD, TRIGGER, UNMASK, WAS_ENABLED, UPDATE, DAEMON_RELOAD, START],
             True),
            ("postinst", ["abort-upgrade", "1.0~deb12"], "udev systemd",
             INSTALL + [DAEMON_RELOAD, RESTART], True),
            ("postinst", ["triggered"], "udev systemd", [], True),
            ("prerm", ["remove"], "systemd", [STOP], True),
            ("prerm", ["remove"], "", [], True),
            ("prerm", ["upgrade", "1.2~deb12"], "systemd", [], True),
            ("postrm", ["remove"], "udev systemd", [DAEMON_RELOAD, PING, RELOAD, MASK], True),
            ("postrm", ["remove"], "", [PING, MASK], True),
            ("postrm", ["purge"], "", [PURGE, UNMASK], False),
            ("postrm", ["upgrade", "1.2~deb12"], "udev systemd", [], True),
        ]
        for script, arguments, system, calls, kept in cases:
            with self.subTest(script=script, arguments=arguments, system=system):
                self.assertEqual(run(script, arguments, system), (0, calls, kept))

    def test_failing_commands_other_than_the_users_do_not_fail_the_install(self):
        # Without its user the service cannot run: that failure is the install's.
        status, calls, _ = run("postinst", ["configure"], "failing")
        self.assertEqual((status, calls), (1, [SYSUSERS]))
        for script, arguments in (("prerm", ["remove"]), ("postrm", ["remove"]),
                                  ("postrm", ["purge"])):
            with self.subTest(script=script, arguments=arguments):
                self.assertEqual(run(script, arguments, "failing udev systemd")[0], 0)


if __name__ == "__main__":
    unittest.main()
