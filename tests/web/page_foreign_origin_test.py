#!/usr/bin/python3
"""A page of another origin cannot change anything through the service, even
when it holds a valid content token: the browser asks the service before a
request that carries one, and the service refuses a foreign origin; what a
form could post, without a token, is refused alike. Nothing is sent to a
fan and no table is stored.

Usage: page_foreign_origin_test.py ROTALUXD ROTALUX_CLI AXE_SCRIPT
"""

import json
import os
import sys
import tempfile
import unittest

from browser import Browser
from loopback_site import loopback_site
from page_under_test import FANS, PageUnderTest

ROTALUXD = None
TABLE = {"format": "rotalux-table/1", "lines": [{"text": "HELLO"}]}
# The other origin's page: each attempt's outcome as the page saw it.
ATTACK = """
const service = %(service)s;
const token = %(token)s;
const table = %(table)s;
const withToken = {Authorization: `Bearer ${token}`, "Content-Type": "application/json"};
async function attempt(name, path, init) {
  try {
    const response = await fetch(service + path, init);
    return `${name}: answered ${response.type}`;
  } catch (error) {
    return `${name}: failed`;
  }
}
window.outcomes = await Promise.all([
  attempt("send with a token", "/api/v1/send", {method: "POST", headers: withToken,
      body: JSON.stringify({table, fans: "all"})}),
  attempt("store with a token", "/api/v1/tables/x", {method: "PUT", headers: withToken,
      body: JSON.stringify(table)}),
  // What a <form enctype="text/plain"> posts: no token, no question asked first.
  attempt("form post", "/api/v1/send", {method: "POST", mode: "no-cors",
      headers: {"Content-Type": "text/plain"}, body: JSON.stringify({table, fans: "all"})}),
]);
"""
PAGE = ('<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><link rel="icon" href="data:,">'
        '<title>Elsewhere</title><script type="module" src="attack.js"></script></head>'
        '<body><main><h1>Elsewhere</h1></main></body></html>')
OUTCOMES = ["send with a token: failed", "store with a token: failed", "form post: answered opaque"]
# The service's log line of each request the browser made: its question
# before each request with a token, and the form's post itself.
REFUSED = [r"rotaluxd: OPTIONS /api/v1/send 403 \d+ ms token=- ",
           r"rotaluxd: OPTIONS /api/v1/tables/x 403 \d+ ms token=- ",
           r"rotaluxd: POST /api/v1/send 403 \d+ ms token=- "]


class PageForeignOriginTest(unittest.TestCase):
    def test_another_origin_changes_nothing_even_with_a_token(self):
        page = PageUnderTest(self, ROTALUXD)
        token = page.token()
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        with open(os.path.join(folder.name, "attack.js"), "w", encoding="utf-8") as script:
            script.write(ATTACK % {"service": json.dumps(page.origin), "token": json.dumps(token),
                                   "table": json.dumps(TABLE)})
        with open(os.path.join(folder.name, "attack.html"), "w", encoding="utf-8") as html:
            html.write(PAGE)
        elsewhere = loopback_site(self, folder.name)
        self.assertNotEqual(elsewhere.origin, page.origin)

        with Browser() as browser:
            browser.driver.get(elsewhere.url("attack.html"))
            outcomes = browser.wait_for(lambda d: d.execute_script("return window.outcomes"),
                                        "the other origin's attempts")
        self.assertEqual(outcomes, OUTCOMES)
        for pattern in REFUSED:
            page.wait_for_log(pattern)
        self.assertEqual([line for line in page.log() if " /api/v1/" in line
                          and not any(f" {path} 403 " in line
                                      for path in ("/api/v1/send", "/api/v1/tables/x"))], [])

        status, _, body = page.service.call("GET", "/api/v1/fans", token=token)
        self.assertEqual(status, 200)
        self.assertEqual({fan["id"]: fan["holds"] for fan in json.loads(body)["fans"]},
                         dict.fromkeys(FANS))
        self.assertEqual([page.recorded(fan) for fan in FANS], [b""] * len(FANS))
        self.assertEqual(page.service.call("GET", "/api/v1/tables/x", token=token)[0], 404)
        # The same token and table from no page at all are taken: only the origin stopped them.
        status = page.service.call("PUT", "/api/v1/tables/x", json.dumps(TABLE),
                                   {"Content-Type": "application/json"}, token)[0]
        self.assertEqual(status, 201)


if __name__ == "__main__":
    ROTALUXD = sys.argv.pop(1)
    del sys.argv[1:3]
    unittest.main()
