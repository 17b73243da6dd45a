"""Message files (.led) for the tests written in Python: the one reader and
writer of the format as README.md's ".led format" describes it.

    Row:02Eng:1        how many rows follow (two digits); Eng:1 English, Eng:0 Chinese
    09HELLO FAN000     each row: its text's length in characters (two digits), the
                       text, and the open, close and turn effect as one digit each
    0,0,...,0,         then eight lines of 156 numbers, each followed by a comma

The text is in code page 936 (GBK) as glibc has it: Python's gbk with the euro
sign on 0x80. Every line ends in CR LF. A character the code page lacks is
written as one "?", which counts as one character, as the program writes it.

A test run by CTest imports it from this folder, found from its own place:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                    "..", "support"))
    import led_file
"""

from typing import NamedTuple

COLUMNS = 156
LINES = 8
CHINESE, ENGLISH = 0, 1


class Row(NamedTuple):
    text: str
    effects: tuple = (0, 0, 0)  # open, close, turn


class Message(NamedTuple):
    mode: int  # ENGLISH or CHINESE, as Eng: has it
    rows: list  # of Row
    images: list  # LINES lists of COLUMNS numbers


# --- Code page 936


def encode_char(ch):
    """The bytes of one character; UnicodeEncodeError when the code page lacks it."""
    if ch == "\u20ac":
        return b"\x80"
    return ch.encode("gbk")


def can_encode(ch):
    try:
        encode_char(ch)
        return True
    except UnicodeEncodeError:
        return False


def encode_text(text):
    """The text's bytes, "?" for each character the code page lacks."""
    return b"".join(encode_char(ch) if can_encode(ch) else b"?" for ch in text)


def decode_text(data):
    """Strict decoding; UnicodeDecodeError on a byte sequence the code page lacks."""
    out = []
    i = 0
    while i < len(data):
        b = data[i]
        if b < 0x80:
            out.append(chr(b))
            i += 1
        elif b == 0x80:
            out.append("\u20ac")
            i += 1
        else:
            out.append(data[i : i + 2].decode("gbk"))
            i += 2
    return "".join(out)


# --- Writing


def encode(mode, rows, images):
    """The file's bytes. rows: Row or (text, (open, close, turn)) pairs, at most
    eight; images: eight lines of 156 numbers."""
    if len(rows) > LINES or len(images) != LINES:
        raise ValueError(f"{len(rows)} rows and {len(images)} images")
    lines = [f"Row:{len(rows):02d}Eng:{mode}"]
    for text, (open_, close, turn) in rows:
        written = "".join(ch if can_encode(ch) else "?" for ch in text)
        lines.append(f"{len(written):02d}{written}{open_}{close}{turn}")
    for image in images:
        if len(image) != COLUMNS:
            raise ValueError(f"an image of {len(image)} numbers")
        lines.append("".join(f"{word}," for word in image))
    return b"".join(encode_text(line) + b"\r\n" for line in lines)


def write(path, mode, rows, images):
    with open(path, "wb") as f:
        f.write(encode(mode, rows, images))


# --- Reading


def _is_number(text):
    return text != "" and all(ch in "0123456789" for ch in text)


def decode(data):
    """The Message of a file in the format; ValueError naming the line that is not."""
    if not data.endswith(b"\r\n"):
        raise ValueError("the last line does not end in CR LF")
    lines = data[:-2].split(b"\r\n")
    header = decode_text(lines[0])
    if not (len(header) == 11 and header.startswith("Row:") and _is_number(header[4:6])
            and header[6:10] == "Eng:" and header[10] in "01"):
        raise ValueError(f"header {header!r} is not Row:NNEng:M")
    count, mode = int(header[4:6]), int(header[10])
    if count > LINES:
        raise ValueError(f"header {header!r} names more than {LINES} rows")
    if len(lines) != 1 + count + LINES:
        raise ValueError(f"{len(lines)} lines for {count} rows")
    rows = []
    for number, line in enumerate(lines[1 : 1 + count], start=1):
        text = decode_text(line)
        length = int(text[:2]) if _is_number(text[:2]) else -1
        if len(text) != 2 + length + 3 or not _is_number(text[-3:]):
            raise ValueError(f"row {number} {text!r} is not its length, its text and three digits")
        rows.append(Row(text[2:-3], tuple(int(digit) for digit in text[-3:])))
    images = []
    for number, line in enumerate(lines[1 + count :], start=1):
        words = line.decode("ascii").split(",")
        if len(words) != COLUMNS + 1 or words[-1] != "" or not all(map(_is_number, words[:-1])):
            raise ValueError(f"image line {number} is not {COLUMNS} numbers each followed by a comma")
        images.append([int(word) for word in words[:-1]])
    return Message(mode, rows, images)


def read(path):
    with open(path, "rb") as f:
        return decode(f.read())
