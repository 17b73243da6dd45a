#!/usr/bin/env python3
"""Fails on a paragraph of the guides longer than the limit.

A paragraph is a run of text lines: blank lines, headings, tables and code
blocks (fenced, or indented by four spaces after a blank line) end one, and
each item of a list is a paragraph of its own. Prints FILE:LINE: N lines for
each longer one; exits 1 when there is any.

Usage: check_paragraphs.py LIMIT FILE...
"""

import re
import sys

ITEM = re.compile(r"^\s*(?:[-*]|\d+\.)\s")


def paragraphs(lines):
    """Yields (first line number, line count) of each paragraph."""
    start, count = None, 0
    in_fence = False
    previous_blank = True
    in_code = False
    for number, line in enumerate(lines, start=1):
        blank = not line.strip()
        if line.lstrip().startswith("```"):
            in_fence = not in_fence
            ends = True
        elif in_fence:
            ends = True
        elif in_code and (blank or line.startswith("    ")):
            ends = True
        elif previous_blank and line.startswith("    ") and not ITEM.match(line):
            in_code = True
            ends = True
        else:
            in_code = False
            ends = blank or line.startswith("#") or line.lstrip().startswith("|")
        if ends or ITEM.match(line):
            if start is not None:
                yield start, count
            start, count = None, 0
        if not ends:
            if start is None:
                start = number
            count += 1
        previous_blank = blank
    if start is not None:
        yield start, count


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    limit = int(sys.argv[1])
    faults = []
    for name in sys.argv[2:]:
        with open(name, encoding="utf-8") as guide:
            lines = guide.read().splitlines()
        faults += [f"{name}:{first}: {count} lines, more than {limit}"
                   for first, count in paragraphs(lines) if count > limit]
    print("\n".join(faults))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
