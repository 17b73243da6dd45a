"""rotaluxd with simulated fans and one headless Chromium on its page, for a
test class; every wait is bounded."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser import DESKTOP, Browser
from page_under_test import PageUnderTest

WAIT_LIMIT = 15
LED_TYPE = "application/vnd.rotalux.led"
REFUSED = re.compile(r"status of (\d{3})")


class ClassCleanups:
    """What PageUnderTest ends its service with, for a whole class."""

    def __init__(self, cls):
        self.addCleanup = cls.addClassCleanup


class PageTest(unittest.TestCase):
    """A class's service (ROTALUXD, CLI, AXE from argv) and browser; FANS are
    its simulated fans."""

    FANS = ("shop",)
    ROTALUXD = None
    CLI = None
    AXE = None

    @classmethod
    def setUpClass(cls):
        folder = tempfile.TemporaryDirectory()
        cls.addClassCleanup(folder.cleanup)
        cls.folder = folder.name
        cls.page = PageUnderTest(ClassCleanups(cls), cls.ROTALUXD, fans=cls.FANS)
        cls.service = cls.page.service
        cls.record = cls.page.record
        cls.origin = cls.page.origin
        cls.port = cls.service.port
        cls.browser = Browser(DESKTOP).__enter__()
        cls.addClassCleanup(cls.browser.__exit__, None, None, None)
        cls.driver = cls.browser.driver

    def setUp(self):
        self.refusals = set()  # statuses a test provokes, which Chromium logs
        self.driver.get_log("browser")

    def tearDown(self):
        """No console error or warning but the refusals the test provoked."""
        said = []
        for entry in self.driver.get_log("browser"):
            if entry["level"] not in ("SEVERE", "WARNING"):
                continue
            status = REFUSED.search(entry["message"])
            if entry["source"] == "network" and status and int(status.group(1)) in self.refusals:
                continue
            said.append(entry["message"])
        self.assertEqual(said, [])

    # The page.
    def find(self, id_):
        return self.driver.find_element(By.ID, id_)

    def until(self, condition, what="the page"):
        return self.browser.wait_for(lambda _: condition(), what, WAIT_LIMIT)

    def text_of(self, id_):
        return self.driver.execute_script("return document.getElementById(arguments[0]).textContent", id_)

    def retype(self, id_, text):
        """The field's text replaced as typing does it (clear() tells the page nothing)."""
        field = self.find(id_)
        field.send_keys(Keys.CONTROL + "a" + Keys.NULL, Keys.BACKSPACE, *([text] if text else []))
        return field

    def open_page(self):
        self.driver.get(self.origin + "/")

    def pair(self, name=None):
        """A fresh page paired with a code of its own; the main view shown."""
        self.forget_in_browser()
        self.open_page()
        code = self.pairing_code()
        self.until(lambda: self.find("pair-code").is_displayed())
        self.find("pair-code").send_keys(code)
        # A name of its own: tokens named from the same second would collide.
        self.find("pair-name").send_keys(name or self.id().rsplit(".", 1)[1][:60])
        self.find("pair-submit").click()
        self.until(lambda: self.find("main-view").is_displayed(), "main view")
        self.until(lambda: self.text_of("status") == "Connected", "connected")

    def forget_in_browser(self):
        """The origin's storage emptied with no page of it open, so that no page
        asks without its token."""
        self.driver.get("about:blank")
        self.driver.execute_cdp_cmd("Storage.clearDataForOrigin",
                                    {"origin": self.origin, "storageTypes": "local_storage"})

    def pairing_code(self):
        made = self.service.command("pair", "--scope", "content")
        self.assertEqual(made.returncode, 0, made.stderr)
        return made.stdout.strip()

    def held_token(self):
        return self.driver.execute_script("return localStorage.getItem('rotalux-token')")

    # The service and the command line.
    def api(self, method, target, body=None, headers=None, token=None):
        return self.service.call(method, target, body, headers, token or self.admin_token())

    def admin_token(self):
        if not hasattr(type(self), "token"):
            type(self).token = self.service.token("content", "test")
        return type(self).token

    def cli(self, *args):
        return subprocess.run([self.CLI, *args], check=True, capture_output=True, timeout=WAIT_LIMIT).stdout

    def path(self, name):
        return os.path.join(self.folder, name)


def main():
    PageTest.ROTALUXD, PageTest.CLI, PageTest.AXE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1])
