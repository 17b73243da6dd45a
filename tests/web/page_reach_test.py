#!/usr/bin/python3
"""The page for every phone and person: axe-core finds nothing serious on any
view, at a phone's and a desktop's size, light and dark; a Chinese browser
gets the Chinese page, and the switch holds; the keyboard alone
goes from pairing to a sent table with the focus always visible; nothing is
wider than a phone's screen; and the preview loading moves nothing.

Usage: page_reach_test.py ROTALUXD ROTALUX_CLI AXE_SCRIPT
"""

import json
import sys
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from browser import DESKTOP, PHONE, Browser, Size, axe, describe
from page_under_test import PageUnderTest

ROTALUXD = None
AXE = None
LED_TYPE = "application/vnd.rotalux.led"
SEND_LIMIT = 20
# Tab presses to reach a control from the one before it; more means it cannot be reached.
MOST_TABS = 150
# Chromium logs each answer a fetch gets that is not 2xx; the views below
# provoke a wrong code, a refused line and a conflict on purpose.
PROVOKED = ("status of 403", "status of 412", "status of 422")

# What the focused element shows of its focus ring.
FOCUS_RING = """
    const element = document.activeElement;
    const style = getComputedStyle(element);
    return {id: element.id, tag: element.tagName, outline: style.outlineStyle,
            width: parseFloat(style.outlineWidth), shadow: style.boxShadow};
"""
# Every layout shift from the first paint on that no input caused (what
# typing reveals is expected where it is typed), with what moved.
WATCH_SHIFTS = """
    window.rotaluxShifts = [];
    new PerformanceObserver(list => {
        for (const entry of list.getEntries()) {
            if (entry.hadRecentInput) continue;
            window.rotaluxShifts.push({value: entry.value,
                moved: entry.sources.map(source => source.node ? source.node.id ||
                    source.node.nodeName : "?")});
        }
    }).observe({type: "layout-shift", buffered: true});
"""

# Where the preview and the focused field are on the screen, and its height.
IN_SIGHT = """
    const box = element => {
        const rect = element.getBoundingClientRect();
        return {top: rect.top, bottom: rect.bottom};
    };
    return [box(document.getElementById("preview")), box(document.activeElement), innerHeight];
"""


def text_of(driver, id_):
    return driver.execute_script("return document.getElementById(arguments[0]).textContent", id_)


class PageReachTest(unittest.TestCase):
    def setUp(self):
        self.page = PageUnderTest(self, ROTALUXD)
        self.token = self.page.token()

    def send_through_api(self, fan, text):
        document = {"format": "rotalux-table/1", "lines": [{"text": text}]}
        status, _, _ = self.page.service.call(
            "PUT", f"/api/v1/fans/{fan}/table", json.dumps(document).encode(),
            {"Content-Type": "application/json"}, self.token)
        self.assertEqual(status, 200)

    def unprovoked_console(self, browser):
        return [entry["message"] for entry in browser.console_problems()
                if not any(provoked in entry["message"] for provoked in PROVOKED)]

    def test_axe_finds_nothing_serious_on_any_view_in_either_scheme_or_size(self):
        findings = []
        with Browser(DESKTOP) as browser:
            driver = browser.driver

            def check(view):
                for violation in axe(driver, AXE):
                    findings.append(f"{view}: {describe([violation])}")

            def wait_text(id_, what):
                browser.wait_for(lambda d: text_of(d, id_).strip(), what)

            for size in (PHONE, DESKTOP):
                for scheme in ("light", "dark"):
                    where = f"{size.width}x{size.height} {scheme}"
                    browser.resize(size)
                    browser.color_scheme(scheme)
                    driver.get("about:blank")
                    driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
                        "origin": self.page.origin, "storageTypes": "local_storage"})
                    self.page.open(browser)
                    browser.wait_for(lambda d: d.find_element("id", "pair-code").is_displayed(),
                                     "the pairing view")
                    # A code pending, so that a wrong one is wrong rather than void.
                    self.page.code = self.page.pairing_code()
                    driver.find_element("id", "pair-code").send_keys("AAAA-AAAA", Keys.ENTER)
                    wait_text("pair-message", "the wrong code's message")
                    check(f"pairing, {where}")

                    self.page.pair(browser, f"axe-{size.width}-{scheme}")
                    browser.wait_for(lambda d: text_of(d, "status") == "Connected", "connected")
                    check(f"main, {where}")

                    driver.find_element("id", "keys-toggle").click()
                    browser.wait_for(lambda d: d.find_element("id", "keys").is_displayed(), "keys")
                    check(f"symbol keys open, {where}")
                    driver.find_element("id", "keys-toggle").click()

                    line = driver.find_element("id", "line-1-text")
                    line.send_keys("é")
                    wait_text("line-1-message", "the refused line's message")
                    check(f"a refused line, {where}")

                    line.send_keys(Keys.BACKSPACE, "MINE")
                    browser.wait_for(lambda d: not text_of(d, "line-1-message"), "the line taken")
                    driver.find_element("id", "send").click()
                    browser.wait_for(lambda d: text_of(d, "outcome").startswith("Done"), "sent",
                                     SEND_LIMIT)
                    self.send_through_api("shop", f"THEIRS {where}")
                    browser.wait_for(lambda d: "THEIRS" in text_of(d, "fans"), "their table listed")
                    driver.find_element("id", "send").click()
                    browser.wait_for(lambda d: d.find_element("id", "conflict").is_displayed(),
                                     "the conflict dialog")
                    check(f"conflict dialog, {where}")
                    driver.switch_to.active_element.send_keys(Keys.ESCAPE)
            self.assertEqual(findings, [], "\n".join(findings))
            self.assertEqual(self.unprovoked_console(browser), [])

    def test_the_keyboard_alone_pairs_and_sends_with_the_focus_always_seen(self):
        with Browser(PHONE) as browser:
            driver = browser.driver
            unseen = []

            def focused():
                return driver.switch_to.active_element

            def note_ring(where):
                ring = driver.execute_script(FOCUS_RING)
                if (ring["outline"] == "none" or ring["width"] < 2) and ring["shadow"] == "none":
                    unseen.append(f"{where}: {ring}")

            def press(*keys):
                """Keys as a keyboard gives them, to whatever has the focus."""
                ActionChains(driver).send_keys(*keys).perform()

            def tab_to(id_):
                """Tab (and only Tab) until the control `id_` has the focus."""
                for _ in range(MOST_TABS):
                    if focused().get_attribute("id") == id_:
                        note_ring(id_)
                        return
                    press(Keys.TAB)
                self.fail(f"Tab never reached #{id_}")

            self.page.open(browser)
            browser.wait_for(lambda d: d.find_element("id", "pair-code").is_displayed(),
                             "the pairing view")
            tab_to("pair-code")
            press(self.page.code)
            tab_to("pair-submit")
            press(Keys.ENTER)
            browser.wait_for(lambda d: d.find_element("id", "main-view").is_displayed(),
                             "the main view")
            browser.wait_for(lambda d: text_of(d, "status") == "Connected", "connected")
            # After pairing the focus goes to line 1, not lost with the pairing view.
            self.assertEqual(focused().get_attribute("id"), "line-1-text")

            tab_to("line-1-text")
            press("KEYS")
            tab_to("line-1-open")
            press(Keys.ARROW_DOWN)
            browser.wait_for(lambda d: d.find_element("id", "line-1-open").get_attribute("value")
                             == "right-to-left", "the open effect chosen by arrow")
            tab_to("keys-toggle")
            press(Keys.ENTER)
            browser.wait_for(lambda d: d.find_element("id", "keys").is_displayed(), "keys")
            # The first key of the English keyboard: its first pictogram.
            press(Keys.TAB)
            key = focused()
            self.assertIsNotNone(key.get_attribute("data-char"), "Tab after Symbols is a key")
            note_ring("the first key")
            character = key.get_attribute("data-char")
            press(Keys.ENTER)
            browser.wait_for(lambda d: d.find_element("id", "line-1-text").get_attribute("value")
                             == "KEYS" + character, "the key's character in line 1")
            self.assertEqual(focused().get_attribute("id"), "line-1-text")

            tab_to("send")
            press(Keys.ENTER)
            browser.wait_for(lambda d: text_of(d, "outcome").startswith("Done: shop"),
                             "the outcome", SEND_LIMIT)
            self.assertEqual(unseen, [])
            self.assertEqual(self.unprovoked_console(browser), [])
        status, _, body = self.page.service.call("GET", "/api/v1/fans/shop/table", token=self.token)
        self.assertEqual(status, 200)
        line = json.loads(body)["lines"][0]
        self.assertEqual((line["open"], line["text"][:4]), ("right-to-left", "KEYS"))

    def test_a_chinese_browser_gets_the_chinese_page_until_switched(self):
        with Browser(PHONE) as browser:
            driver = browser.driver
            agent = driver.execute_script("return navigator.userAgent")
            driver.execute_cdp_cmd("Emulation.setUserAgentOverride",
                                   {"userAgent": agent, "acceptLanguage": "zh-CN,zh"})
            self.page.open(browser)
            browser.wait_for(lambda d: d.find_element("id", "pair-code").is_displayed(),
                             "the pairing view")
            self.assertEqual(driver.execute_script("return document.documentElement.lang"),
                             "zh-CN")
            self.assertEqual(text_of(driver, "pair-heading"), "配对此设备")
            self.page.pair(browser)
            line = driver.find_element("id", "line-1-text")
            self.assertEqual(line.accessible_name, "第 1 行")
            self.assertEqual(driver.find_element("id", "line-1-turn").accessible_name,
                             "第 1 行旋转方式")
            findings = axe(driver, AXE)
            self.assertEqual(findings, [], describe(findings))

            switch = driver.find_element("id", "language")
            self.assertEqual((switch.text, switch.get_attribute("lang")), ("English", "en"))
            switch.click()
            browser.wait_for(lambda d: d.find_element("id", "line-1-text").accessible_name
                             == "Line 1", "the English page")
            driver.refresh()
            browser.wait_for(lambda d: d.find_element("id", "main-view").is_displayed(),
                             "the main view again")
            self.assertEqual(driver.execute_script("return document.documentElement.lang"), "en")
            self.assertEqual(driver.find_element("id", "language").text, "中文")
            self.assertEqual(self.unprovoked_console(browser), [])

    def test_nothing_is_wider_than_the_screen_and_the_preview_moves_nothing(self):
        # A desktop's screen, where the preview is in view from the start.
        with Browser(DESKTOP) as browser:
            driver = browser.driver
            browser.before_scripts(WATCH_SHIFTS)
            self.page.pair(browser)
            # Loaded again with the token held: no input, so any shift is the page's own.
            driver.refresh()
            browser.wait_for(lambda d: text_of(d, "status") == "Connected", "connected")
            browser.wait_for(lambda d: text_of(d, "preview-state") == "Preview up to date",
                             "the preview")
            browser.wait_for(lambda d: d.execute_script(
                "const image = document.getElementById('preview');"
                "return image.complete && image.naturalWidth > 0"), "the preview drawn")
            shifts = driver.execute_script("return window.rotaluxShifts")
            self.assertEqual([shift for shift in shifts if shift["value"] > 0], [])
            for width in (360, 390, 430, 1280):
                browser.resize(Size(width, 800, width < 800))
                wide = driver.execute_script(
                    "return [document.documentElement.scrollWidth, innerWidth]")
                self.assertLessEqual(wide[0], wide[1], f"at {width} px wide")

            # On a phone the last line, typed into, is in sight below the preview.
            browser.resize(PHONE)
            driver.find_element("id", "line-8-text").click()
            driver.find_element("id", "line-8-text").send_keys("LAST")
            browser.wait_for(lambda d: text_of(d, "preview-state") == "Preview up to date",
                             "the preview of line 8")
            preview, field, height = driver.execute_script(IN_SIGHT)
            self.assertGreaterEqual(preview["top"], 0)
            self.assertGreaterEqual(field["top"], preview["bottom"], "the field under the preview")
            # Within a pixel: the browser scrolls a field in by fractions.
            self.assertLessEqual(field["bottom"], height + 1)
            self.assertEqual(self.unprovoked_console(browser), [])

if __name__ == "__main__":
    ROTALUXD = sys.argv.pop(1)
    sys.argv.pop(1)
    AXE = sys.argv.pop(1)
    unittest.main()
