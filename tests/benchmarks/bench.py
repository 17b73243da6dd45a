#!/usr/bin/env python3
"""Every speed and memory figure of Rotalux beside its floor, measured in the same run.

bench.py BUILD [--repetitions N] [--min-time S] [--http-seconds S] [--idle-seconds S]
         [--kills N] [--json FILE]
bench.py BUILD --http [--repetitions N] [--http-seconds S] [--json FILE]

BUILD is a build folder with the benchmarks, the start-up probes and rotalux-cli
(scripts/bench makes a Release one). Each figure is the median of N repetitions
(5 by default); its floor is measured in the same run, interleaved with it where
Google Benchmark runs both, so that a loaded machine slows both alike. Prints one
table and writes the same figures as JSON (BUILD/bench.json by default).
The service's figures come from service_bench.py, with its check that a kill -9
during its writes tears nothing, which fails the script when anything is torn.
With --http it measures the service's HTTP server alone, beside nginx serving the
same bytes on loopback, both loaded by wrk.
"""

import argparse
import contextlib
import json
import os
import re
import socket
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import service_bench

EIGHT_LINE_REPORTS = 320
REPORT_TICK_S = 0.005
START_RUNS_PER_REPETITION = 3

# (figure, benchmark program, benchmark, floor, floor's benchmark or None for a constant)
GBENCH_FIGURES = [
    ("full Chinese line rendered", "render_benchmark", "BM_RenderFullChineseLine",
     "copying a line's 156 columns", "BM_CopyLineImage"),
    ("full English line rendered", "render_benchmark", "BM_RenderFullEnglishLine",
     "copying a line's 156 columns", "BM_CopyLineImage"),
    ("8-line download image built", "render_benchmark", "BM_BuildEightLineDownloadImage",
     "copying the image's bytes", "BM_CopyDownloadImage"),
    ("preview tick + full repaint, every LED lit", "preview_benchmark",
     "BM_TickAndRepaintFullDisc", "QImage::fill of the 160 x 160 disc", "BM_FillDisc"),
    ("the same at twice the density, 320 x 320", "preview_benchmark",
     "BM_TickAndRepaintFullDenseDisc", "QImage::fill of the 320 x 320 disc", "BM_FillDenseDisc"),
    ("editor DrawGrid, every cell lit", "editor_benchmark", "BM_DrawFullChineseGrid",
     "QImage::fill of the 500 x 500 grid", "BM_FillGridImage"),
    ("one discovery on the simulated fan", "device_benchmark", "DiscoveryOnTheSimulatedFan",
     "listing the simulated interfaces", "ListingTheSimulatedInterfaces"),
]
# (figure, benchmark) of device_benchmark: each is measured against one fan's pace. Two
# fans download side by side, so they too must keep within 1.05 x that floor.
DOWNLOAD_PROGRAM = "device_benchmark"
DOWNLOADS = [
    ("8-line download, real 5 ms timer, simulated fan",
     "EightLineDownloadToAFanThatAnswersAtOnce"),
    ("2 fans, 8 lines each, at once", "EightLineDownloadToTwoFansAtOnce"),
]

# wrk's load on an HTTP server: connections, threads, and the file served.
WRK_CONNECTIONS = 48
WRK_THREADS = 4
HTTP_FILE_BYTES = 1024
SERVER_START_S = 10

# Eight Chinese lines, each turning, so that the GIF's frames all differ; the
# service's send figure sends them too.
GIF_ROWS = [f"第{n}行旋转风扇@1,1,1" for n in range(1, 9)]


def run(command, **kwargs):
    return subprocess.run(command, check=True, text=True, **kwargs)


def gbench_medians(program, names, repetitions, min_time):
    """The median real time in seconds of each named benchmark of a Google Benchmark program."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        run([str(program), "--benchmark_filter=^(" + "|".join(names) + ")(/.*)?$",
             f"--benchmark_repetitions={repetitions}",
             f"--benchmark_min_time={min_time}",
             "--benchmark_enable_random_interleaving=true",
             f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report = json.load(open(out.name))
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    times = {}
    for entry in report["benchmarks"]:
        if entry["run_type"] == "iteration" and "error_occurred" not in entry:
            # A name may go on with its settings: NAME/iterations:1/real_time.
            times.setdefault(entry["run_name"].split("/")[0], []).append(
                entry["real_time"] * scale[entry["time_unit"]])
    medians = {name: statistics.median(values) for name, values in times.items()}
    missing = [name for name in names if name not in medians]
    if missing:
        raise SystemExit(f"bench: {program.name} reported no median for {', '.join(missing)}")
    return medians


def start_once(probe):
    """Seconds from starting the probe to its first paint, and its peak RSS in bytes."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    started = time.monotonic_ns()
    process = subprocess.Popen([str(probe)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               env=env, text=True)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    words = output.split()
    if status != 0 or len(words) != 2 or words[0] != "first-paint-ns":
        raise SystemExit(f"bench: {probe.name} did not report its first paint ({output!r})")
    return (int(words[1]) - started) / 1e9, usage.ru_maxrss * 1024


def start_figures(build, repetitions):
    """Paired runs of the window and the bare window, after one of each to warm the caches.
    A start takes a tenth of a second and varies more than the rest, so it runs three
    times as often."""
    window = build / "tests/benchmarks/window_start_probe"
    bare = build / "tests/benchmarks/bare_window_probe"
    start_once(window)
    start_once(bare)
    runs = {window: [], bare: []}
    for _ in range(START_RUNS_PER_REPETITION * repetitions):
        for probe in (window, bare):
            runs[probe].append(start_once(probe))
    median = lambda probe, i: statistics.median(r[i] for r in runs[probe])
    return [
        figure("window cold start to first paint (offscreen)", median(window, 0),
               "a bare Qt window of the same size", median(bare, 0), "s"),
        figure("window peak RSS", median(window, 1),
               "a bare Qt window of the same size", median(bare, 1), "B"),
    ]


def gif_frames(path):
    """The number of images in a GIF file."""
    data = Path(path).read_bytes()
    position = 13
    if data[10] & 0x80:
        position += 3 << ((data[10] & 7) + 1)
    frames = 0
    while data[position] != 0x3B:
        if data[position] == 0x21:
            position += 2
        else:
            frames += 1
            flags = data[position + 9]
            position += 10
            if flags & 0x80:
                position += 3 << ((flags & 7) + 1)
            position += 1
        while data[position] != 0:
            position += data[position] + 1
        position += 1
    return frames


def gif_figure(build, repetitions, frame_floor):
    cli = build / "rotalux-cli"
    with tempfile.TemporaryDirectory() as folder:
        led = Path(folder) / "eight.led"
        gif = Path(folder) / "cycle.gif"
        run([str(cli), "new", "-o", str(led), "--mode", "cn", *GIF_ROWS])
        per_frame = []
        for _ in range(repetitions):
            started = time.monotonic()
            run([str(cli), "preview", str(led), "-o", str(gif), "--cycles", "1"])
            per_frame.append((time.monotonic() - started) / gif_frames(gif))
    return figure("rotalux-cli preview, one cycle to GIF, per frame",
                  statistics.median(per_frame),
                  "preview tick + full repaint in the process", frame_floor, "s")


def free_loopback_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_until_listening(port, process):
    """Waits, a bounded time, for a connection to 127.0.0.1:port to be taken."""
    deadline = time.monotonic() + SERVER_START_S
    while time.monotonic() < deadline and process.poll() is None:
        with contextlib.suppress(OSError), socket.create_connection(("127.0.0.1", port), 1):
            return
        time.sleep(0.02)
    raise SystemExit(f"bench: nothing listens on 127.0.0.1:{port}")


@contextlib.contextmanager
def nginx_serving(file):
    """Debian's nginx serving `file` on a free loopback port, with a configuration, pid
    and logs of its own in a temporary folder: no system nginx, no root needed."""
    with tempfile.TemporaryDirectory() as prefix:
        # As root, nginx's worker drops to another user, which must read the file.
        os.chmod(prefix, 0o755)
        root = Path(prefix) / "www"
        root.mkdir()
        (root / file.name).write_bytes(file.read_bytes())
        port = free_loopback_port()
        temp = {name: Path(prefix) / name for name in ("body", "proxy", "fastcgi", "uwsgi", "scgi")}
        conf = Path(prefix) / "nginx.conf"
        conf.write_text(f"""daemon off;
worker_processes 1;
pid {prefix}/nginx.pid;
error_log {prefix}/error.log;
events {{ worker_connections 1024; }}
http {{
  access_log off;
  client_body_temp_path {temp["body"]};
  proxy_temp_path {temp["proxy"]};
  fastcgi_temp_path {temp["fastcgi"]};
  uwsgi_temp_path {temp["uwsgi"]};
  scgi_temp_path {temp["scgi"]};
  server {{
    listen 127.0.0.1:{port};
    root {root};
  }}
}}
""")
        process = subprocess.Popen(["nginx", "-p", prefix, "-c", str(conf), "-e",
                                    f"{prefix}/error.log"],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until_listening(port, process)
            yield f"http://127.0.0.1:{port}/{file.name}"
        finally:
            process.terminate()
            process.wait(timeout=SERVER_START_S)


@contextlib.contextmanager
def probe_serving(build, file):
    """The service's socket layer answering the bytes of `file` to every request."""
    probe = build / "tests/benchmarks/http_server_probe"
    process = subprocess.Popen([str(probe), str(file)], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, text=True)
    try:
        words = process.stdout.readline().split()
        if len(words) != 2 or words[0] != "port":
            raise SystemExit(f"bench: {probe.name} did not say its port ({words!r})")
        yield f"http://127.0.0.1:{words[1]}/{file.name}"
    finally:
        process.stdin.close()
        process.wait(timeout=SERVER_START_S)


def wrk(url, seconds, headers):
    """Requests per second and the 99th percentile latency in seconds of one wrk run, each
    request with `headers` ("Name: value"). The headers may hold a token: a failure
    names neither them nor the command."""
    options = [option for header in headers for option in ("-H", header)]
    ran = subprocess.run(["wrk", f"-t{WRK_THREADS}", f"-c{WRK_CONNECTIONS}", f"-d{seconds}s",
                          "--latency", *options, url], capture_output=True, text=True)
    if ran.returncode != 0:
        raise SystemExit(f"bench: wrk on {url} ended with {ran.returncode}:\n{ran.stderr}")
    printed = ran.stdout
    rate = re.search(r"^Requests/sec:\s*([\d.]+)", printed, re.M)
    p99 = re.search(r"^\s*99%\s+([\d.]+)(us|ms|s)\b", printed, re.M)
    errors = re.search(r"Non-2xx or 3xx responses|Socket errors", printed)
    if not rate or not p99 or errors:
        raise SystemExit(f"bench: wrk on {url} gave no clean figures:\n{printed}")
    scale = {"us": 1e-6, "ms": 1e-3, "s": 1.0}
    return float(rate.group(1)), float(p99.group(1)) * scale[p99.group(2)]


def http_figures(server_url, file, repetitions, seconds, name, headers=()):
    """The figures of an HTTP server answering the bytes of `file` at `server_url` under
    wrk, beside nginx serving the same file; the runs alternate between the two, so a
    loaded machine slows both alike. Both are sent the same `headers`, so that their
    requests are the same bytes."""
    runs = {"server": [], "nginx": []}
    with nginx_serving(file) as nginx_url:
        for _ in range(repetitions):
            runs["server"].append(wrk(server_url, seconds, headers))
            runs["nginx"].append(wrk(nginx_url, seconds, headers))
    median = lambda who, i: statistics.median(r[i] for r in runs[who])
    floor = f"nginx, one worker, the same {file.stat().st_size} bytes"
    rate = figure(f"{name}: requests/s, {WRK_CONNECTIONS} connections", median("server", 0),
                  floor, median("nginx", 0), "/s")
    p99 = figure(f"{name}: p99 latency, {WRK_CONNECTIONS} connections", median("server", 1),
                 floor, median("nginx", 1), "s")
    return [rate, p99]


def socket_layer_figures(build, repetitions, seconds):
    with tempfile.TemporaryDirectory() as folder:
        file = Path(folder) / "index.txt"
        file.write_bytes(bytes(ord("a") + i % 26 for i in range(HTTP_FILE_BYTES)))
        with probe_serving(build, file) as url:
            return http_figures(url, file, repetitions, seconds, "socket layer, one file's bytes")


def figure(name, median, floor_name, floor, unit):
    return {"figure": name, "median": median, "floor": floor_name, "floor_median": floor,
            "ratio": median / floor, "unit": unit}


def measure(build, repetitions, min_time, http_seconds, idle_seconds):
    figures = []
    programs = {}
    for _, program, name, _, floor in GBENCH_FIGURES:
        programs.setdefault(program, set()).update({name, floor})
    medians = {}
    for program, names in programs.items():
        medians.update(gbench_medians(build / "tests/benchmarks" / program, sorted(names),
                                      repetitions, min_time))
    for name, _, benchmark, floor_name, floor in GBENCH_FIGURES:
        figures.append(figure(name, medians[benchmark], floor_name, medians[floor], "s"))
    # The downloads run a fixed number of times on their own real timers, interleaved.
    downloads = gbench_medians(build / "tests/benchmarks" / DOWNLOAD_PROGRAM,
                               [benchmark for _, benchmark in DOWNLOADS], repetitions, min_time)
    for name, benchmark in DOWNLOADS:
        figures.append(figure(name, downloads[benchmark], "320 reports x 5 ms",
                              EIGHT_LINE_REPORTS * REPORT_TICK_S, "s"))
    figures.extend(start_figures(build, repetitions))
    figures.append(gif_figure(build, repetitions, medians["BM_TickAndRepaintFullDisc"]))
    figures.extend(service_bench.service_figures(build, figure, http_figures, repetitions,
                                                 http_seconds, idle_seconds, GIF_ROWS,
                                                 EIGHT_LINE_REPORTS * REPORT_TICK_S))
    return figures


def shown(value, unit):
    if unit == "/s":
        return f"{value:.0f} /s"
    if unit == "B":
        return f"{value / 1e6:.1f} MB"
    if unit == "core":
        return f"{value * 100:.3f} %"
    for factor, suffix in ((1, "s"), (1e3, "ms"), (1e6, "us"), (1e9, "ns")):
        if value * factor >= 1:
            return f"{value * factor:.3g} {suffix}"
    return f"{value * 1e9:.3g} ns"


def table(figures):
    rows = [("figure", "median", "floor", "floor median", "ratio")]
    rows += [(f["figure"], shown(f["median"], f["unit"]), f["floor"],
              shown(f["floor_median"], f["unit"]), f"{f['ratio']:.2f} x") for f in figures]
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    lines = ["  ".join(cell.ljust(width) if i != 4 else cell.rjust(width)
                       for i, (cell, width) in enumerate(zip(row, widths))).rstrip()
             for row in rows]
    lines.insert(1, "-" * len(lines[0]))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=Path)
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--min-time", type=float, default=0.5,
                        help="Google Benchmark's minimum seconds for each repetition")
    parser.add_argument("--json", type=Path)
    parser.add_argument("--http", action="store_true",
                        help="measure the HTTP server alone, beside nginx")
    parser.add_argument("--http-seconds", type=int, default=5,
                        help="how long each wrk run loads a server")
    parser.add_argument("--idle-seconds", type=int, default=60,
                        help="how long the idle service's CPU is counted")
    parser.add_argument("--kills", type=int, default=1000,
                        help="how many times the service is killed while it writes")
    args = parser.parse_args()
    if args.repetitions < 1:
        parser.error("--repetitions needs 1 or more")
    if args.idle_seconds < 1 or args.kills < 1:
        parser.error("--idle-seconds and --kills need 1 or more")
    load_before = os.getloadavg()[0]
    build = args.build.resolve()
    checks = []
    if args.http:
        figures = socket_layer_figures(build, args.repetitions, args.http_seconds)
    else:
        figures = measure(build, args.repetitions, args.min_time, args.http_seconds,
                          args.idle_seconds)
        checks.append(service_bench.kill_check(build, args.kills))
    machine = {"cores": os.cpu_count(), "load_before": load_before,
               "load_after": os.getloadavg()[0], "repetitions": args.repetitions}
    print(f"{machine['cores']} cores, load {load_before:.2f} before and "
          f"{machine['load_after']:.2f} after; medians of {args.repetitions} repetitions\n")
    print(table(figures))
    for check in checks:
        print(f"\n{check['check']}: {check['torn']} torn, {check['temporaries_left']} temporary "
              f"files left after a restart; {check['cut_short']} kills cut a write short, "
              f"{check['writes_answered']} writes answered between them")
        for fault in check["faults"]:
            print(f"  {fault}")
    out = args.json or args.build / "bench.json"
    out.write_text(json.dumps({"machine": machine, "figures": figures, "checks": checks},
                              indent=2) + "\n")
    print(f"\nwritten to {out}")
    if any(check["torn"] or check["temporaries_left"] for check in checks):
        raise SystemExit("bench: a kill -9 left the service's state torn or a temporary file")


if __name__ == "__main__":
    main()
