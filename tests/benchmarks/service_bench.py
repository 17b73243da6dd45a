"""The figures of rotaluxd, the service, each beside its floor, and the check that a
kill -9 during its writes leaves every stored table and every fan's record whole.

Each measurement starts the built rotaluxd on a free loopback port with a simulated
fan, a state folder and an empty config file of its own, and talks to it only on
127.0.0.1 with a token made there; every request and every loop is bounded in count
and in time. The service's log, a line a request, goes to a file, never a pipe the
bench would have to drain.
"""

import contextlib
import http.client
import os
import random
import re
import resource
import selectors
import signal
import socket
import statistics
import subprocess
import tempfile
import threading
import time
from pathlib import Path

FAN = "bench"
# The token every request carries: content, to send and store tables.
TOKEN_NAME = "bench"
TOKEN_SCOPE = "content"
LED_TYPE = "application/vnd.rotalux.led"
LISTENING = re.compile(r"^rotaluxd: listening on http://127\.0\.0\.1:(\d+)", re.M)
# Bounds of the waits for the program and of each request.
START_S = 10
END_S = 10
REQUEST_S = 10

# An idle service takes at most this share of one core.
IDLE_CPU_BUDGET = 0.001

# Idle connections held open at once, and how far above its idle RSS the service may
# then be.
IDLE_CONNECTIONS = 1000
IDLE_CONNECTIONS_MIB = 20
# The service's connections from one address at once; the idle connections come
# from as many addresses of 127.0.0.0/8 as they need.
CONNECTIONS_PER_ADDRESS = 64
# Descriptors the bench and the service each need beyond the connections.
SPARE_DESCRIPTORS = 64

# The kills: each lands at a moment drawn from a seeded random within the window,
# which is longer than one download of the short tables below, so that kills fall
# within the writes of both kinds of state.
KILL_SEED = 7
KILL_WINDOW_S = 0.6
STORED_NAMES = ("first", "second", "third")
KILL_TABLES = (["ONE@1,0,0"], ["TWO@0,2,0"])
# A temporary file of the state's writers starts with a dot; no table or record does.
TEMPORARY_PREFIX = "."
FAULTS_SHOWN = 10


def _ticks(pid):
    """utime + stime of a process, in clock ticks: fields 14 and 15 of its stat, counted
    after the command name, which may hold blanks and ends at the last ')'."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def _rss(pid):
    """The resident set of a process, in bytes."""
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) * 1024
    raise SystemExit(f"bench: /proc/{pid}/status has no VmRSS")


def _raise_open_file_limit(needed):
    """Raises this process's open-file limit to `needed`, which rotaluxd inherits."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft >= needed:
        return
    if hard != resource.RLIM_INFINITY and hard < needed:
        raise SystemExit(f"bench: {needed} open files needed, the hard limit is {hard}")
    resource.setrlimit(resource.RLIMIT_NOFILE, (needed, hard))


def _config(state):
    """An empty config file beside `state`, so that a system's /etc/rotalux is not read."""
    config = Path(state).parent / "rotaluxd.conf"
    config.touch()
    return config


def make_token(build, state):
    """A new token of TOKEN_SCOPE in `state`, as `rotaluxd token create` prints it; it is
    never shown."""
    made = subprocess.run(
        [str(build / "rotaluxd"), "token", "create", "--name", TOKEN_NAME, "--scope", TOKEN_SCOPE,
         "--state-dir", str(state), "--config", str(_config(state))],
        stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=END_S)
    if made.returncode != 0:
        raise SystemExit(f"bench: rotaluxd token create failed: {made.stderr.strip()}")
    return made.stdout.strip()


class Service:
    """A running rotaluxd: its process, its port, its state folder and the token its
    requests carry."""

    def __init__(self, build, state, log, token, *options):
        self.state = state
        self.token = token
        with open(log, "wb") as err:
            self.process = subprocess.Popen(
                [str(build / "rotaluxd"), "--listen", "127.0.0.1:0", "--state-dir", str(state),
                 "--config", str(_config(state)), "--simulated-fan", FAN, *options],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
        deadline = time.monotonic() + START_S
        while True:
            said = Path(log).read_text(errors="replace")
            found = LISTENING.search(said)
            if found:
                self.port = int(found.group(1))
                return
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.kill()
                raise SystemExit(f"bench: rotaluxd did not say where it listens:\n{said}")
            time.sleep(0.01)

    def url(self, path):
        return f"http://127.0.0.1:{self.port}{path}"

    def authorization(self):
        return f"Authorization: Bearer {self.token}"

    def request(self, method, path, body=None, content_type=None):
        """The status and body of one request on a connection of its own."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=REQUEST_S)
        try:
            headers = {"Authorization": f"Bearer {self.token}"}
            if content_type:
                headers["Content-Type"] = content_type
            connection.request(method, path, body=body, headers=headers)
            response = connection.getresponse()
            return response.status, response.read()
        finally:
            connection.close()

    def ok(self, method, path, body=None, content_type=None):
        status, answer = self.request(method, path, body, content_type)
        if not 200 <= status < 300:
            raise SystemExit(f"bench: {method} {path} answered {status}: {answer[:300]!r}")
        return answer

    def send(self, led):
        return self.ok("PUT", f"/api/v1/fans/{FAN}/table", led, LED_TYPE)

    def store(self, name, led):
        return self.ok("PUT", f"/api/v1/tables/{name}", led, LED_TYPE)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(END_S)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(END_S)
            except subprocess.TimeoutExpired:
                self.kill()


@contextlib.contextmanager
def running(build, *options):
    with tempfile.TemporaryDirectory() as folder:
        state = Path(folder) / "state"
        service = Service(build, state, Path(folder) / "rotaluxd.log", make_token(build, state),
                          *options)
        try:
            yield service
        finally:
            service.stop()


def led_table(build, folder, name, rows):
    path = Path(folder) / f"{name}.led"
    subprocess.run([str(build / "rotalux-cli"), "new", "-o", str(path), "--mode", "cn", *rows],
                   check=True, stdout=subprocess.DEVNULL)
    return path.read_bytes()


def send_figure(build, figure, repetitions, rows, pace):
    """Seconds from a PUT of eight lines to the simulated fan to its answer, against
    `pace`, the fan's own: one report a tick."""
    with tempfile.TemporaryDirectory() as folder:
        led = led_table(build, folder, "eight", rows)
        times = []
        with running(build) as service:
            for _ in range(repetitions):
                started = time.monotonic()
                service.send(led)
                times.append(time.monotonic() - started)
    return figure("rotaluxd: PUT of 8 lines to a simulated fan", statistics.median(times),
                  "320 reports x 5 ms", pace, "s")


def fans_list_figures(build, http_figures, repetitions, seconds):
    """GET /api/v1/fans under wrk, beside nginx serving the same bytes as a file. Both
    are sent the token, but only rotaluxd looks at it: its figure includes the token's
    check, a cost nginx's static file does not have."""
    with running(build) as service, tempfile.TemporaryDirectory() as folder:
        file = Path(folder) / "fans.json"
        file.write_bytes(service.ok("GET", "/api/v1/fans"))
        return http_figures(service.url("/api/v1/fans"), file, repetitions, seconds,
                            "rotaluxd: GET /api/v1/fans, with the token's check",
                            [service.authorization()])


def _ask(service, head, source="127.0.0.1"):
    """A connection from `source` that has sent the request of `head`, its lines with
    the token's added, and the answer's head with what of its body came with it, up
    to 64 KiB."""
    connection = socket.create_connection(("127.0.0.1", service.port), REQUEST_S, (source, 0))
    connection.sendall("".join(f"{line}\r\n" for line in [*head, service.authorization(), ""])
                       .encode())
    answer = b""
    while b"\r\n\r\n" not in answer and len(answer) < 65536:
        chunk = connection.recv(65536)
        if not chunk:
            break
        answer += chunk
    head, _, body = answer.partition(b"\r\n\r\n")
    return connection, head, body


def _open_event_stream(service):
    stream, head, _ = _ask(service, ["GET /api/v1/events HTTP/1.1", "Host: 127.0.0.1",
                                     "Accept: text/event-stream"])
    if not head.startswith(b"HTTP/1.1 200"):
        raise SystemExit(f"bench: GET /api/v1/events answered {head[:200]!r}")
    return stream


def idle_cpu_figure(build, figure, seconds):
    """The share of a core rotaluxd takes over `seconds` with one event client connected
    and reading, and nothing else asked of it."""
    with running(build) as service, contextlib.closing(_open_event_stream(service)) as stream:
        pid = service.process.pid
        stream.setblocking(False)
        with selectors.DefaultSelector() as waiting:
            waiting.register(stream, selectors.EVENT_READ)
            before = _ticks(pid)
            deadline = time.monotonic() + seconds
            while (left := deadline - time.monotonic()) > 0:
                if waiting.select(left):
                    with contextlib.suppress(BlockingIOError):
                        if not stream.recv(65536):
                            raise SystemExit("bench: rotaluxd closed the event stream while idle")
            used = _ticks(pid) - before
    share = used / os.sysconf("SC_CLK_TCK") / seconds
    return figure(f"rotaluxd idle, one event client, {seconds} s (share of a core)", share,
                  "the budget, 0.1 % of a core", IDLE_CPU_BUDGET, "core")


def _hold_idle_connection(service, source):
    """A connection from `source` that has had one answer and is kept open, idle."""
    held, head, body = _ask(service, ["GET /api/v1/fans HTTP/1.1", "Host: 127.0.0.1"], source)
    length = re.search(rb"\r\ncontent-length:\s*(\d+)", head, re.I)
    if not head.startswith(b"HTTP/1.1 200") or not length:
        held.close()
        raise SystemExit(f"bench: a held connection was answered {head[:200]!r}")
    while len(body) < int(length.group(1)):
        chunk = held.recv(65536)
        if not chunk:
            break
        body += chunk
    return held


def connections_rss_figure(build, figure):
    """rotaluxd's RSS with IDLE_CONNECTIONS idle connections against its idle RSS."""
    _raise_open_file_limit(IDLE_CONNECTIONS + SPARE_DESCRIPTORS)
    with running(build, "--max-connections", str(IDLE_CONNECTIONS + 1)) as service:
        pid = service.process.pid
        service.ok("GET", "/api/v1/fans")
        idle = _rss(pid)
        held = []
        try:
            for index in range(IDLE_CONNECTIONS):
                source = f"127.0.1.{1 + index // CONNECTIONS_PER_ADDRESS}"
                held.append(_hold_idle_connection(service, source))
            loaded = _rss(pid)
        finally:
            for connection in held:
                connection.close()
    return figure(f"rotaluxd RSS, {IDLE_CONNECTIONS} idle connections "
                  f"(at most {IDLE_CONNECTIONS_MIB} MiB above)", loaded,
                  "rotaluxd's idle RSS", idle, "B")


class _Writer(threading.Thread):
    """Writes to a running service until it is told to stop or the service is gone."""

    def __init__(self, service, write):
        super().__init__(daemon=True)
        self.service, self.write = service, write
        self.stopping = threading.Event()
        self.answers = 0
        self.wrong = None

    def run(self):
        count = 0
        while not self.stopping.is_set():
            try:
                status, body = self.write(self.service, count)
            except (OSError, http.client.HTTPException):
                return
            if not 200 <= status < 300:
                self.wrong = f"answered {status}: {body[:300]!r}"
                return
            self.answers += 1
            count += 1


def _held_record(data):
    """(digest, table) of a fan's whole record, or None for one that is not whole."""
    lines = data.split(b"\n", 4)
    if len(lines) != 5:
        return None
    head, digest, at, blank, table = lines
    whole = (head == b"rotalux-held/1" and re.fullmatch(rb"digest [0-9a-f]{64}", digest)
             and re.fullmatch(rb"at .+", at) and blank == b"")
    return (digest, table) if whole else None


def _state_faults(state, stored, held):
    """What is not whole in the state folder, as (torn, left): each stored table that is
    neither of the two written and fan's record that is not one of theirs, and each
    temporary file left."""
    torn, left = [], []
    for path in sorted(p for p in Path(state).rglob("*") if p.is_file()):
        shown = path.relative_to(state)
        if path.name.startswith(TEMPORARY_PREFIX):
            left.append(f"{shown}: a temporary file left behind")
        elif path.suffix == ".led" and path.read_bytes() not in stored:
            torn.append(f"{shown}: neither of the two tables written "
                        f"({path.stat().st_size} bytes)")
        elif path.suffix == ".held" and _held_record(path.read_bytes()) not in held:
            torn.append(f"{shown}: not a whole record of either table sent "
                        f"({path.stat().st_size} bytes)")
    return torn, left


def _one_file(state, name):
    """The bytes of the one file called `name` in the state folder."""
    found = [p for p in Path(state).rglob(name) if p.is_file()]
    if len(found) != 1:
        raise SystemExit(f"bench: {len(found)} files called {name} in rotaluxd's state")
    return found[0].read_bytes()


def _temporaries(state):
    return {p for p in Path(state).rglob(TEMPORARY_PREFIX + "*") if p.is_file()}


def kill_check(build, kills):
    """Kills rotaluxd with SIGKILL `kills` times while it writes stored tables and a fan's
    record, restarting it on the same state each time; after each start every stored
    table and record must be whole and no temporary file left."""
    rng = random.Random(KILL_SEED)
    with tempfile.TemporaryDirectory() as folder:
        tables = [led_table(build, folder, f"kill{i}", rows) for i, rows in enumerate(KILL_TABLES)]
        state, log = Path(folder) / "state", Path(folder) / "rotaluxd.log"
        token = make_token(build, state)

        # What the service writes for each of the two tables, as they stand once written.
        service = Service(build, state, log, token)
        stored, held = [], []
        try:
            for table in tables:
                service.store(STORED_NAMES[0], table)
                service.send(table)
                stored.append(_one_file(state, STORED_NAMES[0] + ".led"))
                held.append(_held_record(_one_file(state, FAN + ".held")))
        finally:
            service.stop()
        if len(set(stored)) != 2 or len(set(held)) != 2 or None in held:
            raise SystemExit("bench: the two tables were not stored and held apart")

        # Each fault is counted once, after the kill it first showed after: a file left
        # torn stays so until something writes it again.
        faults = {"torn": {}, "left": {}}
        temporaries, cut_short, answers = set(), 0, 0
        for kill in range(kills + 1):
            service = Service(build, state, log, token)
            for kind, found in zip(("torn", "left"), _state_faults(state, stored, held)):
                for fault in found:
                    faults[kind].setdefault(fault, f"after kill {kill}: {fault}")
            if kill == kills:
                service.stop()
                break
            writers = [
                _Writer(service, lambda s, n: s.request(
                    "PUT", f"/api/v1/tables/{STORED_NAMES[n % len(STORED_NAMES)]}",
                    tables[n % 2], LED_TYPE)),
                _Writer(service, lambda s, n: s.request(
                    "PUT", f"/api/v1/fans/{FAN}/table", tables[n % 2], LED_TYPE)),
            ]
            for writer in writers:
                writer.start()
            time.sleep(rng.uniform(0, KILL_WINDOW_S))
            service.kill()
            for writer in writers:
                writer.stopping.set()
                writer.join(REQUEST_S)
                if writer.is_alive() or writer.wrong:
                    raise SystemExit(f"bench: a writer before kill {kill + 1} "
                                     f"{writer.wrong or 'did not end'}")
                answers += writer.answers
            # A kill that left a new temporary file cut a write short.
            before = temporaries
            temporaries = _temporaries(state)
            cut_short += bool(temporaries - before)
    shown = list(faults["torn"].values()) + list(faults["left"].values())
    return {"check": f"kill -9 during state writes, {kills} kills", "kills": kills,
            "torn": len(faults["torn"]), "temporaries_left": len(faults["left"]),
            "cut_short": cut_short, "writes_answered": answers, "faults": shown[:FAULTS_SHOWN]}


def service_figures(build, figure, http_figures, repetitions, http_seconds, idle_seconds,
                    rows, pace):
    return [send_figure(build, figure, repetitions, rows, pace),
            *fans_list_figures(build, http_figures, repetitions, http_seconds),
            idle_cpu_figure(build, figure, idle_seconds),
            connections_rss_figure(build, figure)]
