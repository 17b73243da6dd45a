"""Debian's headless Chromium, driven through Selenium's Chrome driver, for the
page's tests: a fresh profile each time, a viewport of the size asked, light or
dark, bounded waits, the console's messages, and axe-core's accessibility
check. Run by /usr/bin/python3, the interpreter Debian's python3-selenium is
installed for.

    with Browser(PHONE) as browser:
        browser.driver.get(url)
        browser.wait_for(lambda driver: driver.title, "the page's title")
        problems = browser.console_problems()
"""

import collections
import json
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

# What keeps the browser to loopback and quiet: no background requests, no
# updates, no sync, no QUIC; headless without a GPU.
FLAGS = ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync")

PAGE_LOAD_LIMIT = 20
SCRIPT_LIMIT = 20
WAIT_LIMIT = 10
POLL_EVERY = 0.05

# A viewport in CSS pixels; a phone's lays out by its viewport meta tag.
Size = collections.namedtuple("Size", "width height mobile")
PHONE = Size(390, 844, True)
DESKTOP = Size(1280, 800, False)

# The console's levels that a page of ours must never log.
PROBLEM_LEVELS = ("SEVERE", "WARNING")
# axe-core's impacts that fail a test.
FAILING_IMPACTS = ("serious", "critical")


def program(setting, name, fallback=None):
    """The program named by the environment's `setting`, else `name` on PATH,
    else `fallback`; an error naming all three when none is there."""
    found = os.environ.get(setting) or shutil.which(name) or fallback
    if not found or not os.access(found, os.X_OK):
        raise RuntimeError(f"no {name}: set {setting}, put {name} on PATH"
                           + (f" or install {fallback}" if fallback else ""))
    return found


class Browser:
    """A headless Chromium with a profile of its own, removed when it ends."""

    def __init__(self, size=DESKTOP):
        self.size = size
        self.driver = None
        self.messages = []
        self._profile = None

    def __enter__(self):
        chromium = program("ROTALUX_CHROMIUM", "chromium")
        chromedriver = program("ROTALUX_CHROMEDRIVER", "chromedriver", "/usr/bin/chromedriver")
        self._profile = tempfile.TemporaryDirectory(prefix="rotalux-browser-")
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for flag in FLAGS:
            options.add_argument(flag)
        options.add_argument(f"--user-data-dir={self._profile.name}")
        # Chromium's sandbox refuses to start as root.
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        try:
            self.driver = webdriver.Chrome(service=Service(chromedriver), options=options)
            self.driver.set_page_load_timeout(PAGE_LOAD_LIMIT)
            self.driver.set_script_timeout(SCRIPT_LIMIT)
            self.resize(self.size)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *_):
        if self.driver is not None:
            self.driver.quit()
            self.driver = None
        if self._profile is not None:
            self._profile.cleanup()
            self._profile = None

    def resize(self, size):
        """The viewport `size` from now on (the page lays out again)."""
        self.size = size
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": size.width, "height": size.height, "deviceScaleFactor": 1,
            "mobile": size.mobile})

    def color_scheme(self, scheme):
        """`prefers-color-scheme` answers `scheme` ("dark" or "light")."""
        if scheme not in ("dark", "light"):
            raise ValueError(f"no colour scheme {scheme!r}: dark or light")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": scheme}]})

    def before_scripts(self, source):
        """`source` runs in every document loaded from now on, before its own scripts."""
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def console(self):
        """Every console message so far, as Chromium logs them ({level, message, source})."""
        # The driver hands each message out once; they are kept here.
        self.messages.extend(self.driver.get_log("browser"))
        return list(self.messages)

    def console_problems(self):
        """The console's errors and warnings so far."""
        return [entry for entry in self.console() if entry["level"] in PROBLEM_LEVELS]

    def wait_for(self, condition, what, limit=WAIT_LIMIT):
        """condition(driver)'s first true value, polled for at most `limit`
        seconds; a timeout names `what` was awaited. An element the page drew
        anew between its lookup and its reading is looked up again."""
        return WebDriverWait(self.driver, limit, poll_frequency=POLL_EVERY,
                             ignored_exceptions=(StaleElementReferenceException,)).until(
            condition, message=f"waited {limit} s for {what}")


def axe(driver, script):
    """axe-core's violations of impact serious or critical on the page loaded,
    `script` being axe-core's axe.min.js."""
    with open(script, encoding="utf-8") as source:
        driver.execute_script(source.read())
    outcome = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        axe.run(document, {resultTypes: ["violations"]}).then(
            results => done({violations: results.violations}),
            error => done({error: String(error)}));
    """)
    if "error" in outcome:
        raise RuntimeError(f"axe-core failed: {outcome['error']}")
    return [violation for violation in outcome["violations"]
            if violation["impact"] in FAILING_IMPACTS]


def describe(violations):
    """One line a violation: rule, impact, what it asks and where, for an assertion's message."""
    lines = []
    for violation in violations:
        targets = ", ".join(json.dumps(node["target"]) for node in violation["nodes"])
        lines.append(f"{violation['id']} ({violation['impact']}): {violation['help']}: {targets}")
    return "\n".join(lines) or "no violations"
