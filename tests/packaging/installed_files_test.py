#!/usr/bin/env python3
"""What `cmake --install` puts in place for the desktop, checked as installed.

Usage: installed_files_test.py SOURCE_DIR BUILD_DIR PROGRAM_DIR

PROGRAM_DIR is where the built programs are started (BUILD_DIR, or the
folder of scripts that run them under an emulator).

Installs the build folder under /usr into a temporary DESTDIR and checks the
desktop entry and the AppStream file with their own validators, the type of
.led files with update-mime-database, the icons' sizes, and that every file
names the same id, type, version and pictures.
"""
import configparser
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

SOURCE, BUILD, PROGRAMS = sys.argv.pop(1), sys.argv.pop(1), sys.argv.pop(1)
DESKTOP_ID = "org.rotalux.Rotalux"
MIME_TYPE = "application/x-rotalux-message"
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=50, **kwargs)


class InstalledFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.destdir = tempfile.TemporaryDirectory()
        done = run("cmake", "--install", BUILD, "--prefix", "/usr",
                   env=dict(os.environ, DESTDIR=cls.destdir.name))
        assert done.returncode == 0, done.stderr
        cls.share = os.path.join(cls.destdir.name, "usr/share")

    @classmethod
    def tearDownClass(cls):
        cls.destdir.cleanup()

    def path(self, *parts):
        return os.path.join(self.share, *parts)

    def desktop_entry(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.path("applications", DESKTOP_ID + ".desktop"), encoding="utf-8")
        return entry["Desktop Entry"]

    def metainfo(self):
        return ET.parse(self.path("metainfo", DESKTOP_ID + ".metainfo.xml")).getroot()

    def test_validators_pass(self):
        for command in (
            ["desktop-file-validate", self.path("applications", DESKTOP_ID + ".desktop")],
            ["appstreamcli", "validate", "--no-net", "--no-color",
             self.path("metainfo", DESKTOP_ID + ".metainfo.xml")],
        ):
            with self.subTest(command=command[0]):
                done = run(*command)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                self.assertNotIn("W:", done.stdout)
                self.assertNotIn("E:", done.stdout)

    def test_the_entry_opens_led_files_with_one_file_argument(self):
        entry = self.desktop_entry()
        self.assertEqual(entry["Exec"], "rotalux %f")
        self.assertEqual(entry["Icon"], DESKTOP_ID)
        self.assertEqual(entry["MimeType"], MIME_TYPE + ";")
        for keyword in ("LED", "fan", "message", "USB"):
            self.assertIn(keyword, entry["Keywords"].split(";"))

    def test_led_files_get_the_type_and_its_comment(self):
        with tempfile.TemporaryDirectory() as mime:
            os.makedirs(os.path.join(mime, "packages"))
            with open(self.path("mime/packages/rotalux.xml"), "rb") as src:
                data = src.read()
            with open(os.path.join(mime, "packages/rotalux.xml"), "wb") as dst:
                dst.write(data)
            done = run("update-mime-database", mime)
            self.assertEqual(done.returncode, 0, done.stderr)
            # It also notes that the folder is not one it searches.
            self.assertNotIn("rror", done.stderr)
            self.assertNotIn("arning", done.stderr)
            with open(os.path.join(mime, "globs2")) as f:
                self.assertIn(f"50:{MIME_TYPE}:*.led", f.read().splitlines())
            with open(os.path.join(mime, "magic"), "rb") as f:
                self.assertIn(b"Row:", f.read())
            described = ET.parse(os.path.join(mime, "application", "x-rotalux-message.xml"))
            comments = [c.text for c in described.getroot()
                        if c.tag.endswith("comment") and not c.attrib]
            self.assertEqual(comments, ["Rotalux message file"])

    def test_icons_have_the_sizes_of_their_folders(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                name = self.path(f"icons/hicolor/{size}x{size}/apps/{DESKTOP_ID}.png")
                with open(name, "rb") as f:
                    head = f.read(24)
                self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", head[16:24]), (size, size))
        ET.parse(self.path(f"icons/hicolor/scalable/apps/{DESKTOP_ID}.svg"))

    def test_every_file_names_the_same_version_type_and_pictures(self):
        component = self.metainfo()
        self.assertEqual(component.findtext("launchable"), DESKTOP_ID + ".desktop")
        self.assertEqual(component.findtext("provides/mediatype"), MIME_TYPE)
        version = component.find("releases/release").get("version")
        for program in ("rotalux", "rotalux-cli", "rotalux-virtual-fan"):
            with self.subTest(program=program):
                done = run(os.path.join(PROGRAMS, program), "--version")
                self.assertEqual(done.stdout, f"{program} {version}\n")
        for image in component.iterfind("screenshots/screenshot/image"):
            with self.subTest(image=image.text):
                self.assertIn(f"/v{version}/docs/", image.text)
                picture = os.path.join(SOURCE, "docs", os.path.basename(image.text))
                self.assertTrue(os.path.isfile(picture), picture)


if __name__ == "__main__":
    unittest.main()
