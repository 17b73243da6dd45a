#!/usr/bin/python3
"""The browser the page's tests drive, on pages of this test's own served from
loopback: the viewport of a phone and of a desktop, light and dark, the
console's errors and warnings, a script that runs before the page's own,
a bounded wait that names what it awaited, and axe-core's findings.

Usage: browser_harness_test.py AXE_SCRIPT
"""

import os
import sys
import tempfile
import unittest

from selenium.common.exceptions import TimeoutException

from browser import DESKTOP, PHONE, Browser, axe, describe
from loopback_site import loopback_site

AXE = None
# Every page here has an icon: without one Chromium logs an error for /favicon.ico.
HEAD = ('<!DOCTYPE html><html lang="en"><head><meta charset="utf-8">'
        '<meta name="viewport" content="width=device-width, initial-scale=1">'
        '<link rel="icon" href="data:,"><title>Harness</title></head><body><main>')
PAGES = {
    "plain.html": "<h1>Plain</h1><p>Nothing to see.</p>",
    "console.html": '<h1>Console</h1><script src="console.js"></script>',
    "console.js": 'console.log("said"); console.warn("warned"); console.error("failed");',
    "early.html": '<h1>Early</h1><script src="early.js"></script>',
    "early.js": 'document.title = String(window.seenFirst);',
    "inaccessible.html": '<h1>Broken</h1><img src="data:,"><input type="text">'
                         '<p lang="xx-nonsense">Text</p><h4>Too deep</h4>',
}


class BrowserHarnessTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        for name, text in PAGES.items():
            with open(os.path.join(folder.name, name), "w", encoding="utf-8") as page:
                page.write(text if name.endswith(".js") else HEAD + text + "</main></body></html>")
        self.site = loopback_site(self, folder.name)

    def test_the_viewport_is_the_size_asked_and_the_colour_scheme_follows(self):
        with Browser(PHONE) as browser:
            browser.driver.get(self.site.url("plain.html"))
            for size in (PHONE, DESKTOP):
                browser.resize(size)
                self.assertEqual(browser.driver.execute_script(
                    "return [innerWidth, innerHeight]"), [size.width, size.height])
            for scheme in ("dark", "light"):
                browser.color_scheme(scheme)
                self.assertTrue(browser.driver.execute_script(
                    f"return matchMedia('(prefers-color-scheme: {scheme})').matches"), scheme)
            with self.assertRaises(ValueError):
                browser.color_scheme("sepia")

    def test_console_problems_are_the_errors_and_warnings_kept_over_reads(self):
        with Browser() as browser:
            browser.driver.get(self.site.url("plain.html"))
            self.assertEqual(browser.console_problems(), [])
            browser.driver.get(self.site.url("console.html"))
            browser.wait_for(lambda _: len(browser.console()) >= 3, "the page's three messages")
            problems = browser.console_problems()
            self.assertEqual([(entry["level"], entry["message"].rsplit(" ", 1)[-1])
                              for entry in problems],
                             [("WARNING", '"warned"'), ("SEVERE", '"failed"')])
            # The driver hands a message out once; the browser keeps them.
            self.assertEqual(browser.console_problems(), problems)

    def test_a_file_missing_is_a_console_error(self):
        with Browser() as browser:
            browser.driver.get(self.site.url("plain.html"))
            browser.driver.execute_script(
                "const script = document.createElement('script');"
                "script.src = 'absent.js'; document.body.append(script);")
            browser.wait_for(lambda _: browser.console_problems(), "the 404's error")
            self.assertIn("absent.js", browser.console_problems()[0]["message"])

    def test_a_script_given_before_runs_before_the_page_s_own(self):
        with Browser() as browser:
            browser.before_scripts("window.seenFirst = 'yes';")
            browser.driver.get(self.site.url("early.html"))
            self.assertEqual(browser.driver.title, "yes")

    def test_a_wait_ends_at_its_limit_naming_what_it_awaited(self):
        with Browser() as browser:
            browser.driver.get(self.site.url("plain.html"))
            self.assertEqual(browser.wait_for(lambda d: d.title, "a title"), "Harness")
            with self.assertRaises(TimeoutException) as waited:
                browser.wait_for(lambda d: d.title == "never", "the title never", limit=0.2)
            self.assertIn("the title never", waited.exception.msg)

    def test_axe_reports_the_serious_violations_only(self):
        # The broken page's heading that skips levels is a moderate one, left out.
        cases = [("plain.html", set()),
                 ("inaccessible.html", {"image-alt", "label", "valid-lang"})]
        with Browser() as browser:
            for page, expected in cases:
                with self.subTest(page=page):
                    browser.driver.get(self.site.url(page))
                    violations = axe(browser.driver, AXE)
                    self.assertEqual({violation["id"] for violation in violations}, expected,
                                     describe(violations))
            self.assertIn('image-alt (critical)', describe(violations))
            self.assertIn('["img"]', describe(violations))


if __name__ == "__main__":
    AXE = sys.argv.pop(1)
    unittest.main()
