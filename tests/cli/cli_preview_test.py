"""rotalux-cli frames and preview on generated message files.

frames is compared word for word with a small model of the preview written
here from the behaviour the fan preview has to show, over every phase and
several line changes; preview is checked for its GIF and PNG files and for
its exit statuses.
"""
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import led_file  # noqa: E402

N = led_file.COLUMNS

def mask(effect, steps):
    m = 0
    for _ in range(steps):
        m = (m >> 1) | 0x800 if effect == 4 else ((m << 1) | 1) & 0xFFFF
    return m

class Model:
    def __init__(self, images, effects, current_line):
        self.images, self.effects = images, effects
        self.display = [0] * N
        start = current_line
        if not start < self.used():
            start = 0
        self.load(start)
        self.tick, self.line = 0, start

    def used(self):
        return sum(1 for image in self.images if any(image))

    def load(self, line):
        self.source = [self.images[line][N - 1 - x] for x in range(N)]
        self.open, self.close, self.turn = self.effects[line]

    def step(self):
        self.tick += 1
        t, d, s = self.tick, self.display, self.source
        if t < 156:
            o = self.open if 1 <= self.open <= 5 else 0
            if o == 0:
                for x in range(155 - t, 156): d[x] = s[x]
            elif o == 1:
                for x in range(t): d[x] = s[x]
            elif o in (2, 3):
                for i in range(t):
                    for x in ((155 - i, i) if o == 2 else (78 + i, 77 - i)): d[x] = s[x]
                if t == 78: self.tick = 155
            else:
                if t % 10 == 0: d[:] = [w & mask(o, t // 10) for w in s]
                if t > 120: self.tick = 155
        elif t < 312:
            c = t - 156
            if self.turn == 1: d[:] = [s[(x + c) % N] for x in range(N)]
            elif self.turn == 2: d[:] = [s[(x - c) % N] for x in range(N)]
            else: self.tick = 311
        elif t < 468:
            c = t - 312
            k = self.close if 1 <= self.close <= 5 else 0
            if k == 0:
                for x in range(155 - c, 156): d[x] = 0
            elif k == 1:
                for x in range(c): d[x] = 0
            elif k in (2, 3):
                for i in range(c):
                    for x in ((155 - i % 78, i % 78) if k == 2 else ((78 + i) % N, (77 - i) % N)): d[x] = 0
                # Closings from both ends and from the middle end once the disc is dark.
                if c == 78: self.tick = 467
            else:
                if c % 10 == 0: d[:] = [w & (0xFFF ^ mask(k, c // 10)) for w in s]
                if c > 120: self.tick = 467
        else:
            self.line += 1
            if not self.used() > self.line: self.line = 0
            self.load(self.line)
            self.display = [0] * N
            self.tick = 0

def run(cli, *args):
    return subprocess.run([cli, *args], capture_output=True, text=True)

def check_frames(cli, folder):
    rng = random.Random(5)
    combos = [(o, c, t) for o in range(6) for c in range(6) for t in range(3)]
    rng.shuffle(combos)
    for case in range(12):
        rows = rng.randint(1, 8)
        effects = [combos[(case * 8 + i) % len(combos)] for i in range(rows)]
        effects += [(0, 0, 0)] * (8 - rows)
        images = [[0] * N for _ in range(8)]
        for line in rng.sample(range(8), rng.randint(0, 4)):
            images[line] = [rng.choice((0, rng.randint(0, 0xFFFF))) for _ in range(N)]
        path = os.path.join(folder, "case%d.led" % case)
        # Rows without texts, only their effects.
        led_file.write(path, case % 2, [led_file.Row("", e) for e in effects[:rows]], images)
        start = rng.randint(0, 7)
        ticks = 1400
        result = run(cli, "frames", path, "--ticks", str(ticks), "--start-line", str(start))
        assert result.returncode == 0, result.stderr
        got = result.stdout.split("\n")
        assert got[-1] == "" and len(got) == ticks + 1, "case %d: %d lines" % (case, len(got) - 1)
        model = Model(images, effects, start)
        for tick in range(ticks):
            model.step()
            expected = "".join("%d," % w for w in model.display)
            assert got[tick] == expected, "case %d, start %d, tick %d:\n%s\n%s" % (
                case, start, tick + 1, got[tick], expected)

def check_preview(cli, folder):
    path = os.path.join(folder, "one.led")
    images = [[0xFFF] * N] + [[0] * N for _ in range(7)]
    led_file.write(path, led_file.CHINESE, [led_file.Row("", (2, 4, 1))], images)
    gif = os.path.join(folder, "disc.gif")
    assert run(cli, "preview", path, "-o", gif, "--size", "64").returncode == 0
    with open(gif, "rb") as f:
        data = f.read()
    assert data.startswith(b"GIF89a") and data.endswith(b";")
    assert data[6:10] == bytes((64, 0, 64, 0))
    assert b"NETSCAPE2.0" in data
    # One graphic control block per frame: 357 ticks at 4 hundredths of a second.
    assert data.count(bytes((0x21, 0xF9, 4, 0, 4, 0))) == 357
    png = os.path.join(folder, "disc.png")
    assert run(cli, "preview", path, "-o", png, "--tick", "78").returncode == 0
    with open(png, "rb") as f:
        assert f.read(8) == b"\x89PNG\r\n\x1a\n"
    # The preview repeats every cycle (357 ticks here): any tick is answered at once.
    last = os.path.join(folder, "last.png")
    same = os.path.join(folder, "same.png")
    assert run(cli, "preview", path, "-o", last, "--tick", str(2**31 - 1)).returncode == 0
    assert run(cli, "preview", path, "-o", same, "--tick", str((2**31 - 1) % 357)).returncode == 0
    with open(last, "rb") as a, open(same, "rb") as b:
        assert a.read() == b.read()

    for args in ([], [path], [path, "-o", os.path.join(folder, "x.bmp")],
                 [path, "-o", gif, "--tick", "3"], [path, "-o", png, "--cycles", "2"],
                 [path, "-o", gif, "--size", "8"], [path, "-o", gif, "--cycles", "0"]):
        assert run(cli, "preview", *args).returncode == 2, args
    for args in ([path], [path, "--ticks"], [path, "--ticks", "-1"], [path, "--ticks", "x"],
                 [path, "--ticks", "3", "--start-line", "1.5"],
                 [path, "--ticks", "3", "--start-line", "8"], ["--ticks", "3"]):
        assert run(cli, "frames", *args).returncode == 2, args
    missing = os.path.join(folder, "missing.led")
    assert run(cli, "frames", missing, "--ticks", "3").returncode == 1
    assert run(cli, "preview", missing, "-o", gif).returncode == 1
    assert run(cli, "preview", path, "-o", os.path.join(folder, "no", "disc.gif")).returncode == 1

def main():
    cli = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        check_frames(cli, folder)
        check_preview(cli, folder)
    print("OK")

if __name__ == "__main__":
    main()
