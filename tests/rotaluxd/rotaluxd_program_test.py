#!/usr/bin/env python3
"""rotaluxd run as a service manager runs it: its start line, its state
folder, SIGTERM ending it with status 0, and its answers to bad arguments
and to an address another program holds.

Usage: rotaluxd_program_test.py ROTALUXD
"""

import os
import re
import signal
import stat
import subprocess
import sys
import tempfile
import unittest

from program_output import read_line

ROTALUXD = None
# Bounds of each wait for the program, well under the test's own timeout.
START_LIMIT = 20
END_LIMIT = 20


class ProgramTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.env = dict(os.environ, HOME=self.folder.name)
        self.env.pop("STATE_DIRECTORY", None)

    def start(self, *args):
        process = subprocess.Popen([ROTALUXD, *args], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        self.addCleanup(process.stderr.close)
        return process

    def test_starts_says_where_its_state_is_and_ends_on_sigterm(self):
        state = os.path.join(self.folder.name, "a", "state")
        process = self.start("--listen", "127.0.0.1:0", "--state-dir", state,
                             "--simulated-fan", "fan-1,silent-after=3")
        line = read_line(process.stderr, START_LIMIT)
        self.assertRegex(line, rf"^rotaluxd: listening on http://127\.0\.0\.1:[1-9][0-9]*; "
                               rf"state in {re.escape(state)}\n$")
        self.assertEqual(stat.S_IMODE(os.stat(state).st_mode), 0o700)
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(END_LIMIT), 0)
        self.assertEqual(process.stderr.read(), b"")

    def test_sigint_ends_it_too_and_the_state_defaults_under_home(self):
        process = self.start("--listen", "127.0.0.1:0", "--simulated-fan", "a")
        state = os.path.join(self.folder.name, ".local", "state", "rotalux")
        self.assertTrue(read_line(process.stderr, START_LIMIT).endswith(f"; state in {state}\n"))
        process.send_signal(signal.SIGINT)
        self.assertEqual(process.wait(END_LIMIT), 0)

    def test_systemds_state_folder_comes_before_home(self):
        state = os.path.join(self.folder.name, "from-systemd")
        self.env["STATE_DIRECTORY"] = state
        process = self.start("--listen", "127.0.0.1:0", "--simulated-fan", "a")
        self.assertTrue(read_line(process.stderr, START_LIMIT).endswith(f"; state in {state}\n"))
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(END_LIMIT), 0)

    def test_names_both_loopbacks_with_their_ports_and_an_address_taken_ends_it_with_1(self):
        state = os.path.join(self.folder.name, "state")
        first = self.start("--listen", "127.0.0.1:0", "--listen", "[::1]:0", "--state-dir", state,
                           "--simulated-fan", "a")
        line = read_line(first.stderr, START_LIMIT)
        match = re.fullmatch(r"rotaluxd: listening on http://127\.0\.0\.1:(\d+) and "
                             r"http://\[::1\]:(\d+); state in (.*)\n", line or "")
        self.assertIsNotNone(match, line)
        self.assertEqual(match.group(3), state)
        taken = f"127.0.0.1:{match.group(1)}"
        second = subprocess.run([ROTALUXD, "--listen", taken, "--state-dir", state,
                                 "--simulated-fan", "b"], env=self.env, capture_output=True,
                                timeout=END_LIMIT)
        self.assertEqual(second.returncode, 1)
        self.assertRegex(second.stderr.decode(), rf"^rotaluxd: cannot listen on {taken}: [^\n]+\n$")
        first.send_signal(signal.SIGTERM)
        self.assertEqual(first.wait(END_LIMIT), 0)

    def test_faults_before_the_start_are_one_line_each_and_change_nothing(self):
        blocker = os.path.join(self.folder.name, "file")
        with open(blocker, "w") as out:
            out.write("x")
        cases = [
            # A documentation address, refused before anything is bound.
            (["--listen", "198.51.100.7:80"], 2,
             "rotaluxd: --listen '198.51.100.7:80': the service listens on loopback only "
             "(127.0.0.0/8, ::1)\n"),
            (["--simulated-fan", "A"], 2,
             "rotaluxd: --simulated-fan 'A': a name is 1 to 32 of a-z, 0-9 and '-'\n"),
            (["extra"], 2, "rotaluxd: unexpected argument 'extra' (see rotaluxd --help)\n"),
            (["--state-dir", blocker + "/state"], 1, f"rotaluxd: {blocker}: not a folder\n"),
            (["--state-dir", self.folder.name, "--simulated-fan", "a", "--simulated-fan-record",
              blocker], 1, f"rotaluxd: --simulated-fan-record {blocker}: not a folder\n"),
        ]
        for args, status, error in cases:
            with self.subTest(args=args):
                run = subprocess.run([ROTALUXD, *args], env=self.env, capture_output=True,
                                     timeout=END_LIMIT)
                self.assertEqual((run.returncode, run.stdout, run.stderr.decode()),
                                 (status, b"", error))
        self.assertEqual(sorted(os.listdir(self.folder.name)), ["file"])

    def test_help_and_version_go_to_stdout_with_status_0(self):
        for args, start in [(["--help"], "Usage: rotaluxd "), (["--version"], "rotaluxd ")]:
            with self.subTest(args=args):
                run = subprocess.run([ROTALUXD, *args], env=self.env, capture_output=True,
                                     timeout=END_LIMIT)
                self.assertEqual((run.returncode, run.stderr), (0, b""))
                self.assertTrue(run.stdout.decode().startswith(start), run.stdout)


if __name__ == "__main__":
    ROTALUXD = sys.argv.pop(1)
    unittest.main()
