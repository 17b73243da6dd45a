#!/usr/bin/python3
"""The page's first load, before any token is held: what it pulls in is small
and all from the page's own origin, breaks no rule of its Content Security
Policy and logs nothing to the console; every file of it comes with the
headers that keep a browser to that policy.

Usage: page_first_load_test.py ROTALUXD ROTALUX_CLI AXE_SCRIPT
"""

import http.client
import os
import sys
import unittest
import urllib.parse

from browser import DESKTOP, Browser
from page_under_test import PageUnderTest

ROTALUXD = None
WEB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web")
# The files the build puts beside the folder's own.
ADDED_FILES = ("kvr.ttf", "icon.svg")
MOST_FIRST_LOAD_BYTES = 150_000
REQUEST_LIMIT = 10
HEADERS = {
    "Content-Security-Policy": "default-src 'self'; img-src 'self' blob:; frame-ancestors 'none'",
    "X-Content-Type-Options": "nosniff",
    "Referrer-Policy": "no-referrer",
}
# With nosniff a browser runs a script and applies a style sheet only of its own type.
TYPES = {
    ".html": {"text/html"},
    ".css": {"text/css"},
    ".js": {"text/javascript", "application/javascript"},
    ".svg": {"image/svg+xml"},
    ".ttf": {"font/ttf"},
}
# Registered before the page's own scripts, so that no violation goes unseen.
LISTEN_FOR_VIOLATIONS = """
    window.rotaluxViolations = [];
    document.addEventListener("securitypolicyviolation", event => {
        window.rotaluxViolations.push(
            `${event.effectiveDirective} ${event.blockedURI} ${event.sourceFile}:${event.lineNumber}`);
    });
"""
# What the load pulled in: the document and every resource, with bytes on the wire.
LOADED = """
    return performance.getEntriesByType("navigation").concat(
        performance.getEntriesByType("resource")).map(entry => [entry.name, entry.transferSize]);
"""


def page_files():
    """The paths of the page's files as the service serves them: what web/
    holds but its build file."""
    paths = {"/", *(f"/{name}" for name in ADDED_FILES)}
    for folder, _, names in os.walk(WEB):
        for name in names:
            if name == "CMakeLists.txt":
                continue
            paths.add("/" + os.path.relpath(os.path.join(folder, name), WEB).replace(os.sep, "/"))
    return paths


class PageFirstLoadTest(unittest.TestCase):
    def setUp(self):
        self.page = PageUnderTest(self, ROTALUXD)

    def first_load(self, browser):
        """Opens the page afresh; (url, bytes transferred) of all it pulled in."""
        browser.before_scripts(LISTEN_FOR_VIOLATIONS)
        self.page.open(browser)
        browser.wait_for(lambda d: d.find_element("id", "pair-view").is_displayed(),
                         "the pairing view")
        browser.wait_for(lambda d: d.execute_script(
            "return document.readyState === 'complete' && document.fonts.status === 'loaded'"),
            "the page and its fonts loaded")
        return browser.driver.execute_script(LOADED)

    def test_the_first_load_is_small_its_own_and_quiet(self):
        with Browser(DESKTOP) as browser:
            loaded = self.first_load(browser)
            total = sum(size for _, size in loaded)
            print(f"first load: {total} bytes in {len(loaded)} requests")
            # A fresh profile caches nothing: a document of no bytes was not measured.
            self.assertGreater(loaded[0][1], 0, loaded[0])
            self.assertLessEqual(total, MOST_FIRST_LOAD_BYTES, loaded)
            self.assertEqual([url for url, _ in loaded
                              if not url.startswith(self.page.origin + "/")], [])
            self.assertEqual(browser.driver.execute_script("return window.rotaluxViolations"), [])
            self.assertEqual(browser.console_problems(), [])

    def test_every_file_comes_with_its_type_and_the_policy_s_headers(self):
        with Browser(DESKTOP) as browser:
            pulled = {urllib.parse.urlsplit(url).path for url, _ in self.first_load(browser)
                      if url.startswith(self.page.origin + "/")}
        for path in sorted(page_files() | pulled):
            with self.subTest(path=path):
                connection = http.client.HTTPConnection("127.0.0.1", self.page.service.port,
                                                        timeout=REQUEST_LIMIT)
                try:
                    connection.request("GET", path)
                    response = connection.getresponse()
                    response.read()
                finally:
                    connection.close()
                self.assertEqual(response.status, 200)
                for name, value in HEADERS.items():
                    self.assertEqual(response.getheader(name), value, name)
                extension = os.path.splitext(path)[1] or ".html"
                self.assertIn(extension, TYPES, "a kind of file this test knows no type for")
                media_type = (response.getheader("Content-Type") or "").split(";")[0].strip()
                self.assertIn(media_type, TYPES[extension])


if __name__ == "__main__":
    ROTALUXD = sys.argv.pop(1)
    del sys.argv[1:3]
    unittest.main()
