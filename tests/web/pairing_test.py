#!/usr/bin/env python3
"""Pairing the page with a code, the token kept across a reload, and
forgetting the device."""

import json

from page_session import PageTest, main


class Pairing(PageTest):
    def test_a_wrong_code_then_a_void_one_say_so_and_a_good_one_pairs(self):
        self.refusals = {403, 410}
        self.forget_in_browser()
        self.open_page()
        self.until(lambda: self.find("pair-code").is_displayed())
        self.pairing_code()
        cases = (("WRONG-CODE", "That code is wrong: check it and try again."),
                 # A code another device has used is void.
                 (None, "That code is no longer valid: make a new one with rotaluxd pair."))
        for code, said in cases:
            with self.subTest(said):
                if code is None:
                    code = self.pairing_code()
                    used = self.api("POST", "/api/v1/pair", json.dumps({"code": code}).encode(),
                                    {"Content-Type": "application/json"})
                    self.assertEqual(used[0], 201)
                field = self.find("pair-code")
                field.clear()
                field.send_keys(code + "\n")  # Enter in the code field submits
                self.until(lambda: self.text_of("pair-message") == said, said)
                self.assertIsNone(self.held_token())

        field = self.find("pair-code")
        field.clear()
        field.send_keys(self.pairing_code())
        self.find("pair-name").send_keys("phone")
        self.find("pair-submit").click()
        self.until(lambda: self.find("main-view").is_displayed())
        self.assertFalse(self.find("pair-view").is_displayed())
        status, _, body = self.api("GET", "/api/v1/tokens", token=self.service.token("admin", "lister"))
        self.assertEqual(status, 200)
        self.assertIn("phone", [token["name"] for token in json.loads(body)["tokens"]])

    def test_the_token_stays_over_a_reload_and_forgetting_revokes_it(self):
        self.pair()
        token = self.held_token()
        self.assertTrue(token)
        self.open_page()
        self.until(lambda: self.text_of("status") == "Connected")
        self.assertTrue(self.find("main-view").is_displayed())
        self.assertEqual(self.held_token(), token)
        self.assertNotIn(token, self.driver.page_source)

        self.find("forget").click()
        self.until(lambda: self.find("pair-view").is_displayed(), "pairing view")
        self.assertIsNone(self.held_token())
        status, _, _ = self.api("GET", "/api/v1/fans", token=token)
        self.assertEqual(status, 401)

    def test_a_token_the_service_refuses_is_dropped_for_the_pairing_view(self):
        self.refusals = {401}
        self.pair()
        self.forget_in_browser()
        self.open_page()  # no token: the pairing view asks nothing
        self.driver.execute_script("localStorage.setItem('rotalux-token', 'rtx_' + 'x'.repeat(43))")
        self.open_page()
        self.until(lambda: self.find("pair-view").is_displayed(), "pairing view")
        self.assertIsNone(self.held_token())


if __name__ == "__main__":
    main()
