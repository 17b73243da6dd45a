"""Reads X11 bitmap fonts (PCF, optionally gzipped) through pcf2bdf."""

import gzip
import subprocess
from dataclasses import dataclass


@dataclass
class BdfGlyph:
    advance: int
    width: int
    height: int
    x_offset: int
    y_offset: int  # baseline to the bottom row, upwards positive
    rows: list  # top row first, each an int with bit (width - 1 - x) for column x

    def dots(self):
        """Yields (x, y) of every set dot, y upwards from the baseline."""
        for i, bits in enumerate(self.rows):
            y = self.y_offset + self.height - 1 - i
            for x in range(self.width):
                if bits >> (self.width - 1 - x) & 1:
                    yield self.x_offset + x, y


@dataclass
class BdfFont:
    properties: dict
    glyphs: dict  # Unicode code point -> BdfGlyph


def read_pcf(path):
    """Converts the PCF file at path to BDF with pcf2bdf and parses it."""
    with open(path, "rb") as f:
        data = f.read()
    if path.endswith(".gz"):
        data = gzip.decompress(data)
    bdf = subprocess.run(["pcf2bdf"], input=data, stdout=subprocess.PIPE, check=True).stdout
    return parse_bdf(bdf.decode("latin-1"))


def parse_bdf(text):
    properties = {}
    glyphs = {}
    lines = iter(text.splitlines())
    for line in lines:
        if line.startswith("STARTPROPERTIES"):
            for prop in lines:
                if prop.startswith("ENDPROPERTIES"):
                    break
                key, _, value = prop.partition(" ")
                properties[key] = value.strip().strip('"')
        elif line.startswith("STARTCHAR"):
            code, glyph = _parse_char(lines)
            if code >= 0:
                glyphs[code] = glyph
    return BdfFont(properties, glyphs)


def _parse_char(lines):
    code = -1
    advance = 0
    for line in lines:
        fields = line.split()
        if fields[0] == "ENCODING":
            code = int(fields[1])
        elif fields[0] == "DWIDTH":
            advance = int(fields[1])
        elif fields[0] == "BBX":
            width, height, x_offset, y_offset = map(int, fields[1:5])
        elif fields[0] == "BITMAP":
            padded_bits = 0
            rows = []
            for row in lines:
                if row.startswith("ENDCHAR"):
                    break
                padded_bits = len(row) * 4
                rows.append(int(row, 16) >> (padded_bits - width))
            return code, BdfGlyph(advance, width, height, x_offset, y_offset, rows)
    raise ValueError("glyph without bitmap")
