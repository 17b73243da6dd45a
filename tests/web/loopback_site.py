"""A folder served over HTTP on 127.0.0.1 at a port of its own, for as long as
a test needs it: a page of the test's making at an origin of its own."""

import functools
import http.server
import threading

END_LIMIT = 10


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *_):
        pass


class LoopbackSite:
    """Serves `folder` at http://127.0.0.1:PORT/ from a thread until `close`."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.origin = f"http://127.0.0.1:{self._server.server_address[1]}"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def url(self, path):
        return f"{self.origin}/{path.lstrip('/')}"

    def close(self):
        self._server.shutdown()
        self._server.server_close()
        self._thread.join(END_LIMIT)


def loopback_site(test, folder):
    """A LoopbackSite of `folder`, closed with the test."""
    site = LoopbackSite(folder)
    test.addCleanup(site.close)
    return site
