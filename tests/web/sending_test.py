#!/usr/bin/env python3
"""Sending from the page: the fan takes the table's image, another client's
change shows without a reload, a busy fan offers to try again, and a table
changed elsewhere asks which one wins."""

import http.client
import json
import os

from page_session import LED_TYPE, WAIT_LIMIT, PageTest, main

COUNT_PUTS = """
window.puts = 0;
const fetched = window.fetch;
window.fetch = (url, options) => {
  if (options && options.method === 'PUT') window.puts++;
  return fetched(url, options);
};"""


class Sending(PageTest):
    # A silent fan's download runs until the service ends.
    FANS = ("shop", "quiet,silent-after=3")

    def setUp(self):
        super().setUp()
        self.pair()
        self.choose("shop")

    def choose(self, fan):
        self.driver.find_element("css selector", f"#target option[value='{fan}']").click()

    def send_led(self, fan, *rows):
        led = self.path("other.led")
        self.cli("new", "-o", led, *rows)
        with open(led, "rb") as file:
            return self.api("PUT", f"/api/v1/fans/{fan}/table", file.read(), {"Content-Type": LED_TYPE})

    def test_a_sent_table_is_the_image_the_fan_recorded(self):
        self.retype("line-1-text", "HELLO")
        self.retype("line-2-text", "FAN")
        self.find("send").click()
        self.until(lambda: self.text_of("outcome").startswith("Done: shop took the table at "), "done")
        progress = self.find("progress")
        self.assertEqual(progress.get_attribute("value"), progress.get_attribute("max"))
        led = self.path("sent.led")
        self.cli("new", "-o", led, "HELLO", "FAN")
        image = self.path("sent.bin")
        self.cli("image", led, "-o", image)
        with open(os.path.join(self.record, "shop.bin"), "rb") as recorded, open(image, "rb") as expected:
            self.assertEqual(recorded.read(), expected.read())
        self.until(lambda: "holds “HELLO”" in self.find("fans").text, "the list says so")

    def test_another_client_s_send_shows_in_the_list_and_a_send_on_it_is_a_conflict(self):
        self.refusals = {412}
        self.retype("line-1-text", "MINE")
        self.find("send").click()
        self.until(lambda: self.text_of("outcome").startswith("Done"))
        self.assertEqual(self.send_led("shop", "THEIRS")[0], 200)
        item = "#fans li[data-fan=shop]"
        self.until(lambda: "“THEIRS”" in self.driver.find_element("css selector", item).text, "held")

        dialog = self.find("conflict")
        theirs = "THEIRS"
        for round_, choice in enumerate(("escape", "conflict-reload", "conflict-overwrite")):
            with self.subTest(choice):
                self.retype("line-1-text", "MINE AGAIN")
                self.find("send").click()
                self.until(dialog.is_displayed, "conflict")
                self.assertEqual(dialog.get_attribute("role"), "alertdialog")
                active = self.driver.switch_to.active_element
                self.assertIn(active.get_attribute("id"), ("conflict-reload", "conflict-overwrite"))
                if choice == "escape":
                    active.send_keys("\ue00c")
                    self.until(lambda: not dialog.is_displayed())
                    self.assertEqual(self.find("line-1-text").get_attribute("value"), "MINE AGAIN")
                elif choice == "conflict-reload":
                    self.find(choice).click()
                    self.until(lambda: self.find("line-1-text").get_attribute("value") == theirs)
                else:
                    self.find(choice).click()
                    self.until(lambda: self.text_of("outcome").startswith("Done"), "sent anyway")
                    status, _, body = self.api("GET", "/api/v1/fans/shop/table")
                    self.assertEqual(json.loads(body)["lines"][0]["text"], "MINE AGAIN")
                if choice != "conflict-overwrite":
                    # Another client's change again, for the next choice.
                    theirs = f"THEIRS {round_ + 2}"
                    self.send_led("shop", theirs)

    def test_a_send_while_another_runs_says_the_fan_is_busy_and_tries_again(self):
        self.refusals = {409}
        self.choose("quiet")
        led = self.path("long.led")
        self.cli("new", "-o", led, "LONG")
        other = http.client.HTTPConnection("127.0.0.1", self.port, timeout=WAIT_LIMIT)
        self.addCleanup(other.close)
        with open(led, "rb") as file:
            other.request("PUT", "/api/v1/fans/quiet/table", body=file.read(),
                          headers={"Content-Type": LED_TYPE, "Authorization": f"Bearer {self.admin_token()}"})
        self.until(lambda: "quiet — busy" in self.find("fans").text, "the other download runs")
        self.retype("line-1-text", "WAIT")
        self.find("send").click()
        busy = "The fan is busy with another download: try again when it has ended."
        self.until(lambda: self.text_of("outcome") == busy, "busy")
        retry = self.find("retry")
        self.assertTrue(retry.is_displayed())
        self.driver.execute_script(COUNT_PUTS)
        retry.click()
        self.until(lambda: self.driver.execute_script("return window.puts") == 1, "sent again")
        self.until(lambda: self.text_of("outcome") == busy and retry.is_displayed(), "busy again")


if __name__ == "__main__":
    main()
