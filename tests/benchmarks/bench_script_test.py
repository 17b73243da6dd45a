#!/usr/bin/env python3
"""bench.py measures every figure and its floor: one repetition of each, and
the table and the JSON agree; the service's idle CPU over a few seconds and
its kill check over a few kills. No figure is compared with a bound here;
speed is read from scripts/bench."""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

BENCH, BUILD = sys.argv[1], sys.argv[2]
FIGURES = 17
# Short runs of the service's idle CPU and of its kills, for a 2-core machine.
IDLE_SECONDS = 5
KILLS = 20


class BenchScript(unittest.TestCase):
    def test_every_figure_has_a_floor_and_a_ratio(self):
        with tempfile.TemporaryDirectory() as folder:
            out = Path(folder) / "bench.json"
            run = subprocess.run(
                [sys.executable, BENCH, BUILD, "--repetitions", "1", "--min-time", "0.001",
                 "--http-seconds", "1", "--idle-seconds", str(IDLE_SECONDS), "--kills", str(KILLS),
                 "--json", str(out)], capture_output=True, text=True)
            printed = run.stdout
            # A kill that tore anything fails the script, naming what it tore.
            self.assertEqual(run.returncode, 0, printed + run.stderr)
            written = json.loads(out.read_text())
        figures = written["figures"]
        self.assertEqual(len(figures), FIGURES, printed)
        for figure in figures:
            with self.subTest(figure["figure"]):
                # An idle service may well take no clock tick in a few seconds.
                if figure["unit"] == "core":
                    self.assertGreaterEqual(figure["median"], 0)
                else:
                    self.assertGreater(figure["median"], 0)
                self.assertGreater(figure["floor_median"], 0)
                self.assertAlmostEqual(figure["ratio"], figure["median"] / figure["floor_median"])
                self.assertIn(figure["figure"], printed)
                self.assertIn(f"{figure['ratio']:.2f} x", printed)
        [kills] = written["checks"]
        self.assertEqual((kills["kills"], kills["torn"], kills["temporaries_left"]),
                         (KILLS, 0, 0), printed)
        self.assertGreater(kills["writes_answered"], 0)
        self.assertIn(f"{kills['check']}: 0 torn, 0 temporary files left", printed)

    def test_the_http_server_is_measured_beside_nginx(self):
        with tempfile.TemporaryDirectory() as folder:
            out = Path(folder) / "bench.json"
            printed = subprocess.run(
                [sys.executable, BENCH, BUILD, "--http", "--repetitions", "1",
                 "--http-seconds", "1", "--json", str(out)],
                check=True, capture_output=True, text=True).stdout
            figures = json.loads(out.read_text())["figures"]
        self.assertEqual([f["unit"] for f in figures], ["/s", "s"], printed)
        for figure in figures:
            with self.subTest(figure["figure"]):
                self.assertGreater(figure["median"], 0)
                self.assertGreater(figure["floor_median"], 0)
                self.assertIn("nginx", figure["floor"])
                self.assertIn(f"{figure['ratio']:.2f} x", printed)

    def test_no_repetition_is_refused(self):
        run = subprocess.run([sys.executable, BENCH, BUILD, "--repetitions", "0"],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 2)
        self.assertIn("--repetitions needs 1 or more", run.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
