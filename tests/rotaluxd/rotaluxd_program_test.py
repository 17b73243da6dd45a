#!/usr/bin/env python3
"""rotaluxd run as a service manager runs it: its start line, its state
folder, a log line for each request, SIGTERM ending it with status 0, and
its answers to bad arguments, to an address another program holds and to a
state folder another rotaluxd serves.

Usage: rotaluxd_program_test.py ROTALUXD
"""

import http.client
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
REQUEST_LIMIT = 20


class ProgramTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.env = dict(os.environ, HOME=self.folder.name)
        self.env.pop("STATE_DIRECTORY", None)
        # An empty config file of the test's own, so that a system's is not read.
        self.config = os.path.join(self.folder.name, "rotaluxd.conf")
        with open(self.config, "w", encoding="utf-8"):
            pass

    def run_once(self, *args):
        """rotaluxd with these arguments run to its end: the finished process."""
        return subprocess.run([ROTALUXD, *args, "--config", self.config], env=self.env,
                              capture_output=True, timeout=END_LIMIT)

    def start(self, *args):
        process = subprocess.Popen([ROTALUXD, *args, "--config", self.config], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        self.addCleanup(process.stderr.close)
        return process

    def test_starts_says_where_its_state_is_logs_each_request_and_ends_on_sigterm(self):
        state = os.path.join(self.folder.name, "a", "state")
        process = self.start("--listen", "127.0.0.1:0", "--state-dir", state,
                             "--simulated-fan", "fan-1,silent-after=3")
        line = read_line(process.stderr, START_LIMIT)
        self.assertRegex(line, rf"^rotaluxd: listening on http://127\.0\.0\.1:[1-9][0-9]*; "
                               rf"state in {re.escape(state)}\n$")
        self.assertEqual(stat.S_IMODE(os.stat(state).st_mode), 0o700)
        port = int(re.search(r":(\d+);", line).group(1))
        # The health check is open; the API without a token is not.
        for target, status in [("/healthz", 200), ("/api/v1/fans?x=1", 401)]:
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=REQUEST_LIMIT)
            self.addCleanup(connection.close)
            connection.request("GET", target)
            response = connection.getresponse()
            response.read()
            self.assertEqual(response.status, status, target)
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(END_LIMIT), 0)
        # Nothing but a line a request, without its query, once it is answered.
        self.assertRegex(process.stderr.read().decode(),
                         r"^rotaluxd: GET /healthz 200 \d+ ms token=- client=127\.0\.0\.1\n"
                         r"rotaluxd: GET /api/v1/fans 401 \d+ ms token=- client=127\.0\.0\.1\n$")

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

    def test_names_both_loopbacks_with_their_ports_and_a_taken_address_or_state_ends_it_with_1(
            self):
        state = os.path.join(self.folder.name, "state")
        first = self.start("--listen", "127.0.0.1:0", "--listen", "[::1]:0", "--state-dir", state,
                           "--simulated-fan", "a")
        line = read_line(first.stderr, START_LIMIT)
        match = re.fullmatch(r"rotaluxd: listening on http://127\.0\.0\.1:(\d+) and "
                             r"http://\[::1\]:(\d+); state in (.*)\n", line or "")
        self.assertIsNotNone(match, line)
        self.assertEqual(match.group(3), state)
        taken = f"127.0.0.1:{match.group(1)}"
        other_state = os.path.join(self.folder.name, "other")
        second = self.run_once("--listen", taken, "--state-dir", other_state,
                               "--simulated-fan", "b")
        self.assertEqual(second.returncode, 1)
        self.assertRegex(second.stderr.decode(), rf"^rotaluxd: cannot listen on {taken}: [^\n]+\n$")
        # One state folder, one service, whatever address the second asks for.
        third = self.run_once("--listen", "127.0.0.1:0", "--state-dir", state,
                              "--simulated-fan", "b")
        self.assertEqual((third.returncode, third.stderr.decode()),
                         (1, f"rotaluxd: another rotaluxd serves {state} (process {first.pid})\n"))
        first.send_signal(signal.SIGTERM)
        self.assertEqual(first.wait(END_LIMIT), 0)

    def test_a_start_that_cannot_listen_leaves_no_certificate_of_its_own(self):
        # An address of the documentation's range that this machine does not
        # have: the bind fails, nothing is sent.
        state = os.path.join(self.folder.name, "state")
        failed = self.run_once("--listen", "198.51.100.7:8466", "--state-dir", state)
        self.assertEqual(failed.returncode, 1)
        self.assertRegex(failed.stderr.decode(),
                         r"^rotaluxd: cannot listen on 198\.51\.100\.7:8466: [^\n]+\n$")
        self.assertEqual(os.listdir(state), ["rotaluxd.pid"])

    def test_faults_before_the_start_are_one_line_each_and_change_nothing(self):
        blocker = os.path.join(self.folder.name, "file")
        with open(blocker, "w") as out:
            out.write("x")
        cases = [
            # An address without its port, refused before anything is bound.
            (["--listen", "127.0.0.1"], 2,
             "rotaluxd: --listen '127.0.0.1': not ADDR:PORT, such as 127.0.0.1:8466 or "
             "[::1]:8466\n"),
            (["--tls-cert", blocker], 2,
             "rotaluxd: --tls-cert needs --tls-key, the certificate's key\n"),
            (["--simulated-fan", "A"], 2,
             "rotaluxd: --simulated-fan 'A': a name is 1 to 32 of a-z, 0-9 and '-'\n"),
            (["extra"], 2, "rotaluxd: unexpected argument 'extra' (see rotaluxd --help)\n"),
            (["--state-dir", blocker + "/state"], 1, f"rotaluxd: {blocker}: not a folder\n"),
            (["--state-dir", self.folder.name, "--simulated-fan", "a", "--simulated-fan-record",
              blocker], 1, f"rotaluxd: --simulated-fan-record {blocker}: not a folder\n"),
        ]
        for args, status, error in cases:
            with self.subTest(args=args):
                run = self.run_once(*args)
                self.assertEqual((run.returncode, run.stdout, run.stderr.decode()),
                                 (status, b"", error))
        self.assertEqual(sorted(os.listdir(self.folder.name)), ["file", "rotaluxd.conf"])

    def test_help_and_version_go_to_stdout_with_status_0(self):
        for args, start in [(["--help"], "Usage: rotaluxd "), (["--version"], "rotaluxd ")]:
            with self.subTest(args=args):
                run = self.run_once(*args)
                self.assertEqual((run.returncode, run.stderr), (0, b""))
                self.assertTrue(run.stdout.decode().startswith(start), run.stdout)


if __name__ == "__main__":
    ROTALUXD = sys.argv.pop(1)
    unittest.main()
