#!/usr/bin/env python3
"""scripts/lib/release.sh on roots and apt folders made here: which release a
root is, which is the other supported one, and which mirror apt's sources name.

Usage: release_lib_test.py SOURCE_DIR
"""
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

LIBRARY = Path(sys.argv.pop(1)) / "scripts" / "lib" / "release.sh"


def run(script, *arguments):
    """What bash prints running SCRIPT after sourcing the library: (status, stdout, stderr)."""
    done = subprocess.run(["bash", "-c", f'source "{LIBRARY}"; {script}', "bash", *arguments],
                          capture_output=True, text=True, timeout=30)
    return done.returncode, done.stdout, done.stderr


class ReleaseLibrary(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.base = Path(folder.name)

    def root(self, os_release, where="etc"):
        root = self.base / f"root{len(list(self.base.iterdir()))}"
        (root / where).mkdir(parents=True)
        (root / where / "os-release").write_text(textwrap.dedent(os_release))
        return root

    def test_a_root_is_the_release_its_os_release_names_and_the_other_is_its_twin(self):
        cases = [
            ('VERSION_ID="12"\nVERSION_CODENAME=bookworm\n', "etc", "12 bookworm 13 trixie"),
            ('VERSION_ID="13"\nVERSION_CODENAME=trixie\n', "etc", "13 trixie 12 bookworm"),
            # A root whose /etc/os-release is missing keeps /usr/lib's.
            ('VERSION_ID="13"\nVERSION_CODENAME=trixie\n', "usr/lib", "13 trixie 12 bookworm"),
        ]
        for text, where, expected in cases:
            with self.subTest(text=text, where=where):
                root = self.root(text, where)
                status, out, err = run('other_release "$1" && echo $release_version '
                                       '$release_codename $other_version $other_codename', root)
                self.assertEqual((status, out.strip()), (0, expected), err)

    def test_a_release_without_a_codename_or_twin_is_refused_by_name(self):
        cases = [
            ('ID=debian\nPRETTY_NAME="Debian GNU/Linux trixie/sid"\n', "no VERSION_CODENAME"),
            ('VERSION_ID="14"\nVERSION_CODENAME=forky\n', "Debian 14 (forky) is not a release"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                status, out, err = run('other_release "$1"', self.root(text))
                self.assertNotEqual(status, 0)
                self.assertIn(message, err)

    def test_the_mirror_is_found_in_either_format_of_apt_sources(self):
        deb822 = """\
            Types: deb
            URIs: http://mirror.example/debian/
            Suites: bookworm bookworm-updates

            Types: deb
            URIs: http://security.example/debian-security
            Suites: bookworm-security
            """
        one_line = """\
            deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example/debian bookworm main
            deb http://security.example/debian-security bookworm-security main
            """
        for name, text in (("sources.list.d/debian.sources", deb822), ("sources.list", one_line)):
            with self.subTest(name):
                apt = self.base / name.replace("/", "-")
                (apt / name).parent.mkdir(parents=True, exist_ok=True)
                (apt / name).write_text(textwrap.dedent(text))
                found = [run('mirror_of "$1" "$2"', archive, apt)[1].strip()
                         for archive in ("debian", "debian-security")]
                self.assertEqual(found, ["http://mirror.example/debian",
                                         "http://security.example/debian-security"])

    def test_apt_sources_that_name_no_debian_mirror_give_nothing(self):
        apt = self.base / "apt"
        (apt / "sources.list.d").mkdir(parents=True)
        (apt / "sources.list.d" / "other.list").write_text("deb https://packages.example/apt stable main\n")
        self.assertEqual(run('mirror_of debian "$1"', apt), (0, "", ""))


if __name__ == "__main__":
    unittest.main()
