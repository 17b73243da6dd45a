"""rotalux-cli new --picture and --font-text against pictures made here.

Each picture is a PNG written by this script, so the column words the fan
must get are known exactly: column x of a picture with the line's height is
word x, its top row the mode's highest bit. Then the errors: each is one
line on stderr, exit 1 for a file or font that fails and 2 for bad
arguments, and no message file is written.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import led_file  # noqa: E402

CLI = sys.argv[1]
COLUMNS = led_file.COLUMNS
ROWS = {"en": 7, "cn": 12}
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def write_png(path, rows):
    """rows: lists of (grey, alpha) pixels, top row first."""
    width, height = len(rows[0]), len(rows)
    raw = b"".join(b"\x00" + bytes(v for g, a in row for v in (g, g, g, a)) for row in rows)

    def chunk(kind, data):
        crc = zlib.crc32(kind + data) & 0xFFFFFFFF
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def pattern(mode):
    """Which LEDs of a full line are lit: a diagonal stripe, a frame and a gap."""
    rows = ROWS[mode]
    return [[(x + y) % 5 == 0 or y in (0, rows - 1) or x in (0, COLUMNS - 1)
             for x in range(COLUMNS)] for y in range(rows)]


def words(lit, left=0):
    """The line's words with `lit` from column `left`."""
    rows = len(lit)
    out = [0] * COLUMNS
    for y, row in enumerate(lit):
        for x, on in enumerate(row):
            if on:
                out[left + x] |= 1 << (rows - 1 - y)
    return out


def lit_span(image):
    """The first and the last lit column, or None for a blank line."""
    used = [x for x, w in enumerate(image) if w]
    return (used[0], used[-1]) if used else None


def scaled(lit, factor, on, off):
    return [[on if lit[y // factor][x // factor] else off
             for x in range(len(lit[0]) * factor)] for y in range(len(lit) * factor)]


def run(*args):
    return subprocess.run([CLI, "new", *args], capture_output=True, text=True)


def made(name, args, row=1):
    out = os.path.join(tmp, name + ".led")
    result = run("-o", out, *args)
    check(result.returncode == 0, f"{name}: exit {result.returncode}: {result.stderr}")
    if result.returncode != 0:
        return None, None, None
    message = led_file.read(out)
    return len(message.rows), [r.text for r in message.rows], message.images[row - 1]


def fails(name, status, args, mentions=""):
    out = os.path.join(tmp, name + ".led")
    result = run("-o", out, *args)
    check(result.returncode == status, f"{name}: exit {result.returncode}, not {status}")
    lines = result.stderr.splitlines()
    check(len(lines) == 1, f"{name}: stderr is not one line: {result.stderr!r}")
    check(mentions in result.stderr, f"{name}: {mentions!r} not in {result.stderr!r}")
    check(not os.path.exists(out), f"{name}: a file was written")


with tempfile.TemporaryDirectory() as tmp:
    def png(name, rows):
        path = os.path.join(tmp, name)
        write_png(path, rows)
        return path

    white, black, clear = (255, 255), (0, 255), (0, 0)
    for mode in ("en", "cn"):
        lit = pattern(mode)
        expected = words(lit)
        # The line's own size, twice and three times it: each LED averages its block.
        for factor in (1, 2, 3):
            path = png(f"{mode}{factor}.png", scaled(lit, factor, white, black))
            _, _, image = made(f"{mode} x{factor}", ["--mode", mode, "--picture", f"1={path}"])
            check(image == expected, f"{mode} x{factor}: {image} != {expected}")
        # Black on a transparent background: the shape is lit.
        path = png(f"{mode}-clear.png", scaled(lit, 1, black, clear))
        _, _, image = made(f"{mode} transparent", ["--mode", mode, "--picture", f"1={path}"])
        check(image == expected, f"{mode} transparent background")
        _, _, image = made(f"{mode} inverted",
                           ["--mode", mode, "--invert", "--picture", f"1={path}"])
        full = (1 << ROWS[mode]) - 1
        check(image == [full ^ w for w in expected], f"{mode} inverted")

    # A half-width picture is centred: 78 columns from column 39.
    half = [[(x + y) % 2 == 1 for x in range(78)] for y in range(7)]
    _, _, image = made("centred", ["--picture", "1=" + png("half.png", scaled(half, 1, white, black))])
    check(image == words(half, 39), f"centred: {image}")

    # Grey 100 and white: Otsu's level lights only white; --threshold 100 both.
    greys = [[(100, 255) if x % 2 else white for x in range(COLUMNS)] for _ in range(7)]
    grey_png = png("greys.png", greys)
    _, _, image = made("otsu", ["--picture", "1=" + grey_png])
    check(image == [0x7F if x % 2 == 0 else 0 for x in range(COLUMNS)], "otsu level")
    _, _, image = made("threshold", ["--threshold", "100", "--picture", "1=" + grey_png])
    check(image == [0x7F] * COLUMNS, "--threshold 100")

    # Rows: a text, then a picture row whose effects come from an empty text row.
    logo = png("logo.png", scaled(pattern("en"), 1, white, black))
    out = os.path.join(tmp, "rows.led")
    result = run("-o", out, "HELLO", "@1,2,0", "--picture", "2=" + logo, "--picture", "4=" + logo)
    check(result.returncode == 0, f"rows: {result.stderr}")
    message = led_file.read(out)
    texts = [r.text for r in message.rows]
    check(len(message.rows) == 4, f"rows: Row:{len(message.rows):02}")
    check(texts == ["HELLO", "", "", ""], f"rows: picture rows keep empty texts: {texts}")
    images = message.images
    check(images[1] == images[3] == words(pattern("en")), "rows: picture images")
    check(images[2] == [0] * COLUMNS, "rows: the row between stays blank")
    check(message.rows[1].effects == (1, 2, 0), f"rows: row 2's effects {message.rows[1]}")

    # A text in a font is centred as a typed line: its margins differ only by
    # the side bearings of its first and last glyph. It stays inside the mode's LEDs.
    for mode, text, font in (("en", "Привет", "DejaVu Sans"),
                             ("cn", "こんにちは", "WenQuanYi Micro Hei:bold")):
        count, texts, image = made(f"font {mode}",
                                   ["--mode", mode, "--font-text", "1=" + text, "--font", font])
        if image is None:
            continue
        span = lit_span(image)
        check(texts == [""], f"font {mode}: text {texts}")
        check(span and abs(span[0] - (COLUMNS - 1 - span[1])) <= 3, f"font {mode}: columns {span}")
        check(all(w < 1 << ROWS[mode] for w in image), f"font {mode}: bits beyond the mode")

    # The same word typed in row 2 sits where the font's sits in row 1 (the
    # two fonts' own widths apart); a text wider than the line starts at column 0.
    for mode in ("en", "cn"):
        out = os.path.join(tmp, f"font-typed-{mode}.led")
        result = run("-o", out, "--mode", mode, "--font-text", "1=Rotalux", "--font",
                     "DejaVu Sans", "", "Rotalux")
        check(result.returncode == 0, f"font and typed {mode}: {result.stderr}")
        if result.returncode == 0:
            images = led_file.read(out).images
            set_span, typed_span = lit_span(images[0]), lit_span(images[1])
            check(set_span and typed_span and abs(sum(set_span) - sum(typed_span)) <= 4,
                  f"font and typed {mode}: columns {set_span}, typed {typed_span}")
    _, _, image = made("font wide", ["--mode", "cn", "--font-text", "1=" + "W" * 80,
                                     "--font", "DejaVu Sans"])
    span = lit_span(image) if image else None
    check(span and span[0] <= 2 and span[1] >= COLUMNS - 3, f"font wide: columns {span}")

    not_png = os.path.join(tmp, "text.png")
    with open(not_png, "w") as f:
        f.write("not a picture\n")
    missing = os.path.join(tmp, "missing.png")
    fails("missing file", 1, ["--picture", "1=" + missing], missing + ": cannot be opened")
    fails("not a picture", 1, ["--picture", "1=" + not_png], not_png + ": cannot be read")
    fails("missing font", 1, ["--font-text", "1=Hi", "--font", "No Such Font 9"],
          "font 'No Such Font 9' is not installed")
    fails("no font", 2, ["--font-text", "1=Hi"], "--font-text needs --font")
    fails("row 9", 2, ["--picture", "9=" + logo], "ROW 1..8")
    fails("row twice", 2, ["--picture", "2=" + logo, "--font-text", "2=x", "--font", "DejaVu Sans"],
          "row 2 already has a picture")
    fails("text and picture", 2, ["A", "B", "--picture", "2=" + logo], "row 2 has a text")
    fails("threshold too high", 2, ["--threshold", "256", "--picture", "1=" + logo], "0..255")
    fails("no value", 2, ["--picture"], "--picture needs a value")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
