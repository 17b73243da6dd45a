#!/usr/bin/env python3
"""Draws the application icon and renders it for the hicolor icon theme.

Writes packaging/icons/org.rotalux.Rotalux.svg (a rotating LED fan seen from
the front: dark disc, hub, one arm with a row of LEDs, and the fading dots
the lit LEDs leave in the air) and, with rsvg-convert, the PNGs
packaging/icons/hicolor/NxN/apps/org.rotalux.Rotalux.png for every size in
SIZES.  Rerun it from the repository root after changing the drawing:

    tools/icon/make_icon.py            (or: make_icon.py /path/to/repository)

Needs only Python 3 and rsvg-convert (apt-get install librsvg2-bin).  The
outputs are committed, so building Rotalux does not need this generator.
The output is the same byte for byte on every run.
"""

import math
import os
import shutil
import struct
import subprocess
import sys

NAME = "org.rotalux.Rotalux"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# Canvas and fan, in SVG units of the 256 x 256 view box.
VIEW = 256
CENTRE = VIEW / 2
DISC_RADIUS = 122
RIM_WIDTH = 12
HUB_RADIUS = 17
HUB_CAP_RADIUS = 7
EDGE_WIDTH = 2            # outline of the arm and of the dark LEDs

# The arm points up and to the right and turns clockwise, so the light it
# painted lies behind it, counter-clockwise.  Angles are in degrees,
# clockwise from twelve o'clock.
ARM_ANGLE = 35
ARM_WIDTH = 30
ARM_LENGTH = 113          # from the centre to the arm's rounded tip
LED_COUNT = 6
LED_RADIUS = 8.5
LED_PITCH = 15            # distance between neighbouring LEDs along the arm
OUTER_LED_DISTANCE = 100  # distance of the outermost LED from the centre
LIT_LEDS = (2, 3, 4, 5)   # counted from the hub outwards
GLOW_RADIUS = 18
GLOW_OPACITY = 0.8

# The trail: one dot per lit LED every TRAIL_STEP degrees, fading out, over
# a band of afterglow that fades the same way.
TRAIL_COLUMNS = 8
TRAIL_STEP = 12
TRAIL_FIRST_RADIUS = 7
TRAIL_LAST_RADIUS = 4
TRAIL_FIRST_OPACITY = 0.75
TRAIL_LAST_OPACITY = 0.25
BAND_OPACITY = 0.4

DISC_INNER = "#2b3142"
DISC_OUTER = "#141821"
RIM = "#7a859b"
ARM = "#4f596e"
ARM_EDGE = "#7d889d"
HUB = "#9aa3b5"
HUB_CAP = "#4a5366"
LED_LIT = "#ffbe55"
LED_CORE = "#fff8e0"
LED_GLOW = "#ff7a1a"
LED_DARK = "#1a1d26"
LED_DARK_EDGE = "#525a6c"
TRAIL = "#ff8c2a"


def num(value):
    """A coordinate rounded to 2 decimals, without trailing zeros."""
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def between(first, last, fraction):
    return first + fraction * (last - first)


def polar(distance, angle):
    """The point at distance from the centre, at angle degrees clockwise
    from twelve o'clock."""
    radians = math.radians(angle)
    return (CENTRE + distance * math.sin(radians),
            CENTRE - distance * math.cos(radians))


def circle(x, y, r, **attributes):
    extra = "".join(f' {key.replace("_", "-")}="{value}"'
                    for key, value in attributes.items())
    return f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(r)}"{extra}/>'


def led_distances():
    return [OUTER_LED_DISTANCE - (LED_COUNT - 1 - i) * LED_PITCH
            for i in range(LED_COUNT)]


def lit_span():
    """Inner and outer edge of the ring the lit LEDs paint."""
    distances = [led_distances()[i] for i in LIT_LEDS]
    return min(distances) - LED_PITCH / 2, max(distances) + LED_PITCH / 2


def trail_end_angle():
    return ARM_ANGLE - (TRAIL_COLUMNS + 0.5) * TRAIL_STEP


def fading(colour, opacity):
    """Gradient stops from colour at opacity to nothing."""
    return [f'<stop offset="0" stop-color="{colour}" '
            f'stop-opacity="{num(opacity)}"/>',
            f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/>']


def definitions():
    """The disc's shading, the afterglow's fade along the trail and the
    glow around a lit LED."""
    inner, outer = lit_span()
    # The fade runs from the arm to the band's far inner corner, so the
    # whole far edge of the band has faded out.
    x1, y1 = polar((inner + outer) / 2, ARM_ANGLE)
    x2, y2 = polar(inner, trail_end_angle())
    return ([
        "<defs>",
        '<radialGradient id="disc">',
        f'<stop offset="0" stop-color="{DISC_INNER}"/>',
        f'<stop offset="1" stop-color="{DISC_OUTER}"/>',
        "</radialGradient>",
        f'<linearGradient id="band" gradientUnits="userSpaceOnUse" '
        f'x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}">',
    ] + fading(TRAIL, BAND_OPACITY) + [
        "</linearGradient>",
        '<radialGradient id="glow">',
    ] + fading(LED_GLOW, GLOW_OPACITY) + [
        "</radialGradient>",
        "</defs>",
    ])


def disc():
    return [circle(CENTRE, CENTRE, DISC_RADIUS - RIM_WIDTH / 2,
                   fill="url(#disc)", stroke=RIM,
                   stroke_width=num(RIM_WIDTH))]


def band():
    """The afterglow: the ring sector the lit LEDs swept, fading behind."""
    inner, outer = lit_span()
    start, end = trail_end_angle(), ARM_ANGLE
    x1, y1 = polar(outer, start)
    x2, y2 = polar(outer, end)
    x3, y3 = polar(inner, end)
    x4, y4 = polar(inner, start)
    return [f'<path d="M{num(x1)} {num(y1)} '
            f'A{num(outer)} {num(outer)} 0 0 1 {num(x2)} {num(y2)} '
            f'L{num(x3)} {num(y3)} '
            f'A{num(inner)} {num(inner)} 0 0 0 {num(x4)} {num(y4)} Z" '
            f'fill="url(#band)"/>']


def trail():
    """Dots the lit LEDs painted on their way round, older ones fainter."""
    shapes = []
    distances = led_distances()
    for column in range(TRAIL_COLUMNS, 0, -1):
        age = (column - 1) / (TRAIL_COLUMNS - 1)
        opacity = between(TRAIL_FIRST_OPACITY, TRAIL_LAST_OPACITY, age)
        radius = between(TRAIL_FIRST_RADIUS, TRAIL_LAST_RADIUS, age)
        angle = ARM_ANGLE - column * TRAIL_STEP
        for index in LIT_LEDS:
            x, y = polar(distances[index], angle)
            shapes.append(circle(x, y, radius, fill=TRAIL,
                                 fill_opacity=num(opacity)))
    return shapes


def arm():
    """The arm from the hub to beyond the outermost LED, drawn upright and
    turned into place."""
    centre = num(CENTRE)
    return [
        f'<g transform="rotate({num(ARM_ANGLE)} {centre} {centre})">',
        f'<rect x="{num(CENTRE - ARM_WIDTH / 2)}" '
        f'y="{num(CENTRE - ARM_LENGTH)}" '
        f'width="{num(ARM_WIDTH)}" height="{num(ARM_LENGTH)}" '
        f'rx="{num(ARM_WIDTH / 2)}" fill="{ARM}" stroke="{ARM_EDGE}" '
        f'stroke-width="{num(EDGE_WIDTH)}"/>',
        "</g>",
    ]


def leds():
    """The row of LEDs on the arm: the lit ones glow, the others are dark."""
    glows, bodies = [], []
    for index, distance in enumerate(led_distances()):
        x, y = polar(distance, ARM_ANGLE)
        if index in LIT_LEDS:
            glows.append(circle(x, y, GLOW_RADIUS, fill="url(#glow)"))
            bodies.append(circle(x, y, LED_RADIUS, fill=LED_LIT))
            bodies.append(circle(x, y, LED_RADIUS / 2, fill=LED_CORE))
        else:
            bodies.append(circle(x, y, LED_RADIUS, fill=LED_DARK,
                                 stroke=LED_DARK_EDGE,
                                 stroke_width=num(EDGE_WIDTH)))
    return glows + bodies


def hub():
    return [circle(CENTRE, CENTRE, HUB_RADIUS, fill=HUB),
            circle(CENTRE, CENTRE, HUB_CAP_RADIUS, fill=HUB_CAP)]


def icon_svg():
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" '
        f'width="{VIEW}" height="{VIEW}" viewBox="0 0 {VIEW} {VIEW}">',
        "<title>Rotalux</title>",
        "<!-- Written by tools/icon/make_icon.py; edit that, not this. -->",
    ]
    lines += definitions() + disc() + band() + trail() + arm() + leds() + hub()
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def fail(message):
    sys.exit(f"make_icon.py: {message}")


def png_size(path):
    """Width and height from a PNG's IHDR chunk."""
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError as error:
        fail(f"cannot read {path}: {error.strerror}")
    if (len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n"
            or head[12:16] != b"IHDR"):
        fail(f"{path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


def render(rsvg, svg_path, icons_dir):
    """One PNG per size in the hicolor layout, each checked for its size."""
    for size in SIZES:
        folder = os.path.join(icons_dir, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        png = os.path.join(folder, NAME + ".png")
        result = subprocess.run([rsvg, "-w", str(size), "-h", str(size),
                                 "-o", png, svg_path])
        if result.returncode != 0:
            fail(f"rsvg-convert failed ({result.returncode}) for {png}")
        width, height = png_size(png)
        if (width, height) != (size, size):
            fail(f"{png} is {width} x {height}, not {size} x {size}")
        print(png)


def main():
    if len(sys.argv) > 2:
        fail("usage: make_icon.py [REPOSITORY_ROOT]")
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(sys.argv[1] if len(sys.argv) == 2
                            else os.path.join(here, "..", ".."))
    packaging = os.path.join(root, "packaging")
    if not os.path.isdir(packaging):
        fail(f"no packaging/ folder in {root}")
    rsvg = shutil.which("rsvg-convert")
    if rsvg is None:
        fail("rsvg-convert not found: apt-get install librsvg2-bin")
    icons_dir = os.path.join(packaging, "icons")
    os.makedirs(icons_dir, exist_ok=True)
    svg_path = os.path.join(icons_dir, NAME + ".svg")
    with open(svg_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(icon_svg())
    print(svg_path)
    render(rsvg, svg_path, icons_dir)


if __name__ == "__main__":
    main()
