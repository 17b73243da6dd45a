#!/usr/bin/env python3
"""rotaluxd's API as a user reaches it on loopback: the health check, the
fans, a table sent to a simulated fan with its digest, record and events, a
second send while one runs, a fan unplugged midway, a preview as the
command line makes it, pictures larger than other bodies, what a fan holds
after a restart, the connections it holds open at once, and the end on
SIGTERM with a log line for each request. Every request but the health
check carries a token of scope content.

Usage: rotaluxd_api_test.py ROTALUXD ROTALUX_CLI
"""

import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

from service_under_test import END_LIMIT, REQUEST_LIMIT, Service

ROTALUXD = None
CLI = None
# More lines than the events of a few downloads of a small table bring.
MOST_EVENT_LINES = 2000
LED_TYPE = "application/vnd.rotalux.led"
# A request's log line without its milliseconds: "METHOD PATH STATUS token=NAME".
LOGGED = re.compile(r"rotaluxd: (\S+ \S+ \d{3}) \d+ ms (token=\S+) client=127\.0\.0\.1\n")
# What the socket layer logs of the answers it gives itself.
REFUSED_BY_SOCKETS = "- - 503 token=-"


class Events:
    """The event stream of one GET /api/v1/events, read with a timeout."""

    def __init__(self, service, token):
        self.connection = service.connection()
        self.connection.request("GET", "/api/v1/events",
                                headers={"Authorization": f"Bearer {token}"})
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
        self.service = Service(ROTALUXD, self.folder.name)
        self.addCleanup(self.service.kill)
        self.token_name = "shop-keeper"
        self.token = self.service.token("content", self.token_name)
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
        args = ["--simulated-fan-record", self.record, *options]
        for fan in fans:
            args += ["--simulated-fan", fan]
        self.asked = []
        return self.service.start(*args)

    def stop(self):
        """SIGTERM ends it with 0, having said nothing more than a line for each
        request asked, with the status it answered and the token's name."""
        said = self.service.stop()
        logged = [LOGGED.fullmatch(line) for line in said]
        self.assertNotIn(None, logged, said)
        self.assertEqual(sorted(" ".join(found.groups()) for found in logged), sorted(self.asked))

    def logs(self, method, target, status, token=True):
        path = target.split("?")[0]
        self.asked.append(f"{method} {path} {status} token={self.token_name if token else '-'}")

    def call(self, port, method, target, body=None, headers=None, token=True):
        """(status, headers, body) of one request on a connection of its own, with
        the token unless told not to."""
        self.assertEqual(port, self.service.port)
        answer = self.service.call(method, target, body, headers, self.token if token else None)
        self.logs(method, target, answer[0], token)
        return answer

    def events(self):
        events = Events(self.service, self.token)
        self.addCleanup(events.close)
        self.logs("GET", "/api/v1/events", events.response.status)
        return events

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
        self.assertEqual(self.call(port, "GET", "/healthz", token=False)[0], 200)
        status, _, body = self.call(port, "GET", "/api/v1/fans")
        self.assertEqual(status, 200)
        self.assertEqual([fan["id"] for fan in json.loads(body)["fans"]], ["shop"])

        events = self.events()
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
        events = self.events()
        first = self.service.connection()
        self.addCleanup(first.close)
        first.request("PUT", "/api/v1/fans/quiet/table", body=self.led_bytes,
                      headers={"Content-Type": LED_TYPE, "Authorization": f"Bearer {self.token}"})
        events.until("progress", "quiet")
        status, _, body = self.put_table(port, "quiet")
        self.assertEqual((status, json.loads(body)["status"]), (409, 409), body)

        status, headers, body = self.put_table(port, "gone")
        self.assertEqual((status, headers["Content-Type"]), (502, "application/problem+json"))
        self.assertEqual(json.loads(body)["result"], "unplugged")
        # The download to the silent fan ends Cancelled as the service goes: its PUT is
        # never answered, so no line tells of it.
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
        self.start("shop", options=("--max-connections", "2"))
        held = []
        for _ in range(2):
            connection = self.service.connection()
            self.addCleanup(connection.close)
            connection.request("GET", "/healthz")
            response = connection.getresponse()
            response.read()
            # Answered and kept open for the next request.
            self.assertEqual((response.status, response.will_close), (200, False))
            self.logs("GET", "/healthz", 200, token=False)
            held.append(connection)
        # Refused by the socket layer before any route or token is looked at.
        status, _, body = self.service.call("GET", "/healthz", token=self.token)
        self.assertEqual((status, json.loads(body)["status"]), (503, 503), body)
        self.asked.append(REFUSED_BY_SOCKETS)
        # A connection closed makes room for the next; the server hears of it
        # within the bounded wait.
        held.pop().close()
        deadline = time.monotonic() + REQUEST_LIMIT
        while (status := self.service.call("GET", "/healthz")[0]) == 503 and (
                time.monotonic() < deadline):
            self.asked.append(REFUSED_BY_SOCKETS)
            time.sleep(0.01)
        self.assertEqual(status, 200)
        self.logs("GET", "/healthz", 200, token=False)
        self.stop()

if __name__ == "__main__":
    CLI = sys.argv.pop(2)
    ROTALUXD = sys.argv.pop(1)
    unittest.main()
