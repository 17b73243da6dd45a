#!/usr/bin/env python3
"""Every section of README.md or of a manual page that a text of the programs
or of the manual pages names exists.

A text names a section as "TITLE" in README.md, or as "TITLE" in PAGE(N)
(*PAGE*(N) in a page's scdoc source). Such a reference in a string of src/,
cli/ or tools/, or in packaging/man/*.scd, must name a heading of README.md,
or of packaging/man/PAGE.N.scd, which is the page that gets installed.

Usage: section_references_test.py SOURCE_DIR
"""
import pathlib
import re
import sys
import tempfile
import unittest

REFERENCE = re.compile(r'"([^"\n]{1,80})" in (README\.md|\*?[a-z][a-z0-9-]*\*?\(\d\))')
HEADING = re.compile(r"^#+ +(.+?) *$", re.MULTILINE)
SOURCE_SUFFIXES = {".cpp", ".h"}

SOURCE_DIR = None


def references(root):
    """(file, title, document) for every reference in the tree."""
    files = [p for top in ("src", "cli", "tools") for p in sorted((root / top).rglob("*"))
             if p.suffix in SOURCE_SUFFIXES]
    files += sorted((root / "packaging" / "man").glob("*.scd"))
    for path in files:
        # C++ strings escape their quotes; raw strings do not.
        text = path.read_text(encoding="utf-8", errors="replace").replace('\\"', '"')
        for title, document in REFERENCE.findall(text):
            yield path.relative_to(root), title, document.replace("*", "")


def sections(root, document):
    """The headings of README.md or of a manual page; None when there is no such file."""
    if document == "README.md":
        path = root / "README.md"
    else:
        page, number = re.fullmatch(r"([a-z0-9-]+)\((\d)\)", document).groups()
        path = root / "packaging" / "man" / f"{page}.{number}.scd"
    if not path.is_file():
        return None
    return set(HEADING.findall(path.read_text(encoding="utf-8")))


def faults(root):
    found = list(references(root))
    for path, title, document in found:
        headings = sections(root, document)
        if headings is None:
            yield f"{path}: names \"{title}\" in {document}, which is not installed"
        elif title not in headings:
            yield f"{path}: names \"{title}\" in {document}, which has no such section"


class SectionReferencesTest(unittest.TestCase):
    def test_every_section_named_by_the_programs_and_pages_exists(self):
        root = pathlib.Path(SOURCE_DIR)
        self.assertTrue(list(references(root)), "no reference found: the pattern is stale")
        self.assertEqual(list(faults(root)), [])

    def test_a_section_or_a_page_that_does_not_exist_is_named(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "packaging" / "man").mkdir(parents=True)
            (root / "cli").mkdir()
            (root / "README.md").write_text("# Tool\n\n## When the fan is not found\n")
            (root / "packaging" / "man" / "tool.1.scd").write_text("tool(1)\n\n# THE FAN\n")
            (root / "cli" / "send.cpp").write_text(
                'const char* a = "see \\"When the fan is not found\\" in README.md";\n'
                'const char* b = "see \\"The fan on Linux\\" in README.md";\n'
                'const char* c = R"(see "THE FAN" in tool(1))";\n'
                'const char* d = R"(see "THE FAN" in missing(1))";\n')
            (root / "packaging" / "man" / "other.1.scd").write_text(
                'See "THE FANS" in *tool*(1).\n')
            self.assertEqual(sorted(faults(root)), [
                'cli/send.cpp: names "THE FAN" in missing(1), which is not installed',
                'cli/send.cpp: names "The fan on Linux" in README.md, which has no such section',
                'packaging/man/other.1.scd: names "THE FANS" in tool(1), which has no such section',
            ])


if __name__ == "__main__":
    SOURCE_DIR = sys.argv.pop(1)
    unittest.main()
