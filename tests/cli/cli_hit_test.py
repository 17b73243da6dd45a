"""rotalux-cli hit against a model of the editor's hit test written here.

The points are every ring boundary of both modes, along each axis in turn
and in a random direction, and random points over and around the 500 x 500
grid; then the exit statuses. Each point is one run of the program, so the
list stays short; the unit tests of the hit test go through every boundary.
"""
import math
import random
import subprocess
import sys

CENTRE = 250
MODES = {
    # rings' outer radius, ring width, last bit, nearest and farthest press
    "en": (235, 15, 6, 129, 236),
    "cn": (240, 10, 11, 119, 241),
}


def model(mode, x, y):
    outer, width, last, nearest, farthest = MODES[mode]
    dx, dy = x - CENTRE, y - CENTRE
    r = math.sqrt(dx * dx + dy * dy)
    if r < nearest or r > farthest:
        return "none"
    bit = last - int((outer - r) / width)
    if bit < 0:
        return "none"
    phi = math.atan2(dy, dx)
    if phi < 0:
        phi += 2 * math.pi
    per_radian = 24.828171122335675
    if phi > math.pi / 2:
        position = 155 - int((phi - math.pi / 2) * per_radian)
    else:
        position = int(39 - phi * per_radian)
    return f"{position} {bit}"


def hit(cli, *args):
    return subprocess.run([cli, "hit", *args], capture_output=True, text=True)


def points():
    rng = random.Random(13)
    for mode, (outer, width, last, nearest, farthest) in MODES.items():
        boundaries = {nearest, farthest} | {outer - width * k for k in range(last + 2)}
        axes = ((1, 0), (0, 1), (-1, 0), (0, -1))
        for i, r in enumerate(sorted(boundaries)):
            dx, dy = axes[i % len(axes)]
            yield mode, CENTRE + dx * r, CENTRE + dy * r
            angle = rng.uniform(0, 2 * math.pi)
            yield mode, CENTRE + round(r * math.cos(angle)), CENTRE + round(r * math.sin(angle))
        for _ in range(20):
            yield mode, rng.randint(-20, 520), rng.randint(-20, 520)


def main():
    cli = sys.argv[1]
    failures = []
    checked = 0
    for mode, x, y in points():
        got = hit(cli, "--mode", mode, str(x), str(y))
        want = model(mode, x, y)
        checked += 1
        if got.returncode != 0 or got.stdout != want + "\n":
            failures.append(f"{mode} ({x}, {y}): got {got.stdout.strip()!r} "
                            f"(exit {got.returncode}), want {want!r}")
    for args, status in (
        (("--mode", "en", "250", "20"), 0),
        (("--mode", "en", "250"), 2),
        (("250", "20"), 2),
        (("--mode", "de", "250", "20"), 2),
        (("--mode", "cn", "250", "2x"), 2),
        (("--mode", "cn", "250.5", "20"), 2),
        (("--mode", "cn", "1", "2", "3"), 2),
    ):
        got = hit(cli, *args)
        checked += 1
        if got.returncode != status or (status == 2 and not got.stderr.startswith("rotalux-cli: hit")):
            failures.append(f"{args}: exit {got.returncode}, want {status}; {got.stderr.strip()}")
    for failure in failures:
        print(failure)
    print(f"{checked} checks, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
