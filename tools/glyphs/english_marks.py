"""Letters and marks of the 5 x 7 English font drawn by hand.

The source font draws these one or two rows below its baseline, which a
7-row cell cannot hold; these versions keep the x-height of the other
lowercase letters (rows 2..6) as far as their tails allow.
"""

ENGLISH_MARKS = {
    "Q": """
        .###.
        #...#
        #...#
        #...#
        #.#.#
        #..#.
        .##.#
    """,
    "g": """
        .....
        .....
        .####
        #...#
        .####
        ....#
        .###.
    """,
    "j": """
        ...#.
        .....
        ..##.
        ...#.
        ...#.
        #..#.
        .##..
    """,
    "p": """
        .....
        .....
        ####.
        #...#
        ####.
        #....
        #....
    """,
    "q": """
        .....
        .....
        .####
        #...#
        .####
        ....#
        ....#
    """,
    "y": """
        .....
        .....
        #...#
        #...#
        .####
        ....#
        .###.
    """,
    ".": """
        .....
        .....
        .....
        .....
        .....
        .##..
        .##..
    """,
    ",": """
        .....
        .....
        .....
        .....
        .##..
        ..#..
        .#...
    """,
    ":": """
        .....
        .##..
        .##..
        .....
        .##..
        .##..
        .....
    """,
    ";": """
        .....
        .##..
        .##..
        .....
        .##..
        ..#..
        .#...
    """,
}
