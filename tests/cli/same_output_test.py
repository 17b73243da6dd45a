#!/usr/bin/python3
"""Runs the same commands with two builds of rotalux-cli, this machine's own and
one built for another architecture (run through its emulator), and checks that
they give the same bytes: exit status, stdout, stderr and every file written.

  same_output_test.py --host HOST_CLI --cli OTHER_CLI

The inputs are fixed: both modes, every open and close effect and turn, every
pictogram, a picture and a vector picture, font texts, the preview as PNG and
GIF, and presses on the editor's grid along rays where rings and spokes meet.
Exit status 77 (skipped) when HOST_CLI is not given or not built.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ENGLISH_PICTOGRAMS = "".join(chr(c) for c in range(161, 171))
CHINESE_PICTOGRAMS = "".join(chr(c) for c in range(176, 190))
OPEN_EFFECTS, CLOSE_EFFECTS, TURNS = 6, 6, 3
ROWS = 8
GRID = 500


def rows(texts, shift):
    """TEXT@OPEN,CLOSE,TURN for each text; over the files every effect and turn occurs."""
    return [f"{text}@{(i + shift) % OPEN_EFFECTS},{(i + 2 * shift + 1) % CLOSE_EFFECTS},"
            f"{(i + shift) % TURNS}" for i, text in enumerate(texts)]


ENGLISH_ROWS = rows([
    "ROTALUX " + ENGLISH_PICTOGRAMS[:5],
    ENGLISH_PICTOGRAMS[5:] + " fan",
    "".join(chr(c) for c in range(32, 58)),
    "".join(chr(c) for c in range(58, 84)),
    "".join(chr(c) for c in range(84, 110)),
    "".join(chr(c) for c in range(110, 127)),
    "",
    "Sale 50% off!",
], 0)
CHINESE_ROWS = rows([
    "旋转风扇" + CHINESE_PICTOGRAMS[:4],
    CHINESE_PICTOGRAMS[4:],
    "中文ABC",
    "欢迎光临 Welcome",
    "ABC 123 !?",
    "新年快乐",
    "",
    "GB2312 汉字",
], 3)


def png(width, height, pixel):
    """A PNG of 8-bit RGB, pixel(x, y) -> (r, g, b)."""
    raw = b"".join(b"\0" + bytes(v for x in range(width) for v in pixel(x, y))
                   for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rings(x, y):
    d2 = (x - 40) ** 2 + (y - 30) ** 2
    level = (d2 // 37) % 256
    return (level, (x * 5) % 256, (y * 3) % 256)


SVG = b"""<svg xmlns="http://www.w3.org/2000/svg" width="120" height="60" viewBox="0 0 120 60">
<circle cx="30" cy="30" r="22" fill="none" stroke="black" stroke-width="7"/>
<path d="M70 8 L112 52 M112 8 L70 52" stroke="black" stroke-width="5.5"/>
<text x="60" y="34" font-family="DejaVu Sans" font-size="13">fan</text>
</svg>
"""


def grid_presses():
    """Points along rays from the centre (where every ring's edge is crossed)
    and along the grid's edges, in whole pixels."""
    points = set()
    centre = GRID // 2
    for step in range(0, centre, 5):
        for dx, dy in ((1, 0), (0, 1), (-1, -1), (2, -1)):
            x, y = centre + dx * step, centre + dy * step
            if 0 <= x < GRID and 0 <= y < GRID:
                points.add((x, y))
    for edge in range(0, GRID, 61):
        points.update({(edge, 0), (0, edge), (GRID - 1, edge), (edge, GRID - 1)})
    return sorted(points)


def commands(folder):
    """(name, arguments, files written) of every run, in order; the ones that
    make .led files come first, as the later ones read them."""
    runs = [
        ("new en", ["new", "-o", "en.led", "--mode", "en", *ENGLISH_ROWS], ["en.led"]),
        ("new cn", ["new", "-o", "cn.led", "--mode", "cn", *CHINESE_ROWS], ["cn.led"]),
        ("new pictures", ["new", "-o", "pictures.led", "--mode", "en",
                          "--picture", "1=picture.png", "--picture", "2=picture.svg",
                          "--font-text", "3=Rotalux", "--font", "DejaVu Sans:bold",
                          "@0,1,2", "@5,5,0", "", "four@1,2,1"], ["pictures.led"]),
        ("new pictures inverted", ["new", "-o", "inverted.led", "--mode", "cn",
                                   "--picture", "2=picture.png", "--threshold", "90", "--invert",
                                   "--font-text", "1=旋转风扇", "--font", "WenQuanYi Micro Hei",
                                   "", "@2,3,1", "二"], ["inverted.led"]),
        ("new font text", ["new", "-o", "font.led", "--mode", "en",
                           "--font-text", "1=Hello, fan", "--font", "DejaVu Serif",
                           ""], ["font.led"]),
    ]
    for mode, texts in (("en", ENGLISH_ROWS), ("cn", CHINESE_ROWS)):
        for i, row in enumerate(texts):
            runs.append((f"render {mode} {i}", ["render", "--mode", mode, row.rsplit("@", 1)[0]], []))
    for led in ("en", "cn", "pictures", "inverted", "font"):
        runs += [
            (f"image {led}", ["image", f"{led}.led"], []),
            (f"image {led} -o", ["image", f"{led}.led", "-o", f"{led}.bin"], [f"{led}.bin"]),
            (f"frames {led}", ["frames", f"{led}.led", "--ticks", "400"], []),
            (f"preview {led} png", ["preview", f"{led}.led", "-o", f"{led}.png", "--tick", "37"],
             [f"{led}.png"]),
        ]
        # The window's size and an odd one, where a cell's corner lands close to a pixel's edge.
        for size, tick in ((160, 211), (333, 502)):
            runs.append((f"preview {led} png {size}",
                         ["preview", f"{led}.led", "-o", f"{led}-{size}.png", "--size", str(size),
                          "--tick", str(tick)], [f"{led}-{size}.png"]))
    for led, start in (("en", 3), ("cn", 6)):
        runs.append((f"frames {led} from {start}",
                     ["frames", f"{led}.led", "--ticks", "900", "--start-line", str(start)], []))
    # Every frame of a cycle at the window's size: the turning lines put each
    # cell of the disc in every place.
    for led in ("en", "cn", "pictures"):
        runs.append((f"preview {led} gif", ["preview", f"{led}.led", "-o", f"{led}.gif",
                                            "--size", "160", "--cycles", "1"], [f"{led}.gif"]))
    for mode in ("en", "cn"):
        for x, y in grid_presses():
            runs.append((f"hit {mode} {x} {y}", ["hit", "--mode", mode, str(x), str(y)], []))
    return runs


def first_difference(name, host, other):
    if host == other:
        return None
    if host is None or other is None:
        return f"{name}: written by {'the host only' if other is None else 'the other only'}"
    at = next((i for i, (a, b) in enumerate(zip(host, other)) if a != b), min(len(host), len(other)))
    return (f"{name}: {len(host)} and {len(other)} bytes, first difference at byte {at}: "
            f"{host[at:at + 24]!r} against {other[at:at + 24]!r}")


def difference(host, other):
    """What differs between two runs' (status, stdout, stderr, files), or None."""
    found = [first_difference(name, a, b) for name, a, b in
             (("status", bytes([host[0] & 255]), bytes([other[0] & 255])),
              ("stdout", host[1], other[1]), ("stderr", host[2], other[2]))]
    found += [first_difference(name, host[3][name], other[3][name]) for name in host[3]]
    found = [f for f in found if f]
    return "; ".join(found) if found else None


class SameOutput(unittest.TestCase):
    host = other = None

    def test_every_command_gives_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as base:
            folders = {}
            for build in ("host", "other"):
                folder = Path(base) / build
                folder.mkdir()
                (folder / "picture.png").write_bytes(png(80, 60, rings))
                (folder / "picture.svg").write_bytes(SVG)
                folders[build] = folder
            runs = commands(base)
            makers = [run for run in runs if run[1][0] == "new"]
            readers = [run for run in runs if run[1][0] != "new"]
            with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
                for batch in (makers, readers):
                    results = {build: list(pool.map(lambda run, b=build: self.run_cli(
                        b, folders[b], run), batch)) for build in folders}
                    for run, host, other in zip(batch, results["host"], results["other"]):
                        with self.subTest(run[0]):
                            if batch is makers:
                                self.assertEqual(host[0], 0, f"the inputs are wrong: {host[2]!r}")
                            self.assertIsNone(difference(host, other), " ".join(run[1]))

    def run_cli(self, build, folder, run):
        _, args, written = run
        program = self.host if build == "host" else self.other
        done = subprocess.run([program, *args], cwd=folder, capture_output=True,
                              env={**os.environ, "LC_ALL": "C.UTF-8"})
        files = {name: (folder / name).read_bytes() if (folder / name).exists() else None
                 for name in written}
        return done.returncode, done.stdout, done.stderr, files


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="")
    parser.add_argument("--cli", required=True)
    args, rest = parser.parse_known_args()
    if not args.host or not os.access(args.host, os.X_OK):
        print(f"skipped: no build of this machine's own rotalux-cli to compare with "
              f"(host: '{args.host}'; scripts/cross-test gives build/)")
        return 77
    SameOutput.host, SameOutput.other = os.path.abspath(args.host), os.path.abspath(args.cli)
    return 0 if unittest.main(argv=[sys.argv[0], *rest], exit=False).result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
