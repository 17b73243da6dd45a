#!/usr/bin/python3
"""Compares rotalux-cli's render, image, save-roundtrip and frames with the
independent model in crosscheck_reference.py, on hand-made cases and on cases
generated from a fixed seed. Malformed files must fail with exit status 1, one
line on stderr and nothing on stdout.

  crosscheck.py --cli PATH [--source DIR] [--seed S] [--scale K] [--jobs J]

--scale multiplies the number of generated cases (1 runs in a few seconds;
20 or more is a thorough run by hand). Exit status 0 when everything agrees.
"""

import argparse
import itertools
import os
import re
import random
import subprocess
import sys
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crosscheck_reference as ref  # noqa: E402

# --- Character pools (code points)

ASCII = [chr(c) for c in range(32, 127)]
CONTROL = [chr(c) for c in list(range(1, 32)) + [127]]
LATIN = [chr(c) for c in range(128, 257)]
ENGLISH_SYMBOLS = [chr(c) for c in range(161, 171)]
CHINESE_SYMBOLS = [chr(c) for c in range(176, 190)]


def _gbk_chars(leads, trails):
    out = []
    for lead in leads:
        for trail in trails:
            try:
                ch = bytes([lead, trail]).decode("gbk")
            except UnicodeDecodeError:
                continue
            if len(ch) == 1 and ord(ch) > 256:
                out.append(ch)
    return out


HANZI = _gbk_chars(range(0xB0, 0xF8), range(0xA1, 0xFF))
GB_SYMBOLS = _gbk_chars(range(0xA1, 0xAA), range(0xA1, 0xFF))
GBK_EXTENSION = _gbk_chars(list(range(0x81, 0xA1)) + list(range(0xAA, 0xB0)) + list(range(0xF8, 0xFF)), range(0x40, 0xFF))
LOW_BYTE_ASCII = [chr(0x4E00 + c) for c in range(32, 127)]  # English mode reads only the low byte
OTHER = ["\u20ac", "\ue000", "\uf8ff", "\u0100", "\u0101", "\u0102", "\u3000", "\uff01", "\uffff", "\ufffe", "\ufeff"]


def any_bmp(rng):
    while True:
        u = rng.randrange(257, 0x10000)
        if not 0xD800 <= u <= 0xDFFF:
            return chr(u)


def astral(rng):
    return chr(rng.randrange(0x10000, 0x110000))


def random_char(rng, pools):
    pool = rng.choice(pools)
    return pool(rng) if callable(pool) else rng.choice(pool)


RENDER_POOLS = [ASCII, ASCII, CONTROL, LATIN, ENGLISH_SYMBOLS, CHINESE_SYMBOLS, HANZI, HANZI, GB_SYMBOLS,
                GBK_EXTENSION, LOW_BYTE_ASCII, OTHER, any_bmp, astral]


def encodable(ch):
    try:
        ref.gbk_encode_char(ch)
        return True
    except UnicodeEncodeError:
        return False


# --- Running the program


class Checker:
    def __init__(self, cli, glyphs, workdir, jobs, thorough):
        self.thorough = thorough
        self.cli = cli
        self.glyphs = glyphs
        self.workdir = workdir
        self.jobs = jobs
        self.counts = {}
        self.failures = []
        self.lock = threading.Lock()
        self.serial = itertools.count(1)

    def run(self, args):
        result = subprocess.run([self.cli] + args, capture_output=True, timeout=60)
        return result.returncode, result.stdout, result.stderr

    def count(self, kind):
        with self.lock:
            self.counts[kind] = self.counts.get(kind, 0) + 1

    def fail(self, kind, description, detail):
        self.failures.append(f"[{kind}] {description}: {detail}")

    def path(self, suffix):
        return os.path.join(self.workdir, f"case{next(self.serial):06d}{suffix}")

    # render

    def check_render(self, mode, text):
        mode_name = "cn" if mode == ref.CHINESE else "en"
        expected = ref.render_cli(self.glyphs, mode, text) + "\n"
        code, out, err = self.run(["render", "--mode", mode_name, text])
        self.count("render")
        description = f"render --mode {mode_name} {ascii(text)[:200]}"
        if code != 0:
            self.fail("render", description, f"exit {code}, stderr {err!r}")
        elif out.decode() != expected:
            self.fail("render", description, _first_difference(expected, out.decode()))

    # files

    def check_file(self, data, description, frame_ticks=None):
        try:
            table = ref.load_message_file(data)
            problem = None
        except ref.FileError as error:
            table, problem = None, str(error)
        path = self.path(".led")
        with open(path, "wb") as handle:
            handle.write(data)
        out_path = self.path(".out.led")
        if table is None:
            self._check_refused(path, out_path, description, problem)
            return
        code, out, err = self.run(["image", path])
        self.count("image")
        expected = "".join(line + "\n" for line in ref.payload_lines(ref.build_download_image(table)))
        if code != 0:
            self.fail("image", description, f"exit {code}, stderr {err!r}")
        elif out.decode() != expected:
            self.fail("image", description, _first_difference(expected, out.decode()))

        code, out, err = self.run(["save-roundtrip", path, out_path])
        self.count("save-roundtrip")
        expected_bytes = ref.write_message_file(table)
        if code != 0:
            self.fail("save-roundtrip", description, f"exit {code}, stderr {err!r}")
        else:
            with open(out_path, "rb") as handle:
                written = handle.read()
            if written != expected_bytes:
                self.fail("save-roundtrip", description, _first_byte_difference(expected_bytes, written))
            os.remove(out_path)

        if frame_ticks:
            ticks, start_line = frame_ticks
            code, out, err = self.run(["frames", path, "--ticks", str(ticks), "--start-line", str(start_line)])
            self.count("frames")
            expected = "".join(line + "\n" for line in ref.frames(table, ticks, start_line))
            if code != 0:
                self.fail("frames", description, f"exit {code}, stderr {err!r}")
            elif out.decode() != expected:
                got = out.decode().split("\n")
                want = expected.split("\n")
                tick = next((i for i in range(len(want)) if i >= len(got) or got[i] != want[i]), None)
                self.fail("frames", f"{description} ticks {ticks} start {start_line}",
                          f"first difference after tick {None if tick is None else tick + 1}: "
                          + _first_difference(want[tick] if tick is not None else "", got[tick] if tick is not None and tick < len(got) else ""))
        os.remove(path)

    def _check_refused(self, path, out_path, description, problem):
        commands = [["image", path], ["save-roundtrip", path, out_path]]
        if self.thorough:
            commands.append(["frames", path, "--ticks", "3"])
        for command in commands:
            code, out, err = self.run(command)
            self.count("refused")
            lines = err.decode(errors="replace").splitlines()
            if code != 1 or out or len(lines) != 1 or path not in lines[0]:
                self.fail("refused", f"{command[0]} {description} ({problem})",
                          f"exit {code}, stdout {out[:80]!r}, stderr {err[:300]!r}")
            elif problem == "error!" and not re.fullmatch(re.escape(f"rotalux-cli: {path} error!") + r" \(.+\)", lines[0]):
                self.fail("refused", f"{command[0]} {description}",
                          f"message {lines[0]!r}, not the path, ' error!' and the reason")
            if os.path.exists(out_path):
                self.fail("refused", f"save-roundtrip {description}", "wrote OUT for a refused file")
                os.remove(out_path)
        os.remove(path)


def _first_difference(want, got):
    w, g = want.rstrip("\n").split(","), got.rstrip("\n").split(",")
    for i in range(max(len(w), len(g))):
        a = w[i] if i < len(w) else None
        b = g[i] if i < len(g) else None
        if a != b:
            return f"field {i}: expected {a!r}, got {b!r}; expected {want[:120]!r}... got {got[:120]!r}..."
    return f"expected {want[:200]!r}, got {got[:200]!r}"


def _first_byte_difference(want, got):
    i = next((k for k in range(min(len(want), len(got))) if want[k] != got[k]), min(len(want), len(got)))
    return f"first difference at byte {i} (lengths {len(want)}, {len(got)}): expected {want[max(0, i - 20):i + 40]!r}, got {got[max(0, i - 20):i + 40]!r}"


# --- Render cases


def render_cases(rng, scale):
    cases = []
    hz = HANZI
    for mode in (ref.CHINESE, ref.ENGLISH):
        cases += [(mode, ""), (mode, "A"), (mode, "AB"), (mode, "A\u00c8B"), (mode, "\u00e9"), (mode, "\u4e2d"),
                  (mode, "\u00b0"), (mode, "\u00bd"), (mode, "\u00a1"), (mode, "\u00aa"), (mode, "\u0100"),
                  (mode, "\u3000"), (mode, "\ud83d\ude00".encode("utf-16", "surrogatepass").decode("utf-16")),
                  (mode, "Z" * 26), (mode, "Z" * 27), (mode, "Q" * 60), (mode, "|~`{}")]
    # Chinese margins: n = 6a + 13h for every reachable column count, and the four odd ones.
    for ascii_count, hanzi_count in [(14, 2), (0, 12), (26, 0), (2, 11), (3, 11), (1, 0), (0, 1), (13, 6), (15, 2),
                                     (11, 4), (13, 4), (20, 2), (1, 11), (0, 13), (12, 7)]:
        text = "".join(rng.choice(hz) for _ in range(hanzi_count)) + "".join(rng.choice(ASCII) for _ in range(ascii_count))
        cases.append((ref.CHINESE, text))
    # Texts of exactly n columns (symbols and hanzi draw 13, ASCII 6): every n
    # on a thorough run, the four odd margins and a sample otherwise.
    widths = range(0, 157) if scale > 1 else sorted(set(rng.sample(range(0, 157), 8) + [110, 112, 122, 124]))
    for n in widths:
        for h in range(0, n // 13 + 1):
            if (n - 13 * h) % 6 == 0:
                parts = [rng.choice(CHINESE_SYMBOLS + hz) for _ in range(h)] + [rng.choice(ASCII) for _ in range((n - 13 * h) // 6)]
                rng.shuffle(parts)
                cases.append((ref.CHINESE, "".join(parts)))
                break
    cases.append((ref.CHINESE, rng.choice(hz) + "".join(rng.choice(hz) for _ in range(12))))
    # The 16-bit column cost wraps: a long text whose cost reads as small.
    cases.append((ref.CHINESE, "A" + "".join(rng.choice(hz) for _ in range(2521))))
    cases.append((ref.CHINESE, "".join(rng.choice(hz) for _ in range(2521))))
    for _ in range(15 * scale):
        mode = rng.choice((ref.CHINESE, ref.ENGLISH))
        length = rng.choice([rng.randrange(0, 6), rng.randrange(0, 27), rng.randrange(0, 27), rng.randrange(20, 60)])
        cases.append((mode, "".join(random_char(rng, RENDER_POOLS) for _ in range(length))))
    return cases


# --- File cases


def random_word(rng, mode):
    kind = rng.random()
    if kind < 0.3:
        return 0
    if kind < 0.6:
        return rng.randrange(0, 0x80 if mode == ref.ENGLISH else 0x1000)
    if kind < 0.9:
        return rng.randrange(0, 0x10000)
    return rng.choice([rng.randrange(0x10000, 0x80000000), 65536, 65535, 2147483647, 131071])


def word_text(rng, value):
    text = str(value)
    if rng.random() < 0.03:
        text = "0" * rng.randrange(1, 4) + text
    return text


def image_line_text(rng, words):
    line = "".join(word_text(rng, w) + "," for w in words)
    if rng.random() < 0.1:
        line += rng.choice(["1,2,3,", "junk", " ", "99", ",,"])
    return line


def random_text(rng, encoding, length):
    pools = [ASCII, ASCII, HANZI, CHINESE_SYMBOLS, ENGLISH_SYMBOLS, GB_SYMBOLS, LATIN, GBK_EXTENSION, ["\u20ac"]]
    if encoding != "gbk":
        pools += [any_bmp, astral, OTHER]
    out = []
    while len(ref.utf16_units("".join(out))) < length:
        ch = random_char(rng, pools)
        if ch in "\r\n" or (encoding == "gbk" and not encodable(ch)):
            continue
        out.append(ch)
    return "".join(out)


def random_header(rng, rows, mode_digit):
    r = f"{rows:02d}"
    junk = rng.choice(["x", "abc", "  ", "ROW", "row:", "eng:", "\u4e2d\u6587", "#"])
    forms = [
        f"Row:{r}Eng:{mode_digit}",
        f"Row:{r}Eng:{mode_digit}",
        f"Row:{r}Eng:{mode_digit}",
        f"Row:{r}Eng:{mode_digit}{junk}",
        f"{junk}Row:{r}Eng:{mode_digit}",
        f"Eng:{mode_digit}Row:{r}",
        f"Eng:{mode_digit}{junk}Row:{r}",
        f"abc{r}Eng:{mode_digit}",                # no "Row:": the count is characters 4-5
        f"abc{mode_digit}Row:{r}",                # no "Eng:": the mode is character 4
        f"abc{r}",                                # neither
        f"Eng:{mode_digit}Row:{rows}",            # a one-character count at the end of the line
        f"Row:{r}Row:99Eng:{mode_digit}Eng:x",    # only the first of each counts
    ]
    return rng.choice(forms)


def random_row_line(rng, encoding, effects):
    o, c, t = effects
    digits = f"{o}{c}{t}"
    length = rng.choice([0, 0, rng.randrange(0, 27), rng.randrange(0, 27), rng.randrange(0, 27), 9, 10, rng.randrange(27, 100)])
    text = random_text(rng, encoding, length)
    units = ref.utf16_units(text)  # the length field counts UTF-16 code units
    style = rng.random()
    if style < 0.75:
        return f"{len(units):02d}{text}{digits}"
    if style < 0.9:
        # The length field is shorter than the text that follows: the digits come from inside it.
        field = rng.randrange(0, max(len(text), 1))
        prefix = text[:field]
        field = len(ref.utf16_units(prefix))
        return f"{field:02d}{prefix}{digits}{text[len(prefix):]}{rng.choice(['', '123', 'xyz'])}"
    # The length field covers more than the text: the next characters belong to the text.
    extra = random_text(rng, encoding, rng.randrange(1, 5))
    return f"{len(units) + len(ref.utf16_units(extra)):02d}{text}{extra}{digits}{rng.choice(['', '9', '99x'])}"


def random_effects(rng):
    return (rng.choice([0, 1, 2, 3, 4, 5, 5]), rng.choice([0, 1, 2, 3, 4, 5, 5]), rng.choice([0, 1, 2, 2]))


def random_images(rng, mode):
    images = []
    lit = rng.choice([rng.randrange(0, 9), 7, 8, 8])
    blanks = rng.random() < 0.4
    for k in range(8):
        blank = k >= lit or (blanks and rng.random() < 0.3)
        if blank:
            images.append([0] * 156)
        elif rng.random() < 0.3:
            start = rng.randrange(0, 156)
            end = rng.randrange(start, 157)
            images.append([random_word(rng, mode) if start <= x < end else 0 for x in range(156)])
        else:
            images.append([random_word(rng, mode) for _ in range(156)])
    return images


def encode_file(rng, lines, encoding, line_end_style, final_end):
    ends = {"crlf": "\r\n", "lf": "\n", "cr": "\r"}
    text = ""
    for i, line in enumerate(lines):
        if line_end_style == "mixed":
            end = ends[rng.choice(["crlf", "lf", "cr"])]
        else:
            end = ends[line_end_style]
        if i < len(lines) - 1 or final_end:
            text += line + end
        else:
            text += line
    if encoding == "gbk":
        return ref.gbk_encode_replacing(text)
    if encoding == "utf-8":
        return b"\xef\xbb\xbf" + text.encode("utf-8")
    if encoding == "utf-16-le":
        return b"\xff\xfe" + text.encode("utf-16-le")
    return b"\xfe\xff" + text.encode("utf-16-be")


def random_file(rng):
    encoding = rng.choice(["gbk", "gbk", "utf-8", "utf-16-le", "utf-16-be"])
    rows = rng.choice([0, 1, 2, 3, 5, 7, 8, 8, rng.randrange(0, 9)])
    mode_digit = rng.choice([0, 1, 0, 1, rng.randrange(2, 10)])
    mode = ref.CHINESE if mode_digit == 0 else ref.ENGLISH
    header = random_header(rng, rows, mode_digit)
    row_lines = [random_row_line(rng, encoding, random_effects(rng)) for _ in range(rows)]
    images = random_images(rng, mode)
    lines = [header] + row_lines + [image_line_text(rng, image) for image in images]
    if rows == 0 and rng.random() < 0.3:
        lines = [header] + [rng.choice(["garbage", "12,x,", "", "Row:05Eng:1"])]
    if rng.random() < 0.15:
        lines += rng.choice([[""], ["extra line"], ["1,2,3", ""]])
    style = rng.choice(["crlf", "crlf", "lf", "cr", "mixed"])
    final_end = rng.random() < 0.8
    data = encode_file(rng, lines, encoding, style, final_end)
    description = f"{encoding} {style} final-end={final_end} header {header!r} rows {rows}"
    return data, description, lines


def rendered_file(rng, glyphs):
    """A file as the program writes it: texts rendered in the mode, blank lines between."""
    mode = rng.choice([ref.CHINESE, ref.ENGLISH])
    rows = rng.randrange(1, 9)
    table = ref.Table()
    table.mode = mode
    table.rows_in_use = rows
    for i in range(rows):
        if rng.random() < 0.25:
            continue
        length = rng.randrange(1, 13 if mode == ref.CHINESE else 27)
        pools = [ASCII, HANZI, CHINESE_SYMBOLS] if mode == ref.CHINESE else [ASCII, ENGLISH_SYMBOLS]
        text = "".join(random_char(rng, pools) for _ in range(length))
        units = ref.cut_to_entry_limit(mode, ref.utf16_units(text))
        table.texts[i] = "".join(chr(u) for u in units)
        table.effects[i] = random_effects(rng)
        render = ref.render_chinese if mode == ref.CHINESE else ref.render_english
        table.images[i] = render(glyphs, units)
    return ref.write_message_file(table), f"as written, mode {mode}, rows {rows}"


def malformed_cases(rng, scale):
    cases = [(b"", "empty file"), (b"\xef\xbb\xbf", "UTF-8 mark alone"), (b"\xff\xfe", "UTF-16LE mark alone"),
             (b"\r\n", "one empty line"), (b"Row:09Eng:1\r\n", "nine rows"), (b"Row:99Eng:1\r\n", "99 rows"),
             (b"Row:0xEng:1\r\n", "row count not a number"), (b"Row:01Eng:x\r\n", "mode not a number"),
             (b"Row:01Eng:\r\n", "mode missing"), (b"Row:\r\n", "row count missing"),
             (b"Row:01Eng:1\r\n", "row line missing"), (b"Row:01Eng:1\r\n00000\r\n", "image lines missing"),
             (b"Row:01Eng:1\r\n0", "row line of one character"), (b"Row:01Eng:1\r\n00600\r\n", "open digit 6, no image lines"),
             (b"Row:00Eng:1" + b"x" * (1 << 20), "over 1 MiB"),
             (bytes(rng.randrange(256) for _ in range(200)), "binary garbage")]
    base_rows = ["02HI120", "00000"]
    images = ["0," * 156] * 8

    def file_of(header, rows, image_lines):
        return ("\r\n".join([header] + rows + image_lines) + "\r\n").encode()

    mutations = [
        ("open digit 6", lambda: file_of("Row:02Eng:1", ["02HI620", "00000"], images)),
        ("close digit 9", lambda: file_of("Row:02Eng:1", ["02HI190", "00000"], images)),
        ("turn digit 3", lambda: file_of("Row:02Eng:1", ["02HI113", "00000"], images)),
        ("effect not a digit", lambda: file_of("Row:02Eng:1", ["02HI1x0", "00000"], images)),
        ("effect digits past the end", lambda: file_of("Row:02Eng:1", ["05HI", "00000"], images)),
        ("length not a number", lambda: file_of("Row:02Eng:1", ["0xHI120", "00000"], images)),
        ("seven image lines", lambda: file_of("Row:02Eng:1", base_rows, images[:7])),
        ("155 words", lambda: file_of("Row:02Eng:1", base_rows, images[:3] + ["0," * 155] + images[4:])),
        ("last word without comma", lambda: file_of("Row:02Eng:1", base_rows, images[:7] + ["0," * 155 + "0"])),
        ("word not a number", lambda: file_of("Row:02Eng:1", base_rows, ["0," * 40 + "12a," + "0," * 115] + images[1:])),
        ("empty word", lambda: file_of("Row:02Eng:1", base_rows, ["0," * 40 + "," + "0," * 115] + images[1:])),
        ("word above 2147483647", lambda: file_of("Row:02Eng:1", base_rows, ["0," * 40 + "2147483648," + "0," * 115] + images[1:])),
        ("word of 30 digits", lambda: file_of("Row:02Eng:1", base_rows, ["0," * 40 + "9" * 30 + "," + "0," * 115] + images[1:])),
        ("rows 12", lambda: file_of("Row:12Eng:1", base_rows, images)),
        ("blank row line", lambda: file_of("Row:02Eng:1", ["02HI120", ""], images)),
        ("bad CP936 byte", lambda: b"Row:01Eng:1\r\n02\xff\xfe120\r\n" + "\r\n".join(images).encode() + b"\r\n"),
    ]
    cases += [(make(), name) for name, make in mutations]
    for _ in range(2 * scale):
        data = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 400)))
        cases.append((data, "random bytes"))
    for _ in range(2 * scale):
        # A valid file cut short somewhere inside its image lines.
        rows = rng.randrange(0, 9)
        lines = [f"Row:{rows:02d}Eng:1"] + ["00000"] * rows + ["1," * 156] * 8
        data = ("\r\n".join(lines) + "\r\n").encode()
        cut = rng.randrange(len(lines[0]) + 2 + 6 * rows + 1, len(data) - 3)
        if rows > 0:
            cases.append((data[:cut], f"cut at byte {cut} of {len(data)}"))
    return cases


def sweep_cases(rng):
    """Every code unit above 256 that UTF-8 can carry in Chinese mode, twelve to a
    line, and every low byte in English mode under several high bytes."""
    cases = []
    units = [chr(u) for u in range(257, 0x10000) if not 0xD800 <= u <= 0xDFFF]
    for i in range(0, len(units), 12):
        cases.append((ref.CHINESE, "".join(units[i:i + 12])))
    for high in (0x00, 0x01, 0x4E, 0x9F, 0xFF):
        lows = [chr(high << 8 | low) for low in range(256) if (high << 8 | low) not in range(0xD800, 0xE000)]
        lows = [ch for ch in lows if ch != "\0"]
        for i in range(0, len(lows), 26):
            cases.append((ref.ENGLISH, "".join(lows[i:i + 26])))
    return cases


def handmade_files():
    images = ["0," * 156] * 8
    lit = ["1," * 156] * 8

    def file_of(header, rows, image_lines, encoding="gbk", end="\r\n"):
        text = end.join([header] + rows + image_lines) + end
        if encoding == "gbk":
            return ref.gbk_encode_replacing(text)
        return {"utf-8": b"\xef\xbb\xbf", "utf-16-le": b"\xff\xfe", "utf-16-be": b"\xfe\xff"}[encoding] + text.encode(encoding)

    valid = file_of("Row:01Eng:1", ["02HI120"], lit)
    padding = (1 << 20) - len(valid) - 2
    return [
        (file_of("Row:01Eng:1", ["02HI120"], lit) + b"x" * padding + b"\r\n", "exactly 1 MiB"),
        (file_of("Row:01Eng:1", ["02HI120"], lit) + b"x" * (padding + 1) + b"\r\n", "one byte over 1 MiB"),
        (file_of("Row:01Eng:0", ["03A\0B000"], lit), "NUL inside a text"),
        (file_of("Row:01Eng:0", ["02\ufffeA000"], lit, "utf-8"), "U+FFFE inside a text"),
        (file_of("Row:02Eng:1", ["00000", "\ufffe1A000"], lit, "utf-16-le"), "row line starting with U+FFFE"),
        (file_of("Row:01Eng:1", ["\ufeff2AB000"], lit, "utf-8"), "row line starting with U+FEFF"),
        (file_of("\ufeffRow:01Eng:1", ["02AB000"], lit, "utf-8"), "two byte-order marks"),
        (file_of("Row:01Eng:1", ["00\uff11\uff10\uff10"], lit), "full-width effect digits"),
        (file_of("Row:08Eng:1", ["00000"] * 8, lit[:7] + images[:1]), "seven lit lines"),
        (file_of("Row:08Eng:0", ["00552"] * 8, lit), "eight lit lines, edge effects"),
        (file_of("Row:00Eng:0", [], []), "zero rows and nothing else"),
        (file_of("Row:00Eng:5", ["this is not read"], []), "zero rows, mode 5"),
        (file_of("Row:0", [], []), "count of one character '0'"),
        (file_of("xyz1", ["01A000"], lit), "neither header word, count '1'"),
        (file_of("Row:01Eng:1", ["99" + "A" * 99 + "000"], lit), "99 characters of text"),
        (file_of("Row:01Eng:1", ["26" + "A" * 26 + "512"], lit, "utf-16-be", "\r"), "UTF-16BE with lone CR"),
        (file_of("Row:01Eng:1", ["02HI120"], ["65536," * 156, "131071," * 156] + images[2:]), "words above 65535"),
        (file_of("Row:01Eng:1", ["02HI120"], ["4294967295," * 156] + images[1:]), "words of 4294967295 (refused as too large)"),
        (file_of("Row:02Eng:1", ["04A\u0085\u2028B120", "03\u000b\u000c\u001c000"], lit, "utf-8"), "Unicode line separators inside texts"),
        (file_of("Row:01Eng:1", ["03\u000b\u000c\u001c000"], lit), "vertical tab and form feed inside a text"),
        (file_of("Row:01Eng:1", ["02HI120"], ["2147483647," * 156] + images[1:]), "words of 2147483647"),
        (file_of("Row:01Eng:1", ["02HI120"], ["0," * 156 + "junk"] + images[1:]), "text after the 156th comma"),
        (b"Row:01Eng:1\r\r\n02HI120\r\n" + "\r\n".join(images).encode() + b"\r\n", "empty line from CR CR LF"),
        (b"Row:01Eng:1\n\r02HI120\r\n" + "\r\n".join(images).encode() + b"\r\n", "LF CR is two line ends"),
        (b"\xff\xfe" + "Row:01Eng:1\r\n03".encode("utf-16-le") + b"\x00\xd8" + "AB120\r\n".encode("utf-16-le")
         + "\r\n".join(images).encode("utf-16-le"), "lone surrogate in a UTF-16 text, no final line end"),
        (file_of("Row:01Eng:0", ["04\u20ac\u4e02\u9f98\u00b2450"], lit), "euro sign and GBK extension characters"),
        (file_of("Row:01Eng:1", ["02HI120"], ["0" * 15 + "1," + "0," * 155] + images[1:]), "a word with 15 leading zeros"),
        (file_of("Row:3Eng:1", [], []), "count of one character and a letter"),
        (file_of("Eng:1Row:", [], []), "count missing at the end"),
        (file_of("Row:xxRow:01Eng:1", ["00000"], lit), "only the first Row: counts"),
        (file_of("Row:01Eng:1", ["5"], lit), "row line of one digit"),
        (file_of("Row:01Eng:1", ["1A000"], lit), "length of one digit and a letter"),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--source", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--seed", type=int, default=20261215)
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--only", choices=["render", "files", "frames", "malformed"])
    parser.add_argument("--sweep", action="store_true", help="also render every code unit (a few minutes)")
    options = parser.parse_args()

    glyphs = ref.Glyphs(os.path.join(options.source, "src", "render", "glyph_data.cpp"))
    rng = random.Random(options.seed)
    with tempfile.TemporaryDirectory(prefix="rotalux-crosscheck-") as workdir:
        checker = Checker(os.path.abspath(options.cli), glyphs, workdir, options.jobs, options.scale > 1)
        tasks = []
        if options.only in (None, "render"):
            tasks += [lambda c=case: checker.check_render(*c) for case in render_cases(rng, options.scale)]
            if options.sweep:
                tasks += [lambda c=case: checker.check_render(*c) for case in sweep_cases(rng)]
        if options.only in (None, "files"):
            tasks += [lambda d=data, s=name: checker.check_file(d, s) for data, name in handmade_files()]
            for _ in range(8 * options.scale):
                data, description, _lines = random_file(rng)
                tasks.append(lambda d=data, s=description: checker.check_file(d, s))
            for _ in range(3 * options.scale):
                data, description = rendered_file(rng, glyphs)
                tasks.append(lambda d=data, s=description: checker.check_file(d, s))
        if options.only in (None, "frames"):
            for _ in range(3 * options.scale):
                data, description, _lines = random_file(rng)
                ticks = rng.choice([rng.randrange(1, 500), rng.randrange(400, 1600)])
                start = rng.choice([0, 0, rng.randrange(0, 8)])
                tasks.append(lambda d=data, s=description, f=(ticks, start): checker.check_file(d, s, f))
            for _ in range(1 * options.scale):
                data, description = rendered_file(rng, glyphs)
                tasks.append(lambda d=data, s=description, f=(rng.randrange(300, 2000), rng.randrange(0, 8)):
                             checker.check_file(d, s, f))
        if options.only in (None, "malformed"):
            tasks += [lambda d=data, s=name: checker.check_file(d, s) for data, name in malformed_cases(rng, options.scale)]
        with ThreadPoolExecutor(max_workers=options.jobs) as pool:
            for future in [pool.submit(task) for task in tasks]:
                future.result()

    for failure in checker.failures:
        print(failure)
    summary = ", ".join(f"{kind} {count}" for kind, count in sorted(checker.counts.items()))
    print(f"compared: {summary}; {len(checker.failures)} discrepancies")
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main())
