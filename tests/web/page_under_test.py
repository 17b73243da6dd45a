"""The page as its tests reach it: rotaluxd on loopback with the simulated
fans `shop` and `hall` (what each takes recorded), a pairing code of scope
content, the page's address, and the service's log read as it comes. Neither
the code nor a token is ever printed.

    page = PageUnderTest(self, ROTALUXD)
    with Browser(PHONE) as browser:
        page.pair(browser)
        ...
"""

import os
import re
import signal
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "rotaluxd"))
from service_under_test import END_LIMIT, Service  # noqa: E402

FANS = ("shop", "hall")
PAIRING_CODE = re.compile(r"[A-Z0-9]{4}-[A-Z0-9]{4}")
PAIRING_LIMIT = 10


class PageUnderTest:
    """rotaluxd started for `test` on a folder of its own, ended with it;
    `fans` as --simulated-fan takes them ("quiet,silent-after=3")."""

    def __init__(self, test, rotaluxd, *options, fans=FANS):
        folder = tempfile.TemporaryDirectory()
        test.addCleanup(folder.cleanup)
        self.record = os.path.join(folder.name, "record")
        os.mkdir(self.record)
        self.service = Service(rotaluxd, folder.name)
        test.addCleanup(self.service.kill)
        fans = [argument for fan in fans for argument in ("--simulated-fan", fan)]
        self.service.start(*fans, "--simulated-fan-record", self.record, *options)
        self.origin = f"http://127.0.0.1:{self.service.port}"
        self.url = self.origin + "/"
        # The service's log, read from its first request on so that the pipe
        # never fills; ended before the service's own cleanup closes it.
        self._log = []
        self._logged = threading.Condition()
        self._reader = threading.Thread(target=self._read_log, daemon=True)
        self._reader.start()
        test.addCleanup(self._end)
        self.code = self.pairing_code()

    def pairing_code(self, scope="content"):
        """A new pairing code of `scope` (the one pending before it is void)."""
        made = self.service.command("pair", "--scope", scope)
        assert made.returncode == 0, made.stderr
        code = made.stdout.rstrip("\n")
        assert PAIRING_CODE.fullmatch(code), "rotaluxd pair printed no code"
        return code

    def token(self, scope="content"):
        """A token of `scope` made by `rotaluxd token create`, for the API's own calls."""
        return self.service.token(scope)

    def open(self, browser, path="/"):
        browser.driver.get(self.origin + path)

    def pair(self, browser, name=None):
        """Opens the page and pairs it with the code; waits for the main view."""
        self.open(browser)
        driver = browser.driver
        browser.wait_for(lambda d: d.find_element("id", "pair-code").is_displayed(),
                         "the pairing view")
        driver.find_element("id", "pair-code").send_keys(self.code)
        if name:
            driver.find_element("id", "pair-name").send_keys(name)
        driver.find_element("id", "pair-submit").click()
        browser.wait_for(lambda d: d.find_element("id", "main-view").is_displayed(),
                         "the main view after pairing", PAIRING_LIMIT)

    def recorded(self, fan):
        """What simulated fan `fan` accepted so far, b"" when nothing."""
        path = os.path.join(self.record, f"{fan}.bin")
        if not os.path.exists(path):
            return b""
        with open(path, "rb") as record:
            return record.read()

    def log(self):
        """The service's log lines so far."""
        with self._logged:
            return list(self._log)

    def wait_for_log(self, pattern, limit=END_LIMIT):
        """The first log line matching the regular expression `pattern`,
        within `limit` seconds; an AssertionError naming it otherwise."""
        pattern = re.compile(pattern)
        with self._logged:
            found = self._logged.wait_for(
                lambda: next((line for line in self._log if pattern.search(line)), None), limit)
        assert found, f"no log line matching {pattern.pattern!r} within {limit} s"
        return found

    def _read_log(self):
        for line in iter(self.service.process.stderr.readline, b""):
            with self._logged:
                self._log.append(line.decode(errors="replace"))
                self._logged.notify_all()

    def _end(self):
        process = self.service.process
        if process is not None and process.poll() is None:
            process.send_signal(signal.SIGTERM)
            process.wait(END_LIMIT)
        self._reader.join(END_LIMIT)
