#!/usr/bin/env python3
"""Checks every #include of src/ and cli/ against the layer table of DEVELOPING.md.

The table, under the heading "## Layers", has one row per folder: the folder in
backticks, then the folders it may include (also in backticks, by their name
under src/) and the libraries it may use (`Qt`, `hidapi`, `udev`). A folder may
always include its own files. Prints FILE:LINE: REASON for each include against
the table, and for a folder of src/ that the table does not name; exits 1 when
there is any.

Usage: check_layers.py SOURCE_DIR
"""

import pathlib
import re
import sys

HEADING = "## Layers"
ROW = re.compile(r"^\|\s*`((?:src/)?[a-z_]+)/`\s*\|(.*)\|\s*$")
NAME = re.compile(r"`([^`]+)`")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# The libraries a row may name, by the headers that use them.
LIBRARIES = {
    "Qt": re.compile(r"^Qt?[A-Z][A-Za-z]*(/|$)"),
    "hidapi": re.compile(r"^hidapi/"),
    "udev": re.compile(r"^libudev\.h$"),
}
SOURCE_SUFFIXES = {".h", ".cpp"}


def read_layers(readme):
    """{folder: allowed names}, folder as "src/x" or "cli"."""
    layers = {}
    in_section = False
    for line in readme.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_section = line.strip() == HEADING
            continue
        match = ROW.match(line) if in_section else None
        if match:
            layers[match.group(1)] = set(NAME.findall(match.group(2)))
    return layers


def folder_of(path, root):
    parts = path.relative_to(root).parts
    return "/".join(parts[:2]) if parts[0] == "src" else parts[0]


def check_file(path, root, layers, subsystems):
    folder = folder_of(path, root)
    allowed = layers[folder]
    own = folder.split("/")[-1]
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
                    yield f"{shown}:{number}: {folder}/ may not use {library} (<{target}>)"
            continue
        if "/" not in target:
            continue
        into = target.split("/")[0]
        if into == own:
            continue
        if into not in subsystems:
            yield f'{shown}:{number}: "{target}" is not in a folder of src/'
        elif into not in allowed:
            yield f'{shown}:{number}: {folder}/ may not include {into}/ ("{target}")'


def check(root):
    layers = read_layers(root / "DEVELOPING.md")
    if not layers:
        return [f"DEVELOPING.md: no layer table under '{HEADING}'"]
    subsystems = {p.name for p in (root / "src").iterdir() if p.is_dir()}
    faults = [
        f"src/{name}/: not in the layer table of DEVELOPING.md"
        for name in sorted(subsystems)
        if f"src/{name}" not in layers
    ]
    for top in ("src", "cli"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and folder_of(path, root) in layers:
                faults.extend(check_file(path, root, layers, subsystems))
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
