"""Reading what a program under test writes, with a bound on every wait."""

import os
import select
import time


def read_line(stream, limit):
    """One line of `stream` within `limit` seconds, or None."""
    deadline = time.monotonic() + limit
    line = b""
    while not line.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            return None
        byte = os.read(stream.fileno(), 1)
        if not byte:
            return None
        line += byte
    return line.decode()
