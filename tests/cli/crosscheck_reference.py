"""An independent model of Rotalux's renderers, message files, download image
and fan preview, written from the behaviour the program promises, for
comparison with rotalux-cli.

Only the glyph data is shared with the program: the four tables are read out
of src/render/glyph_data.cpp. Everything else is computed here, but for the
code page and the file format as written, which come from the tests' own
tests/support/led_file.py.
"""

import os
import re
import sys
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import led_file  # noqa: E402

COLUMNS = 156
HALF = COLUMNS // 2
ROWS = 8
CHINESE, ENGLISH = 0, 1
MAX_FILE_BYTES = 1 << 20
COLUMN_BYTES_LIMIT = 312


class Glyphs:
    """The four glyph tables as byte strings."""

    def __init__(self, glyph_data_path):
        with open(glyph_data_path, encoding="utf-8") as source:
            text = source.read()
        self.english = self._table(text, "EnglishGlyphTable", 105 * 10)
        self.ascii = self._table(text, "AsciiGlyphTable", 96 * 12)
        self.symbol = self._table(text, "SymbolGlyphTable", 14 * 24)
        self.hanzi = self._table(text, "HanziGlyphTable", 87 * 94 * 24)

    @staticmethod
    def _table(text, name, size):
        start = text.index(name + "[] = {")
        body = text[start : text.index("};", start)]
        body = re.sub(r"//[^\n]*", "", body.split("{", 1)[1])
        data = bytes(int(h, 16) for h in re.findall(r"0x([0-9a-fA-F]{2})", body))
        if len(data) != size:
            raise ValueError(f"{name}: {len(data)} bytes, expected {size}")
        return data


# --- GBK, as glibc's CP936 has it: Python's gbk plus the euro sign on 0x80.

gbk_encode_char = led_file.encode_char
gbk_encode_replacing = led_file.encode_text
gbk_decode = led_file.decode_text


# --- Rendering


def reverse12(w):
    return sum(1 << (11 - i) for i in range(12) if w >> i & 1)


def reverse7(b):
    return sum(1 << (6 - i) for i in range(7) if b >> i & 1)


def _round64(x):
    """x (a positive Fraction) rounded to a 64-bit significand, ties to even."""
    if x == 0:
        return x
    e = x.numerator.bit_length() - x.denominator.bit_length()
    while Fraction(2) ** e > x:
        e -= 1
    while Fraction(2) ** (e + 1) <= x:
        e += 1
    scale = Fraction(2) ** (63 - e)
    scaled = x * scale
    q, r = divmod(scaled.numerator, scaled.denominator)
    twice = 2 * r
    if twice > scaled.denominator or (twice == scaled.denominator and q & 1):
        q += 1
    return Fraction(q) / scale


_K = _round64(Fraction(1, 13))


def right_margin(byte_total):
    """78 - T*K*6.5*0.5 in extended precision, truncated toward zero, at least 0."""
    product = _round64(_round64(_round64(byte_total * _K) * Fraction(13, 2)) * Fraction(1, 2))
    difference = Fraction(HALF) - product
    if difference < 0:
        difference = -_round64(-difference)
        value = -((-difference.numerator) // difference.denominator)
    else:
        difference = _round64(difference)
        value = difference.numerator // difference.denominator
    return max(value, 0)


def chinese_kind(u):
    if 32 <= u <= 126:
        return "ascii"
    if 176 <= u <= 189:
        return "symbol"
    if u >= 257:
        return "hanzi"
    return "none"


def english_kind(u):
    c = u & 0xFF
    if 32 <= c <= 126:
        return "ascii"
    if 161 <= c <= 170:
        return "symbol"
    return "none"


def _hanzi_columns(glyphs, u):
    """13 column words (a blank one first) for a code unit above 256."""
    blank = [0] * 13
    try:
        code = gbk_encode_char(chr(u))
    except (UnicodeEncodeError, ValueError):
        return blank
    if len(code) != 2:
        return blank
    lead, trail = code
    if not (0xA1 <= lead <= 0xF7 and 0xA1 <= trail <= 0xFE):
        return blank
    index = (lead - 0xA1) * 94 + (trail - 0xA1)
    data = glyphs.hanzi[index * 24 : index * 24 + 24]
    columns = [0]
    for c in range(12):
        w = 0
        for r in range(12):
            if c < 8:
                dot = data[2 * r] >> (7 - c) & 1
            else:
                dot = data[2 * r + 1] >> (15 - c) & 1
            w |= dot << r
        columns.append(((w >> 8) & 0x07) << 8 | (w & 0xFF))
    return columns


def chinese_stream(glyphs, units):
    """The column words of the line, each with bit r = row r of its glyph."""
    stream = []
    for u in units:
        kind = chinese_kind(u)
        if kind == "ascii":
            data = glyphs.ascii[(u - 32) * 12 : (u - 32) * 12 + 12]
            for k in range(6):
                w = data[2 * k] << 8 | data[2 * k + 1]
                stream.append(reverse12(w >> 3))
        elif kind == "symbol":
            data = glyphs.symbol[(u - 176) * 24 : (u - 176) * 24 + 24]
            for k in range(12):
                stream.append(reverse12(data[2 * k] * 16 + data[2 * k + 1]))
            stream.append(0)
        elif kind == "hanzi":
            stream.extend(_hanzi_columns(glyphs, u))
    return stream


def render_chinese(glyphs, units):
    stream = chinese_stream(glyphs, units)
    image = [0] * COLUMNS
    n = len(stream)
    if n > COLUMNS:
        # Our choice for texts beyond the limit: keep the first 156 columns.
        stream, n = stream[:COLUMNS], COLUMNS
    r = right_margin(2 * n)
    left = COLUMNS - n - r
    for c, word in enumerate(stream):
        image[left + c] = reverse12(word)
    return image


def english_columns(glyphs, entry):
    base = (entry - 32) * 10
    out = []
    for k in range(5):
        w = glyphs.english[base + 2 * k] | glyphs.english[base + 2 * k + 1] << 8
        out.append(((w >> 1) & 0xF8 | (w & 7)) & 0x7F)
    return out


def render_english(glyphs, units):
    n = len(units)
    sequence = []
    for u in reversed(units):
        c = u & 0xFF
        if 161 <= c <= 170:
            sequence += english_columns(glyphs, c - 34)
        elif 32 <= c <= 126:
            sequence += english_columns(glyphs, c)
        sequence.append(0)
    sequence += [0] * (6 * n - len(sequence))
    image = [0] * COLUMNS
    left = HALF - 3 * n
    for m in range(6 * n):
        image[left + m] = reverse7(sequence[6 * n - 1 - m])
    return image


def chinese_text_cost(units):
    # Our choice: the 16-bit cost stops at 0xFFFF instead of wrapping round,
    # so that a very long text never passes for a short one.
    cost = 0
    for u in units:
        cost += 26 if (176 <= u <= 189 or u >= 257) else 12
    return min(cost, 0xFFFF)


def trim_chinese_text(units):
    for length in range(12, len(units) + 1):
        if chinese_text_cost(units[:length]) > COLUMN_BYTES_LIMIT:
            return units[: length - 1]
    return units


def cut_to_entry_limit(mode, units):
    if mode == ENGLISH:
        return units[:26] if len(units) > 26 else units
    if chinese_text_cost(units) > COLUMN_BYTES_LIMIT:
        return trim_chinese_text(units)
    return units


def utf16_units(text):
    data = text.encode("utf-16-le", errors="surrogatepass")
    return [data[i] | data[i + 1] << 8 for i in range(0, len(data), 2)]


def render_cli(glyphs, mode, text):
    """What `rotalux-cli render` prints for TEXT (a str), without the newline."""
    units = cut_to_entry_limit(mode, utf16_units(text))
    image = render_chinese(glyphs, units) if mode == CHINESE else render_english(glyphs, units)
    return image_line(image)


def image_line(words):
    return "".join(f"{w}," for w in words)


# --- Message files


class FileError(Exception):
    pass


class Table:
    def __init__(self):
        self.mode = ENGLISH
        self.rows_in_use = 0
        self.texts = [""] * ROWS  # str of UTF-16 code units (may hold lone surrogates)
        self.effects = [(0, 0, 0)] * ROWS
        self.images = [[0] * COLUMNS for _ in range(ROWS)]

    def count_used_lines(self):
        return sum(1 for image in self.images if any(image))


def decode_file(data):
    if data.startswith(b"\xef\xbb\xbf"):
        return data[3:].decode("utf-8")
    if data.startswith(b"\xff\xfe"):
        return data[2:].decode("utf-16-le", errors="surrogatepass")
    if data.startswith(b"\xfe\xff"):
        return data[2:].decode("utf-16-be", errors="surrogatepass")
    return gbk_decode(data)


def split_lines(text):
    lines = []
    current = []
    i = 0
    while i < len(text):
        ch = text[i]
        if ch == "\r" or ch == "\n":
            lines.append("".join(current))
            current = []
            if ch == "\r" and i + 1 < len(text) and text[i + 1] == "\n":
                i += 1
        else:
            current.append(ch)
        i += 1
    if current:
        lines.append("".join(current))
    return lines


def _as_units(s):
    """Python str (code points) to a str of UTF-16 code units, one char each."""
    out = []
    for u in utf16_units(s):
        out.append(chr(u))
    return "".join(out)


def _field(line, start, count):
    """Characters start .. start + count - 1 (counted from 1), as far as they exist."""
    return line[start - 1 : start - 1 + count]


def _number(text, what):
    if not text or not all("0" <= ch <= "9" for ch in text):
        raise FileError(f"{what} '{text}' is not a number")
    return int(text)


def load_message_file(data):
    """The table the file gives when opened into a fresh table; FileError when malformed."""
    if len(data) > MAX_FILE_BYTES:
        raise FileError("too large")
    try:
        text = decode_file(data)
    except UnicodeDecodeError as error:
        raise FileError(f"cannot decode: {error}")
    lines = [_as_units(line) for line in split_lines(text)]
    if not lines:
        raise FileError("error!")
    table = Table()
    header = lines[0]
    row_at = header.find("Row:") + 1
    eng_at = header.find("Eng:") + 1
    rows = _number(_field(header, row_at + 4, 2), "row count")
    mode_value = _number(_field(header, eng_at + 4, 1), "mode")
    if rows > ROWS:
        raise FileError("too many rows")
    table.mode = CHINESE if mode_value == 0 else ENGLISH
    if rows == 0:
        return table
    for i in range(1, rows + 1):
        if i >= len(lines):
            raise FileError(f"row line {i} missing")
        line = lines[i]
        length = _number(_field(line, 1, 2), "length") % 256
        text_units = _field(line, 3, length)
        digits = [_number(_field(line, length + 3 + k, 1), "effect") for k in range(3)]
        if digits[0] > 5 or digits[1] > 5 or digits[2] > 2:
            raise FileError("effect digit out of range")
        table.texts[i - 1] = text_units
        table.effects[i - 1] = tuple(digits)
    table.rows_in_use = rows
    for k in range(ROWS):
        index = rows + 1 + k
        if index >= len(lines):
            raise FileError(f"image line {k} missing")
        rest = lines[index]
        words = []
        for _ in range(COLUMNS):
            comma = rest.find(",")
            if comma < 0:
                raise FileError("missing comma")
            value = _number(rest[:comma], "word")
            if value > 2147483647:
                raise FileError("word too large")
            words.append(value & 0xFFFF)
            rest = rest[comma + 1 :]
        table.images[k] = words
    return table


def _units_to_str(units_text):
    """A str of UTF-16 code units back to code points (lone surrogates stay)."""
    data = b"".join(ord(ch).to_bytes(2, "little") for ch in units_text)
    return data.decode("utf-16-le", errors="surrogatepass")


def write_message_file(table):
    # Our choice: a character the code page lacks is one "?" and counts as
    # one in the length, so that the file reads back.
    rows = [(_units_to_str(table.texts[i]), table.effects[i]) for i in range(table.rows_in_use)]
    return led_file.encode(table.mode, rows, table.images)


# --- Download image


def build_download_image(table):
    image = bytearray()
    used = min(table.count_used_lines(), ROWS)
    for k in range(used):
        o, c, t = table.effects[k]
        line_byte = k + (0xC0 if t == 1 else 0x60 if t == 2 else 0)
        image += bytes([0xA0, 0x10, (16 * o + c) % 256, line_byte % 256])
        image += bytes([0xAA if table.mode == CHINESE else 0x55, 0, 0, 0])
        for j in range(COLUMNS):
            w = table.images[k][COLUMNS - 1 - j]
            if table.mode == CHINESE:
                image += bytes([~(w >> 8) & 0xFF, ~w & 0xFF])
            else:
                image += bytes([0xFF, ~((w << 1) & 0xFF) & 0xFF])
    if used < 7:
        image += bytes([0xA0, 0x10, 0xFF, used, 0xFF, 0xFF, 0xFF, 0xFF]) + b"\xff" * 312
    return bytes(image)


def payload_lines(image):
    return [image[p : p + 8].hex() for p in range(0, len(image), 8)]


# --- Fan preview


class Preview:
    def __init__(self, table):
        self.table = table
        self.source = [0] * COLUMNS
        self.display = [0] * COLUMNS
        self.tick = 0
        self.line = 0
        self.open = self.close = self.turn = 0

    def load(self, line):
        image = self.table.images[line] if line < ROWS else [0] * COLUMNS
        self.source = [image[COLUMNS - 1 - x] for x in range(COLUMNS)]
        self.open, self.close, self.turn = self.table.effects[line] if line < ROWS else (0, 0, 0)

    def start(self, current_line):
        start = current_line
        if start >= self.table.count_used_lines():
            start = 0
        self.load(start)
        self.tick = 0
        self.line = start

    @staticmethod
    def mask(n, down):
        m = 0
        for _ in range(n):
            m = ((m >> 1) | 0x800) if down else (((m << 1) | 1) & 0xFFFF)
        return m

    def step(self):
        self.tick += 1
        t = self.tick
        if t < COLUMNS:
            self._open(t)
        elif t < 2 * COLUMNS:
            self._turn(t - COLUMNS)
        elif t < 3 * COLUMNS:
            self._close(t - 2 * COLUMNS)
        else:
            self.line += 1
            if self.table.count_used_lines() <= self.line:
                self.line = 0
            self.load(self.line)
            self.display = [0] * COLUMNS
            self.tick = 0
        return list(self.display)

    def _open(self, t):
        kind = self.open if 1 <= self.open <= 5 else 0
        s, d = self.source, self.display
        if kind == 0:
            for x in range(COLUMNS - 1 - t, COLUMNS):
                d[x] = s[x]
        elif kind == 1:
            for x in range(t):
                d[x] = s[x]
        elif kind in (2, 3):
            for i in range(t):
                a, b = (COLUMNS - 1 - i, i) if kind == 2 else (HALF + i, HALF - 1 - i)
                d[a], d[b] = s[a], s[b]
            if t == HALF:
                self.tick = COLUMNS - 1
        else:
            if t % 10 == 0:
                m = self.mask(t // 10, kind == 4)
                for x in range(COLUMNS):
                    d[x] = s[x] & m
            if t > 120:
                self.tick = COLUMNS - 1

    def _turn(self, c):
        s = self.source
        if self.turn == 1:
            self.display = [s[(x + c) % COLUMNS] for x in range(COLUMNS)]
        elif self.turn == 2:
            self.display = [s[(x - c) % COLUMNS] for x in range(COLUMNS)]
        else:
            self.tick = 2 * COLUMNS - 1

    def _close(self, c):
        kind = self.close if 1 <= self.close <= 5 else 0
        d = self.display
        if kind == 0:
            for x in range(COLUMNS - 1 - c, COLUMNS):
                d[x] = 0
        elif kind == 1:
            for x in range(c):
                d[x] = 0
        elif kind in (2, 3):
            # Our choice: like openings 2 and 3, the phase ends when the disc is dark.
            for i in range(c):
                a, b = (COLUMNS - 1 - i, i) if kind == 2 else (HALF + i, HALF - 1 - i)
                d[a] = d[b] = 0
            if c == HALF:
                self.tick = 3 * COLUMNS - 1
        else:
            if c % 10 == 0:
                m = self.mask(c // 10, kind == 4)
                for x in range(COLUMNS):
                    d[x] = self.source[x] & (0xFFF ^ m)
            if c > 120:
                self.tick = 3 * COLUMNS - 1


def frames(table, ticks, start_line):
    preview = Preview(table)
    preview.start(start_line)
    return [image_line(preview.step()) for _ in range(ticks)]
