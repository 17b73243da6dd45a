#!/usr/bin/env python3
"""Checks every #include of src/, cli/ and rotaluxd/ against the layer table of docs/DEVELOPING.md.

The table, under the heading "## Layers", has one row per folder: the folder in
backticks (`src/x/`, a folder inside one such as `src/x/y/`, `cli/` or `rotaluxd/`), then the
folders it may include (also in backticks, by their path under src/: `x`, `x/y`)
and the libraries it may use (`Qt`, `hidapi`, `udev`, `nlohmann_json`, `Boost`, `OpenSSL`). A folder
named lets in every folder inside it that has no row of its own; a file belongs
to the deepest row that holds it, and may always include the files of that row.
Prints FILE:LINE: REASON for each include against the table, and for a folder of
source files that no row holds; exits 1 when there is any.

Usage: check_layers.py SOURCE_DIR
"""

import pathlib
import re
import sys

GUIDE = "docs/DEVELOPING.md"
HEADING = "## Layers"
ROW = re.compile(r"^\|\s*`((?:src/)?[a-z_]+(?:/[a-z_]+)*)/`\s*\|(.*)\|\s*$")
NAME = re.compile(r"`([^`]+)`")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# The libraries a row may name, by the headers that use them.
LIBRARIES = {
    "Qt": re.compile(r"^Qt?[A-Z][A-Za-z]*(/|$)"),
    "hidapi": re.compile(r"^hidapi/"),
    "udev": re.compile(r"^libudev\.h$"),
    "nlohmann_json": re.compile(r"^nlohmann/"),
    "Boost": re.compile(r"^boost/"),
    "OpenSSL": re.compile(r"^openssl/"),
}
SOURCE_SUFFIXES = {".h", ".cpp"}


def read_layers(guide):
    """{folder: allowed names}, folder as "src/x", "src/x/y", "cli" or "rotaluxd"."""
    layers = {}
    in_section = False
    for line in guide.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_section = line.strip() == HEADING
            continue
        match = ROW.match(line) if in_section else None
        if match:
            layers[match.group(1)] = set(NAME.findall(match.group(2)))
    return layers


def row_of(folder, layers):
    """The deepest row holding `folder` ("src/x/y/z"), or None."""
    parts = folder.split("/")
    for end in range(len(parts), 0, -1):
        candidate = "/".join(parts[:end])
        if candidate in layers:
            return candidate
    return None


def is_within(folder, name):
    return folder == name or folder.startswith(name + "/")


def check_file(path, root, row, layers, subsystems):
    allowed = layers[row]
    shown = path.relative_to(root)
    lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
    for number, line in enumerate(lines, start=1):
        match = INCLUDE.match(line)
        if not match:
            continue
        quote, target = match.groups()
        if quote == "<":
            for library, header in LIBRARIES.items():
                if header.match(target) and library not in allowed:
                    yield f"{shown}:{number}: {row}/ may not use {library} (<{target}>)"
            continue
        if "/" not in target:
            continue
        if target.split("/")[0] not in subsystems:
            yield f'{shown}:{number}: "{target}" is not in a folder of src/'
            continue
        into = row_of("src/" + target.rsplit("/", 1)[0], layers)
        if into == row:
            continue
        into_name = into.removeprefix("src/") if into else target.rsplit("/", 1)[0]
        if not any(is_within(into_name, name) for name in allowed):
            yield f'{shown}:{number}: {row}/ may not include {into_name}/ ("{target}")'


def check(root):
    layers = read_layers(root / GUIDE)
    if not layers:
        return [f"{GUIDE}: no layer table under '{HEADING}'"]
    subsystems = {p.name for p in (root / "src").iterdir() if p.is_dir()}
    faults = []
    files = []
    for top in ("src", "cli", "rotaluxd"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES:
                continue
            folder = path.parent.relative_to(root).as_posix()
            files.append((path, folder, row_of(folder, layers)))
    unheld = sorted({folder for _, folder, row in files if row is None})
    faults.extend(f"{folder}/: not in the layer table of {GUIDE}" for folder in unheld)
    for path, _, row in files:
        if row is not None:
            faults.extend(check_file(path, root, row, layers, subsystems))
    return faults


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    faults = check(pathlib.Path(sys.argv[1]))
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
