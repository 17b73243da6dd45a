"""How often the window program crashes on Qt's Wayland platform while its
dialogs open and close: wayland_window_driver's dialogs script (the editor,
the About box and the Open dialog, each closed as soon as it shows, with no
wait for frames in flight) under the headless weston and the private session
of wayland_window_test.py. A program that crashes is started again for the
cycles left; the cycle it crashed in counts.

Prints a line for each crash, then "cycles N, crashes C, seconds S". Exits 0
whatever the count; 1 when the driver fails otherwise (a check, a status
other than a crash's, no progress for STALL_SECONDS); 77 when weston or Qt's
Wayland platform plugin is missing.

Usage: wayland_dialog_crashes.py DRIVER QT_PLATFORMS_DIR CYCLES
"""
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

from session_processes import check_needed
from wayland_window_test import SKIP, missing, wayland_session

# A cycle takes well under a second; a driver that shows no step for this
# long has hung.
STALL_SECONDS = 60
POLL_SECONDS = 1
CYCLE_DONE = re.compile(r"^cycle (\d+) done$")
WAITING = "waiting for "


def run_cycles(driver, cycles, env, stderr_log):
    """Runs the driver for `cycles` cycles; returns the cycles it finished,
    the step it was waiting for last, and its status."""
    with open(stderr_log, "w") as stderr:
        program = subprocess.Popen([driver, "dialogs", str(cycles)], env=env,
                                   stdout=subprocess.PIPE, stderr=stderr)
    done, step, last_progress = 0, "the start", time.monotonic()
    output, pending = program.stdout.fileno(), b""
    try:
        while True:
            readable, _, _ = select.select([output], [], [], POLL_SECONDS)
            if readable:
                chunk = os.read(output, 65536)
                if not chunk:
                    break
                *lines, pending = (pending + chunk).split(b"\n")
                for line in (line.decode(errors="replace") for line in lines):
                    cycle = CYCLE_DONE.match(line)
                    if cycle:
                        done = int(cycle.group(1))
                    if line.startswith(WAITING):
                        step = line[len(WAITING):]
                    if not line.startswith("still "):
                        last_progress = time.monotonic()
            check_needed()
            assert time.monotonic() - last_progress < STALL_SECONDS, \
                f"the driver showed no progress for {STALL_SECONDS} s, waiting for {step}"
        program.wait()
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        program.stdout.close()
    return done, step, program.returncode


def main():
    driver, platforms, cycles = sys.argv[1], sys.argv[2], int(sys.argv[3])
    reason = missing(platforms)
    if reason:
        print("skipped:", reason)
        sys.exit(SKIP)
    start = time.monotonic()
    counted, crashes, runs = 0, 0, 0
    with tempfile.TemporaryDirectory() as base:
        # Without the protocol log, which the count does not read: logging
        # every request slows weston's answers, as no user's compositor is.
        with wayland_session(base, "log") as (env, folders, logs):
            while counted < cycles:
                runs += 1
                stderr_log = os.path.join(logs, f"run{runs}.stderr")
                done, step, status = run_cycles(driver, cycles - counted, env, stderr_log)
                if status >= 0:
                    with open(stderr_log, errors="replace") as text:
                        assert status == 0, f"the driver ended with status {status}:\n{text.read()}"
                    assert done == cycles - counted, f"the driver ended after {done} cycles"
                    counted = cycles
                    continue
                crashes += 1
                # The cycle it crashed in counts; a crash at the exit, after
                # the last cycle, ends the count.
                counted = min(cycles, counted + done + 1)
                print(f"crash {crashes}: {signal.Signals(-status).name} in cycle {counted}, "
                      f"waiting for {step}", flush=True)
    print(f"cycles {cycles}, crashes {crashes}, seconds {time.monotonic() - start:.0f}")


if __name__ == "__main__":
    main()
