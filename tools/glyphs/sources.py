"""Builds the dot cells of the four glyph tables from Debian's bitmap fonts
and the drawings kept beside this file."""

import bdf
from cells import blank_cell, fit_dots
from english_marks import ENGLISH_MARKS
from pictograms import chinese_pictogram, english_pictogram, parse_drawing

FONT_DIR = "/usr/share/fonts/X11/misc/"
ENGLISH_SOURCE = FONT_DIR + "6x10.pcf.gz"  # X11 misc-fixed, public domain
ASCII_SOURCE = FONT_DIR + "ter-u12n_iso-8859-1.pcf.gz"  # SIL OFL 1.1
HANZI_SOURCE = FONT_DIR + "wenquanyi_9pt.pcf"  # the 12-pixel strike, GPL-2.0 with exception

ENGLISH_CODES = range(32, 127)
ENGLISH_PICTOGRAM_CODES = range(161, 171)
ASCII_CODES = range(32, 128)
SYMBOL_CODES = range(176, 190)
LEADS = range(0xA1, 0xF8)
TRAILS = range(0xA1, 0xFF)
FIRST_HANZI_LEAD = 0xB0
BOX_DRAWING_LEAD = 0xA9

# Baseline rows: the source fonts' baselines land on these cell rows.
ENGLISH_BASELINE_ROW = 6
ASCII_BASELINE_ROW = 8
HANZI_BASELINE_ROW = 9
# GB2312 cells whose code point the source font lacks, and the one it draws instead.
HANZI_STAND_INS = {0xA1AA: 0x2014}


def english_cells():
    """Entry number 32..136 -> 7 x 5 cell."""
    font = bdf.read_pcf(ENGLISH_SOURCE)
    cells = {}
    for code in ENGLISH_CODES:
        if chr(code) in ENGLISH_MARKS:
            cells[code] = parse_drawing(ENGLISH_MARKS[chr(code)])
        else:
            dots = [(x, ENGLISH_BASELINE_ROW - y) for x, y in font.glyphs[code].dots()]
            cells[code] = fit_dots(dots, 7, 5)
    for code in ENGLISH_PICTOGRAM_CODES:
        cells[code - 34] = english_pictogram(code)
    return cells


def ascii_cells():
    """Code 32..127 -> 12 x 6 cell; descenders reach row 10, row 11 stays empty."""
    font = bdf.read_pcf(ASCII_SOURCE)
    cells = {}
    for code in ASCII_CODES:
        if code == 127:
            cells[code] = blank_cell(12, 6)
            continue
        dots = [(x, ASCII_BASELINE_ROW - y) for x, y in font.glyphs[code].dots()]
        cells[code] = fit_dots(dots, 12, 6, last_row=10)
    return cells


def symbol_cells():
    """Code 176..189 -> 12 x 12 cell."""
    return {code: chinese_pictogram(code) for code in SYMBOL_CODES}


def gb2312_char(lead, trail):
    """The character of a GB2312 cell, or None for an unassigned cell."""
    try:
        return bytes([lead, trail]).decode("gb2312")
    except UnicodeDecodeError:
        return None


def hanzi_cells():
    """(lead, trail) -> 12 x 12 cell, for every cell of the 87 zones."""
    font = bdf.read_pcf(HANZI_SOURCE)
    cells = {}
    for lead in LEADS:
        for trail in TRAILS:
            char = gb2312_char(lead, trail)
            code_point = HANZI_STAND_INS.get(lead * 256 + trail, ord(char) if char else None)
            glyph = font.glyphs.get(code_point)
            cells[lead, trail] = _hanzi_cell(lead, glyph) if glyph else blank_cell(12, 12)
    return cells


def _hanzi_cell(lead, glyph):
    if lead >= FIRST_HANZI_LEAD:
        # The characters are drawn 11 x 11 and fit rows 0..10 unchanged.
        dots = [(x, HANZI_BASELINE_ROW - y) for x, y in glyph.dots()]
        return fit_dots(dots, 12, 12, last_row=10)
    # Narrow signs (Latin letters with tones, degree, ...) sit in the middle.
    indent = max(0, (12 - glyph.advance) // 2)
    if lead == BOX_DRAWING_LEAD:
        # Box drawing spans the full 12 rows so that lines meet.
        dots = [(x + indent, HANZI_BASELINE_ROW + 1 - y) for x, y in glyph.dots()]
        return fit_dots(dots, 12, 12, squeeze=True)
    dots = [(x + indent, HANZI_BASELINE_ROW - y) for x, y in glyph.dots()]
    return fit_dots(dots, 12, 12, last_row=10, squeeze=True)
