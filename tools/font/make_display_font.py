#!/usr/bin/python3
"""Writes data/kvr.ttf, the display font of family "kvr".

Every glyph is drawn as square dots from the same cells as the glyph tables:
the 6 x 12 ASCII font for U+0020..U+007E, the English-mode pictograms (5 x 7)
at U+00A1..U+00AA and the Chinese-mode pictograms (12 x 12) at U+00B0..U+00BD,
so an edit box shows a pictogram as the fan draws it.

Run with Debian's /usr/bin/python3 (needs python3-fonttools, pcf2bdf and
xfonts-terminus):
    /usr/bin/python3 tools/font/make_display_font.py
"""

import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tools", "glyphs"))

import sources  # noqa: E402
from pictograms import chinese_pictogram, english_pictogram  # noqa: E402

OUTPUT = os.path.join(REPO, "data", "kvr.ttf")

# A dot is 160 units of a 2000-unit em: two whole pixels at 25 px.
UNITS_PER_EM = 2000
DOT = 160
BASELINE_ROW = sources.ASCII_BASELINE_ROW  # the last row above the baseline
ASCENT = (BASELINE_ROW + 1) * DOT
DESCENT = (12 - BASELINE_ROW - 1) * DOT
ASCII_ADVANCE = 6 * DOT  # the sixth column is the spacing
CHINESE_PICTOGRAM_ADVANCE = 13 * DOT  # twelve columns and a gap, as on the fan
ENGLISH_PICTOGRAM_ROWS = 7
# A fixed build date keeps the file the same on every run.
TIMESTAMP = 0x7C25B080  # 2026-01-01 in seconds since 1904

COPYRIGHT = (
    "ASCII glyphs derived from Terminus Font, Copyright (C) 2019 Dimitar Toshkov Zhekov, "
    'with Reserved Font Name "Terminus Font". Pictograms drawn for Rotalux.'
)
LICENSE = "This Font Software is licensed under the SIL Open Font License, Version 1.1."
LICENSE_URL = "https://openfontlicense.org"


def draw_dots(cell, bottom_row_y):
    """A glyph of one square per dot, each row's runs merged into rectangles;
    the cell's last row stands on bottom_row_y."""
    pen = TTGlyphPen(None)
    last_row = len(cell) - 1
    for row, dots in enumerate(cell):
        y = bottom_row_y + (last_row - row) * DOT
        column = 0
        while column < len(dots):
            if not dots[column]:
                column += 1
                continue
            start = column
            while column < len(dots) and dots[column]:
                column += 1
            # Clockwise, as TrueType wants outer contours.
            pen.moveTo((start * DOT, y))
            pen.lineTo((start * DOT, y + DOT))
            pen.lineTo((column * DOT, y + DOT))
            pen.lineTo((column * DOT, y))
            pen.closePath()
    return pen.glyph()


def notdef_glyph():
    pen = TTGlyphPen(None)
    left, right, bottom, top = DOT // 2, ASCII_ADVANCE - DOT // 2, 0, 8 * DOT
    inset = DOT // 2
    pen.moveTo((left, bottom))
    pen.lineTo((left, top))
    pen.lineTo((right, top))
    pen.lineTo((right, bottom))
    pen.closePath()
    pen.moveTo((left + inset, bottom + inset))
    pen.lineTo((right - inset, bottom + inset))
    pen.lineTo((right - inset, top - inset))
    pen.lineTo((left + inset, top - inset))
    pen.closePath()
    return pen.glyph()


def build_glyphs(ascii_cells):
    """Returns {glyph name: (glyph, advance)} and {code point: glyph name}."""
    glyphs = {".notdef": (notdef_glyph(), ASCII_ADVANCE)}
    cmap = {}
    cells_bottom = -DESCENT
    for code, cell in ascii_cells.items():
        if code == 127:
            continue
        name = f"uni{code:04X}"
        glyphs[name] = (draw_dots(cell, cells_bottom), ASCII_ADVANCE)
        cmap[code] = name
    cmap[0xA0] = cmap[0x20]  # no-break space
    for code in sources.ENGLISH_PICTOGRAM_CODES:
        name = f"uni{code:04X}"
        cell = english_pictogram(code)
        assert len(cell) == ENGLISH_PICTOGRAM_ROWS
        glyphs[name] = (draw_dots(cell, 0), ASCII_ADVANCE)  # bottom row on the baseline
        cmap[code] = name
    for code in sources.SYMBOL_CODES:
        name = f"uni{code:04X}"
        glyphs[name] = (draw_dots(chinese_pictogram(code), cells_bottom), CHINESE_PICTOGRAM_ADVANCE)
        cmap[code] = name
    return glyphs, cmap


def ink_rows_above_baseline(cell):
    top = min(row for row, dots in enumerate(cell) if any(dots))
    return BASELINE_ROW + 1 - top


def main():
    ascii_cells = sources.ascii_cells()
    glyphs, cmap = build_glyphs(ascii_cells)
    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder(list(glyphs))
    builder.setupCharacterMap(cmap)
    builder.setupGlyf({name: glyph for name, (glyph, _) in glyphs.items()})
    glyf = builder.font["glyf"]
    builder.setupHorizontalMetrics(
        {name: (advance, getattr(glyf[name], "xMin", 0)) for name, (_, advance) in glyphs.items()}
    )
    builder.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    builder.setupNameTable(
        {
            "copyright": COPYRIGHT,
            "familyName": "kvr",
            "styleName": "Regular",
            "uniqueFontIdentifier": "Rotalux: kvr Regular 1.0",
            "fullName": "kvr Regular",
            "version": "Version 1.0",
            "psName": "kvr-Regular",
            "licenseDescription": LICENSE,
            "licenseInfoURL": LICENSE_URL,
        }
    )
    builder.setupOS2(
        sTypoAscender=ASCENT,
        sTypoDescender=-DESCENT,
        sTypoLineGap=0,
        usWinAscent=ASCENT,
        usWinDescent=DESCENT,
        sxHeight=ink_rows_above_baseline(ascii_cells[ord("x")]) * DOT,
        sCapHeight=ink_rows_above_baseline(ascii_cells[ord("H")]) * DOT,
        fsType=0,
        achVendID="NONE",
        usWeightClass=400,
    )
    builder.setupPost()
    builder.setupHead(unitsPerEm=UNITS_PER_EM, fontRevision=1.0, created=TIMESTAMP, modified=TIMESTAMP)
    builder.font.recalcTimestamp = False
    builder.save(OUTPUT)
    print(f"wrote {os.path.relpath(OUTPUT, REPO)}: {len(glyphs)} glyphs, {os.path.getsize(OUTPUT)} bytes")


if __name__ == "__main__":
    main()
