#!/usr/bin/python3
"""Takes the README's pictures of the page that rotaluxd serves, in Debian's
headless Chromium, paired with simulated fans and a few lines filled in:
    take_page_screenshots.py ROTALUXD [FOLDER]
writes FOLDER (docs/ by default) /page-phone-light.png, page-phone-dark.png
(390x844) and page-desktop-light.png, page-desktop-dark.png (1280x800).
Run by /usr/bin/python3, which has Debian's Selenium."""

import contextlib
import os
import sys

from selenium.webdriver.support.ui import Select

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(SOURCE, "tests", "web"))
from browser import DESKTOP, PHONE, Browser  # noqa: E402
from page_under_test import PageUnderTest  # noqa: E402

SIZES = {"phone": PHONE, "desktop": DESKTOP}
SCHEMES = ("light", "dark")
# Each line's text and its open effect, close effect and turn.
LINES = [("HELLO FAN", "left-to-right", "right-to-left", "none"),
         ("ROTALUX", "up-to-down", "down-to-up", "clockwise"),
         ("OPEN 9-18", "middle-to-sides", "middle-to-sides", "none")]
PREVIEW_LIMIT = 20
# What the language button reads on the English page.
TO_CHINESE = "中文"


class Cleanups(contextlib.ExitStack):
    """What PageUnderTest asks of a test: cleanups run at the end, last first."""

    def addCleanup(self, function, *args):  # noqa: N802 (unittest's name)
        self.callback(function, *args)


def fill_lines(driver):
    for number, (text, opening, closing, turn) in enumerate(LINES, start=1):
        field = driver.find_element("id", f"line-{number}-text")
        field.clear()
        field.send_keys(text)
        for part, value in (("open", opening), ("close", closing), ("turn", turn)):
            Select(driver.find_element("id", f"line-{number}-{part}")).select_by_value(value)


def take(page, size, scheme, path):
    with Browser(size) as browser:
        browser.color_scheme(scheme)
        page.code = page.pairing_code()
        page.pair(browser)
        driver = browser.driver
        if driver.find_element("id", "language").text != TO_CHINESE:
            driver.find_element("id", "language").click()
        browser.wait_for(lambda d: len(d.find_elements("css selector", "#fans li[data-fan]")) == 2,
                         "both fans listed")
        fill_lines(driver)
        browser.wait_for(lambda d: d.find_element("id", "preview-state").text == "Preview up to date"
                         and d.execute_script("return document.getElementById('preview').complete"
                                              " && document.getElementById('preview').naturalWidth > 0"),
                         "the preview of the lines", PREVIEW_LIMIT)
        # No caret and no focus ring in the picture.
        driver.execute_script("document.activeElement.blur(); window.scrollTo(0, 0);")
        if not driver.get_screenshot_as_file(path):
            raise RuntimeError(f"cannot write {path}")
        print(f"page screenshots: {path}")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: take_page_screenshots.py ROTALUXD [FOLDER]")
    folder = sys.argv[2] if len(sys.argv) == 3 else os.path.join(SOURCE, "docs")
    with Cleanups() as cleanups:
        page = PageUnderTest(cleanups, sys.argv[1])
        for name, size in SIZES.items():
            for scheme in SCHEMES:
                take(page, size, scheme, os.path.join(folder, f"page-{name}-{scheme}.png"))


if __name__ == "__main__":
    main()
