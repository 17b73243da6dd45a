"""Dot cells (lists of rows of 0/1) and the byte layouts of the four tables."""


def blank_cell(rows, columns):
    return [[0] * columns for _ in range(rows)]


def fit_dots(dots, rows, columns, first_row=0, last_row=None, squeeze=False):
    """Places dots given as (column, row) into a rows x columns cell.

    Ink outside first_row..last_row is moved up or down just enough to fit;
    ink taller than that band is squeezed (when allowed) by merging the most
    alike neighbouring rows, so no dot is ever clipped. Columns must fit as
    they are.
    """
    last_row = rows - 1 if last_row is None else last_row
    dots = list(dots)
    cell = blank_cell(rows, columns)
    if not dots:
        return cell
    if any(not 0 <= col < columns for col, _ in dots):
        raise ValueError(f"ink outside the {columns} columns of the cell")
    top = min(row for _, row in dots)
    ink = [[0] * columns for _ in range(max(row for _, row in dots) - top + 1)]
    for col, row in dots:
        ink[row - top][col] = 1
    band = last_row - first_row + 1
    if len(ink) > band:
        if not squeeze:
            raise ValueError(f"ink taller than {band} rows")
        ink = _squeeze(ink, band)
    start = min(max(top, first_row), last_row + 1 - len(ink))
    for i, dots_of_row in enumerate(ink):
        cell[start + i] = dots_of_row
    return cell


def _squeeze(ink, height):
    while len(ink) > height:
        middle = (len(ink) - 2) / 2

        def cost(i):
            difference = sum(a != b for a, b in zip(ink[i], ink[i + 1]))
            return difference, abs(i - middle)

        i = min(range(len(ink) - 1), key=cost)
        ink[i : i + 2] = [[a | b for a, b in zip(ink[i], ink[i + 1])]]
    return ink


def is_blank(cell):
    return not any(any(row) for row in cell)


def english_bytes(cell):
    """7 x 5: five little-endian words, rightmost column first; rows 0..2
    in bits 0..2, rows 3..6 in bits 4..7; every high byte 0x2F."""
    out = bytearray()
    for col in reversed(range(5)):
        low = 0
        for row in range(7):
            if cell[row][col]:
                low |= 1 << (row if row < 3 else row + 1)
        out += bytes([low, 0x2F])
    return bytes(out)


def ascii_bytes(cell):
    """12 x 6: six big-endian column words, left to right, row r in bit 14 - r."""
    out = bytearray()
    for col in range(6):
        word = sum(1 << (14 - row) for row in range(12) if cell[row][col])
        out += word.to_bytes(2, "big")
    return bytes(out)


def symbol_bytes(cell):
    """12 x 12: two bytes per column, left to right; rows 0..7 in bits 7..0
    of the first, rows 8..11 in bits 3..0 of the second."""
    out = bytearray()
    for col in range(12):
        first = sum(1 << (7 - row) for row in range(8) if cell[row][col])
        second = sum(1 << (11 - row) for row in range(8, 12) if cell[row][col])
        out += bytes([first, second])
    return bytes(out)


def hanzi_bytes(cell):
    """12 x 12: two bytes per row, top to bottom; columns 0..7 in bits 7..0
    of the first, columns 8..11 in bits 7..4 of the second."""
    out = bytearray()
    for row in range(12):
        first = sum(1 << (7 - col) for col in range(8) if cell[row][col])
        second = sum(1 << (15 - col) for col in range(8, 12) if cell[row][col])
        out += bytes([first, second])
    return bytes(out)
