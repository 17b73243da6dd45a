"""The window as a native Wayland client under Debian's headless weston, with
a private HOME and XDG_RUNTIME_DIR.

A Wayland client cannot drive another's windows, so wayland_window_driver
runs the real window program and drives it from inside (see its source):

- a session on Qt's wayland platform: a row typed, the editor with its
  Text… dialog and the question on Cancel, the About box, Save and Open
  through Qt's own file dialogs, Exit; it prints nothing on stderr and leaves
  nothing in HOME or in its temporary folder;
- the saved file given at start opens again, printing nothing either;
- every window of both runs has the desktop entry's name as its app id,
  which the dock matches to the icon: weston logs the requests it gets.

Skipped (status 77) when weston or Qt's Wayland platform plugin is missing.

Usage: wayland_window_test.py DRIVER QT_PLATFORMS_DIR
"""
import contextlib
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

from session_processes import background, left_behind, private_environment, session_bus, wait_for

SKIP = 77
SOCKET = "rotalux-test"
WESTON_LOG = "weston.log"
SCREEN = (1600, 1000)
APP_ID = "org.rotalux.Rotalux"
# How weston's protocol log shows the request, e.g.
# [2027-01-04 03:18:18.207][proto] client 0x55fe6cb4e860 rq xdg_toplevel@13.set_app_id("org.rotalux.Rotalux")
APP_ID_REQUEST = re.compile(r' rq xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)')


def missing(platforms):
    if not shutil.which("weston"):
        return "weston is not installed"
    if not glob.glob(os.path.join(platforms, "libqwayland-*.so")):
        return f"Qt's Wayland platform plugin is not in {platforms}"
    return None


def compositor(env, log, scopes):
    """Headless weston, logging `scopes` (proto: the protocol, on the
    server's side: a client that logs its own, WAYLAND_DEBUG, runs slower
    than a user's would)."""
    return background("weston", ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}",
                                 f"--width={SCREEN[0]}", f"--height={SCREEN[1]}",
                                 f"--logger-scopes={scopes}"],
                      log, env=env)


@contextlib.contextmanager
def wayland_session(base, scopes):
    """weston, logging `scopes` into logs/weston.log, and a session bus, in a
    private environment under `base` whose programs run on Qt's Wayland
    platform; yields the environment, its folders and the folder of logs."""
    logs = os.path.join(base, "logs")
    os.mkdir(logs)
    env, folders = private_environment(os.path.join(base, "session"))
    # Headless weston has no seat, and on every key or button release in a
    # line edit Qt 6.4's Wayland text input asks the seat for its text
    # input and crashes; a compositor with a keyboard always has a seat.
    # Qt's compose input method, the one of X11 sessions, stands in.
    env.update(WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland", QT_IM_MODULE="compose")
    env.pop("DISPLAY", None)
    with compositor(env, os.path.join(logs, WESTON_LOG), scopes), session_bus(env, logs):
        socket = os.path.join(folders["run"], SOCKET)
        wait_for("weston's socket", lambda: os.path.exists(socket))
        yield env, folders, logs


def run_driver(driver, arguments, env, logs, name):
    """Runs the driver to its end, or fails when weston ends first; returns
    its status and what it printed on stderr. Its steps print progress."""
    stderr_log = os.path.join(logs, name + ".stderr")
    with open(stderr_log, "w") as stderr:
        program = subprocess.Popen([driver, *arguments], env=env, stderr=stderr)
    try:
        wait_for(f"the {name} run to end", lambda: program.poll() is not None)
    finally:
        if program.poll() is None:
            program.kill()
    with open(stderr_log, errors="replace") as text:
        return program.returncode, text.read()


def main():
    driver, platforms = sys.argv[1:3]
    reason = missing(platforms)
    if reason:
        print("skipped:", reason)
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory() as base:
        with wayland_session(base, "log,proto") as (env, folders, logs):
            status, stderr = run_driver(driver, ["session", folders["work"]], env, logs, "session")
            assert status == 0, f"the session ended with status {status}:\n{stderr}"
            assert stderr == "", f"the session printed on stderr:\n{stderr}"
            for name in ("home", "tmp"):
                assert left_behind(folders[name]) == [], \
                    f"left in {name}: {left_behind(folders[name])}"

            saved = os.path.join(folders["work"], "kept.led")
            status, stderr = run_driver(driver, ["reopen", saved], env, logs, "reopen")
            assert status == 0, f"reopening ended with status {status}:\n{stderr}"
            assert stderr == "", f"reopening printed on stderr:\n{stderr}"
        # Read once weston has ended, and so written its whole log.
        with open(os.path.join(logs, WESTON_LOG), errors="replace") as log:
            app_ids = APP_ID_REQUEST.findall(log.read())
        assert app_ids and set(app_ids) == {APP_ID}, f"app ids {app_ids}, expected {APP_ID}"
    print("ok")


if __name__ == "__main__":
    main()
