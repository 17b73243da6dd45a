#!/usr/bin/env python3
"""rotaluxd's API as a user reaches it on loopback: the health check, the
fans, a table sent to a simulated fan with its digest, record and events, a
second send while one runs, a fan unplugged midway, a preview as the
command line makes it, pictures larger than other bodies, what a fan holds
after a restart, the connections it holds open at once, and the end on
SIGTERM.

Usage: rotaluxd_api_test.py ROTALUXD ROTALUX_CLI
"""

import hashlib
import http.client
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from program_output import read_line

ROTALUXD = None
CLI = None
# Bounds of each wait, well under the test's own timeout.
START_LIMIT = 10
REQUEST_LIMIT = 10
END_LIMIT = 10
# More lines than the events of a few downloads of a small table bring.
MOST_EVENT_LINES = 2000
LED_TYPE = "application/vnd.rotalux.led"


class Events:
    """The event stream of one GET /api/v1/events, read with a timeout."""

    def __init__(self, port):
        self.connection = http.client.HTTPConnection("127.0.0.1", port, timeout=REQUEST_LIMIT)
        self.connection.request("GET", "/api/v1/events")
        self.response = self.connection.getresponse()
        self.lines = 0

    def next(self):
        """The next event as (name, data)."""
        name = None
        while self.lines < MOST_EVENT_LINES:
            self.lines += 1
            line = self.response.readline().decode()
            if not line:
                raise AssertionError("the event stream ended")
            line = line.rstrip("\n")
            if line.startswith("event: "):
                name = line[len("event: "):]
            elif line.startswith("data: ") and name:
                return name, json.loads(line[len("data: "):])
        raise AssertionError("too many lines without the event awaited")

    def until(self, name, fan):
        """The names of the events for `fan` up to its first `name`, and that one's data."""
        seen = []
        while True:
            event, data = self.next()
            if data.get("fan") != fan and data.get("id") != fan:
                continue
            seen.append(event)
            if event == name:
                return seen, data

    def close(self):
        self.connection.close()


class ApiTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.state = os.path.join(self.folder.name, "state")
        self.record = os.path.join(self.folder.name, "record")
        os.mkdir(self.record)
        self.led = self.path("table.led")
        self.cli("new", "-o", self.led, "HELLO", "FAN")
        with open(self.led, "rb") as led:
            self.led_bytes = led.read()

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def cli(self, *args):
        subprocess.run([CLI, *args], check=True, capture_output=True, timeout=END_LIMIT)

    def start(self, *fans, options=()):
        """rotaluxd on a free port with these simulated fans; the port."""
        args = [ROTALUXD, "--listen", "127.0.0.1:0", "--state-dir", self.state,
                "--simulated-fan-record", self.record, *options]
        for fan in fans:
            args += ["--simulated-fan", fan]
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        process = self.process
        self.addCleanup(lambda: process.poll() is None and process.kill())
        self.addCleanup(process.stderr.close)
        line = read_line(process.stderr, START_LIMIT)
        match = re.fullmatch(r"rotaluxd: listening on http://127\.0\.0\.1:(\d+); state in .*\n",
                             line or "")
        self.assertIsNotNone(match, line)
        return int(match.group(1))

    def stop(self):
        """SIGTERM ends it with 0, having said nothing more."""
        self.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.process.wait(END_LIMIT), 0)
        self.assertEqual(self.process.stderr.read(), b"")

    def call(self, port, method, target, body=None, headers=None):
        """(status, headers, body) of one request on a connection of its own."""
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=REQUEST_LIMIT)
        try:
            connection.request(method, target, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()

    def put_table(self, port, fan):
        return self.call(port, "PUT", f"/api/v1/fans/{fan}/table", self.led_bytes,
                         {"Content-Type": LED_TYPE})

    def test_a_table_sent_to_a_fan_is_its_image_recorded_told_and_kept_over_a_restart(self):
        image = self.path("table.bin")
        self.cli("image", self.led, "-o", image)
        with open(image, "rb") as out:
            image_bytes = out.read()
        digest = hashlib.sha256(image_bytes).hexdigest()

        port = self.start("shop")
        self.assertEqual(self.call(port, "GET", "/healthz")[0], 200)
        status, _, body = self.call(port, "GET", "/api/v1/fans")
        self.assertEqual(status, 200)
        self.assertEqual([fan["id"] for fan in json.loads(body)["fans"]], ["shop"])

        events = Events(port)
        self.addCleanup(events.close)
        self.assertEqual(events.response.status, 200)
        status, headers, body = self.put_table(port, "shop")
        self.assertEqual(status, 200, body)
        self.assertEqual((json.loads(body)["result"], json.loads(body)["digest"]), ("done", digest))
        self.assertEqual(headers["ETag"], f'"{digest}"')

        with open(os.path.join(self.record, "shop.bin"), "rb") as recorded:
            self.assertEqual(recorded.read(), image_bytes)
        with open(os.path.join(self.record, "shop.log")) as log:
            self.assertEqual(log.read(), f"{digest} {len(image_bytes)} done\n")

        seen, held = events.until("held", "shop")
        self.assertEqual(held["digest"], digest)
        ended = seen.index("ended")
        self.assertGreater(ended, 0)
        self.assertEqual(set(seen[:ended]), {"progress"})
        self.assertEqual(seen[ended:], ["ended", "held"])
        self.stop()

        port = self.start("shop")
        status, headers, body = self.call(port, "GET", "/api/v1/fans/shop/table",
                                          headers={"Accept": LED_TYPE})
        self.assertEqual((status, headers["ETag"]), (200, f'"{digest}"'))
        self.assertEqual(body, self.led_bytes)
        self.stop()

    def test_a_second_send_while_one_runs_is_409_and_an_unplugged_fan_502(self):
        # The silent fan stops answering: its download runs until the end.
        port = self.start("quiet,silent-after=3", "gone,unplug-at=5")
        events = Events(port)
        self.addCleanup(events.close)
        first = http.client.HTTPConnection("127.0.0.1", port, timeout=REQUEST_LIMIT)
        self.addCleanup(first.close)
        first.request("PUT", "/api/v1/fans/quiet/table", body=self.led_bytes,
                      headers={"Content-Type": LED_TYPE})
        events.until("progress", "quiet")
        status, _, body = self.put_table(port, "quiet")
        self.assertEqual((status, json.loads(body)["status"]), (409, 409), body)

        status, headers, body = self.put_table(port, "gone")
        self.assertEqual((status, headers["Content-Type"]), (502, "application/problem+json"))
        self.assertEqual(json.loads(body)["result"], "unplugged")
        # The download to the silent fan ends Cancelled as the service goes.
        self.stop()

    def test_a_preview_is_what_the_command_line_makes_and_pictures_may_be_larger(self):
        still = self.path("still.png")
        self.cli("preview", self.led, "-o", still, "--tick", "7")
        with open(still, "rb") as png:
            expected = png.read()
        port = self.start("shop")
        status, headers, body = self.call(port, "POST", "/api/v1/preview?tick=7", self.led_bytes,
                                          {"Content-Type": LED_TYPE})
        self.assertEqual((status, headers["Content-Type"]), (200, "image/png"))
        self.assertEqual(body, expected)

        # More than other requests may bring, and not a picture: read, and refused as such.
        status, _, body = self.call(port, "POST", "/api/v1/pictures", b"\0" * (2 * 1024 * 1024),
                                    {"Content-Type": "image/png"})
        self.assertEqual(status, 422, body)
        self.stop()

    def test_it_holds_as_many_connections_open_as_it_is_told(self):
        port = self.start("shop", options=("--max-connections", "2"))
        held = []
        for _ in range(2):
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=REQUEST_LIMIT)
            self.addCleanup(connection.close)
            connection.request("GET", "/healthz")
            response = connection.getresponse()
            response.read()
            # Answered and kept open for the next request.
            self.assertEqual((response.status, response.will_close), (200, False))
            held.append(connection)
        status, _, body = self.call(port, "GET", "/healthz")
        self.assertEqual((status, json.loads(body)["status"]), (503, 503), body)
        # A connection closed makes room for the next; the server hears of it
        # within the bounded wait.
        held.pop().close()
        deadline = time.monotonic() + REQUEST_LIMIT
        while (status := self.call(port, "GET", "/healthz")[0]) == 503 and (
                time.monotonic() < deadline):
            time.sleep(0.01)
        self.assertEqual(status, 200)
        self.stop()


if __name__ == "__main__":
    CLI = sys.argv.pop(2)
    ROTALUXD = sys.argv.pop(1)
    unittest.main()
