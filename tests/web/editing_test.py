#!/usr/bin/env python3
"""Editing in the page: the preview of the lines, the service's words for a
line it refuses, a picture from a file, the symbol keys and stored tables."""

import base64
import json
import struct
import zlib

from page_session import LED_TYPE, PageTest, main


def png(width, height, lit):
    """A grey PNG where lit(x, y) is white, else black."""
    rows = b"".join(b"\0" + bytes(255 if lit(x, y) else 0 for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


def read(path):
    with open(path, "rb") as file:
        return file.read()


class Editing(PageTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The page's policy keeps its own scripts from fetching blob: URLs; the
        # test reads the preview's bytes from one.
        cls.driver.execute_cdp_cmd("Page.setBypassCSP", {"enabled": True})

    def setUp(self):
        super().setUp()
        self.pair()

    def shown_preview(self):
        """The bytes of the picture the preview box shows, read from its blob: URL."""
        encoded = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            fetch(document.getElementById('preview').src).then((r) => r.arrayBuffer()).then((b) => {
              let s = ''; for (const c of new Uint8Array(b)) s += String.fromCharCode(c);
              done(btoa(s));
            }, () => done(''));""")
        return base64.b64decode(encoded)

    def wait_preview(self):
        self.until(lambda: self.text_of("preview-state") == "Preview up to date", "preview")

    def service_preview(self, document, query="format=png&size=300"):
        status, _, body = self.api("POST", f"/api/v1/preview?{query}", json.dumps(document).encode(),
                                   {"Content-Type": "application/json"})
        return status, body

    def test_the_preview_is_the_service_s_picture_of_the_lines(self):
        self.find("line-1-text").send_keys("HELLO")
        self.find("line-2-text").send_keys("FAN")
        self.find("line-2-turn").send_keys("Clockwise")
        self.wait_preview()
        document = {"format": "rotalux-table/1", "mode": "en", "lines": [
            {"text": "HELLO"}, {"text": "FAN", "turn": "clockwise"}]}
        status, expected = self.service_preview(document)
        self.assertEqual(status, 200)
        self.assertEqual(self.shown_preview(), expected)
        self.assertEqual(self.find("preview").get_attribute("alt"),
                         "Preview of the table as the fan paints it")

        self.find("animate").click()
        self.until(lambda: self.shown_preview()[:6] == b"GIF89a", "animation")
        self.find("line-1-text").send_keys("!")
        self.wait_preview()
        self.until(lambda: self.shown_preview()[:4] == b"\x89PNG", "back to the still")

    def test_a_line_the_mode_cannot_take_shows_the_service_s_words_under_it(self):
        self.refusals = {422}
        self.find("mode-cn").click()
        # Each with the window's own words: its hint on the limit, its
        # message box for a character it does not take.
        cases = (("Chinese mode, too long", "cn", "中" * 13, "中文最多12个汉字"),
                 ("English mode, a character it lacks", "en", "é",
                  "The character input does not meet the requirement!"))
        for name, mode, text, window_words in cases:
            with self.subTest(name):
                self.find(f"mode-{mode}").click()
                self.retype("line-1-text", "OK")
                field = self.retype("line-2-text", text)
                document = {"format": "rotalux-table/1", "mode": mode,
                            "lines": [{"text": "OK"}, {"text": text}]}
                status, body = self.service_preview(document)
                self.assertEqual(status, 422)
                problem = json.loads(body)
                self.assertEqual(problem["line"], 2)
                self.assertIn(window_words, problem["detail"])
                self.until(lambda: self.text_of("line-2-message") == problem["detail"], problem["detail"])
                self.assertEqual(self.text_of("line-1-message"), "")
                self.assertEqual(field.get_attribute("aria-describedby"), "line-2-message")
        self.retype("line-2-text", "")
        self.wait_preview()
        self.assertEqual(self.text_of("line-2-message"), "")

    def test_a_picture_from_a_file_becomes_the_line_s_columns(self):
        picture = self.path("bar.png")
        with open(picture, "wb") as out:
            out.write(png(156, 7, lambda x, y: x < 40))
        self.find("line-1-picture").send_keys(picture)
        clear = self.find("line-1-clear-picture")
        self.until(clear.is_displayed, "clear button")
        self.wait_preview()
        status, _, body = self.api("POST", "/api/v1/pictures?mode=en", read(picture),
                                   {"Content-Type": "image/png"})
        self.assertEqual(status, 200)
        columns = json.loads(body)["picture"]
        document = {"format": "rotalux-table/1", "mode": "en",
                    "lines": [{"text": "", "picture": columns}]}
        self.assertEqual(self.shown_preview(), self.service_preview(document)[1])
        clear.click()
        self.until(lambda: not clear.is_displayed(), "clear button hidden")

    def test_a_key_puts_its_character_at_the_caret_of_the_line_last_focused(self):
        self.refusals = {422}  # 26 characters are wider than an English row
        toggle = self.find("keys-toggle")
        self.assertEqual(toggle.get_attribute("aria-expanded"), "false")
        toggle.click()
        self.assertEqual(toggle.get_attribute("aria-expanded"), "true")
        field = self.find("line-3-text")
        field.send_keys("AB")
        self.driver.execute_script("arguments[0].setSelectionRange(1, 1)", field)
        heart = self.driver.find_element("css selector", '#keys [data-char="\u00a1"]')
        self.assertEqual(heart.get_attribute("aria-label"), "heart")
        heart.click()
        self.assertEqual(field.get_attribute("value"), "A\u00a1B")
        self.assertEqual(self.driver.switch_to.active_element, field)
        self.assertEqual(self.driver.execute_script("return arguments[0].selectionStart", field), 2)
        # Past English mode's 26 characters a key is refused.
        field.send_keys("C" * 23)
        heart.click()
        self.assertEqual(len(field.get_attribute("value")), 26)
        # Chinese mode's keyboard has its own pictograms.
        self.find("mode-cn").click()
        self.until(lambda: self.driver.find_elements("css selector", '#keys [data-char="\u00b0"]'))
        self.assertEqual(self.driver.find_elements("css selector", '#keys [data-char="\u00a1"]'), [])
        toggle.click()
        self.assertFalse(self.find("keys").is_displayed())

    def test_stored_tables_are_saved_loaded_deleted_and_uploaded(self):
        self.find("line-1-text").send_keys("KEPT")
        # Without a name the page says one is needed, and asks nothing of the service.
        self.find("stored-save").click()
        self.until(lambda: self.text_of("stored-message")
                   == "Type a name under Table name to save the lines as a table.")
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "stored-name")
        self.assertEqual(json.loads(self.api("GET", "/api/v1/tables")[2])["tables"], [])
        self.find("stored-name").send_keys("kept")
        self.find("stored-save").click()
        self.until(lambda: self.text_of("stored-message") == "Saved “kept”.")
        status, _, body = self.api("GET", "/api/v1/tables/kept")
        self.assertEqual((status, json.loads(body)["lines"][0]["text"]), (200, "KEPT"))

        self.retype("line-1-text", "")
        self.find("stored-load").click()
        self.until(lambda: self.find("line-1-text").get_attribute("value") == "KEPT")

        # A name the service refuses, in its words.
        self.refusals = {400}
        self.retype("stored-name", "no/such name")
        self.find("stored-save").click()
        self.until(lambda: self.text_of("stored-message") not in ("", "Loaded “kept”."))

        led = self.path("uploaded.led")
        self.cli("new", "-o", led, "FROM", "FILE")
        self.find("stored-upload").send_keys(led)
        self.until(lambda: self.find("line-2-text").get_attribute("value") == "FILE", "uploaded")
        status, _, body = self.api("GET", "/api/v1/tables/uploaded", headers={"Accept": LED_TYPE})
        self.assertEqual((status, body), (200, read(led)))

        # The same file again keeps the table stored under its name.
        self.refusals = {400, 412}
        self.find("stored-upload").send_keys(led)
        self.until(lambda: self.text_of("stored-message").startswith(
            "A table “uploaded” is stored already"), "the upload refused")

        # Another client's change since the page loaded or saved a table is
        # not overwritten unasked, nor a table the page never saw.
        dialog = self.find("stored-conflict")
        theirs = json.dumps({"format": "rotalux-table/1", "lines": [{"text": "THEIRS"}]}).encode()
        for name, choice, kept in (("kept", "stored-conflict-overwrite", "MINE"),
                                   ("made-elsewhere", "stored-conflict-reload", "THEIRS")):
            with self.subTest(name):
                self.retype("line-1-text", "MINE")
                self.retype("stored-name", name)
                if name == "kept":
                    self.find("stored-save").click()
                    self.until(lambda: self.text_of("stored-message") == "Saved “kept”.")
                self.assertIn(self.api("PUT", f"/api/v1/tables/{name}", theirs,
                                       {"Content-Type": "application/json"})[0], (200, 201))
                self.find("stored-save").click()
                self.until(dialog.is_displayed, "the stored table's conflict")
                self.assertIn(f"“{name}”", self.text_of("stored-conflict-text"))
                self.find(choice).click()
                self.until(lambda: not dialog.is_displayed())
                self.until(lambda: json.loads(self.api("GET", f"/api/v1/tables/{name}")[2])
                           ["lines"][0]["text"] == kept, f"{name} holds {kept}")
                self.until(lambda: self.find("line-1-text").get_attribute("value") == kept)

        self.driver.find_element("css selector", "#stored option[value=kept]").click()
        self.find("stored-delete").click()
        self.until(lambda: self.text_of("stored-message") == "Deleted “kept”.")
        self.assertEqual(self.api("GET", "/api/v1/tables/kept")[0], 404)


if __name__ == "__main__":
    main()
