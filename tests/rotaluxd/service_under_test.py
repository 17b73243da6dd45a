"""rotaluxd started for a test on a state folder of its own, with a config
file of its own (so that a system's /etc/rotalux/rotaluxd.conf is not read),
its commands run on the same folder, and requests made to it with a token.
Every wait is bounded."""

import http.client
import os
import re
import signal
import ssl
import subprocess
import tempfile

from program_output import read_line

START_LIMIT = 10
REQUEST_LIMIT = 10
END_LIMIT = 10
TOKEN = re.compile(r"rtx_[A-Za-z0-9_-]{43}")
# The line per request: method, path, status, milliseconds, token name, client.
REQUEST_LOG = re.compile(r"rotaluxd: \S+ \S+ \d{3} \d+ ms token=\S+ client=\S+\n")


class Service:
    def __init__(self, rotaluxd, folder):
        self.rotaluxd = rotaluxd
        self.state = os.path.join(folder, "state")
        self.config = os.path.join(folder, "rotaluxd.conf")
        with open(self.config, "w", encoding="utf-8"):
            pass
        self.process = None
        self.port = None
        self.host = "127.0.0.1"
        self.tls = None
        self.fingerprint = None

    def command(self, *args):
        """A command on the state folder: the finished process, output as text."""
        return subprocess.run(
            [self.rotaluxd, *args, "--state-dir", self.state, "--config", self.config],
            capture_output=True, text=True, timeout=END_LIMIT)

    def token(self, scope, name=None):
        """A new token of `scope`, as `rotaluxd token create` prints it."""
        name = name or f"{scope}-test"
        made = self.command("token", "create", "--name", name, "--scope", scope)
        assert made.returncode == 0, made.stderr
        assert TOKEN.fullmatch(made.stdout.rstrip("\n")), made.stdout
        return made.stdout.rstrip("\n")

    def start(self, *options, listen="127.0.0.1:0", cafile=None):
        """rotaluxd with these options; its port. With TLS it checks the start
        line's scheme and reads the fingerprint line after it."""
        self.host = listen.rsplit(":", 1)[0].strip("[]")
        args = [self.rotaluxd, "--listen", listen, "--state-dir", self.state,
                "--config", self.config, *options]
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        line = read_line(self.process.stderr, START_LIMIT)
        match = re.fullmatch(r"rotaluxd: listening on (https?)://[^ ]+:(\d+); state in .*\n",
                             line or "")
        assert match, line
        self.port = int(match.group(2))
        if match.group(1) == "https":
            line = read_line(self.process.stderr, START_LIMIT)
            found = re.fullmatch(r"rotaluxd: TLS certificate (.+), SHA-256 fingerprint "
                                 r"((?:[0-9A-F]{2}:){31}[0-9A-F]{2})\n", line or "")
            assert found, line
            self.fingerprint = found.group(2)
            self.tls = ssl.create_default_context(cafile=cafile or found.group(1).split(" (")[0])
            self.tls.check_hostname = False
        return self.port

    def stop(self):
        """SIGTERM ends it with 0; what it said after starting, as lines."""
        self.process.send_signal(signal.SIGTERM)
        status = self.process.wait(END_LIMIT)
        rest = self.process.stderr.read().decode()
        self.process.stderr.close()
        self.process = None
        assert status == 0, (status, rest)
        return rest.splitlines(keepends=True)

    def kill(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait(END_LIMIT)
        if self.process is not None:
            self.process.stderr.close()
            self.process = None

    def connection(self):
        if self.tls:
            return http.client.HTTPSConnection(self.host, self.port, timeout=REQUEST_LIMIT,
                                               context=self.tls)
        return http.client.HTTPConnection(self.host, self.port, timeout=REQUEST_LIMIT)

    def call(self, method, target, body=None, headers=None, token=None):
        """(status, headers, body) of one request on a connection of its own."""
        headers = dict(headers or {})
        if token:
            headers["Authorization"] = f"Bearer {token}"
        connection = self.connection()
        try:
            connection.request(method, target, body=body, headers=headers)
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()


def temporary_service(test, rotaluxd):
    """A Service on a fresh folder, ended with the test."""
    folder = tempfile.TemporaryDirectory()
    test.addCleanup(folder.cleanup)
    service = Service(rotaluxd, folder.name)
    test.addCleanup(service.kill)
    return service
