"""The processes of a test's desktop session (a display server, a window
manager or compositor, the program under test) and waiting on them.

Every wait lasts until what it waits for happens, or until one of the needed
processes ends, which fails the test with the end of that process's log. The
test's CTest timeout ends a wait for something that never happens, after the
line that names it and lines of progress.
"""
import contextlib
import os
import subprocess
import time

POLL_SECONDS = 0.05
PROGRESS_POLLS = 200  # a line of progress every 10 s or more
LOG_TAIL_LINES = 20

# The processes every wait relies on, by name; each is (process, logs): the
# files its output and its messages go to.
needed = {}


def log_tail(log):
    with open(log, errors="replace") as text:
        return "".join(text.readlines()[-LOG_TAIL_LINES:])


def said(logs):
    """The end of each log that has something in it, under its file's name."""
    tails = ((log, log_tail(log)) for log in logs if os.path.exists(log))
    return "".join(f"{log}:\n{tail}" for log, tail in tails if tail)


def check_needed():
    for name, (process, logs) in needed.items():
        status = process.poll()
        if status is not None:
            raise AssertionError(f"{name} ended with status {status}\n{said(logs)}")


def wait_for(what, condition):
    """Waits until condition() holds, or one of the needed processes ends."""
    print("waiting for", what, flush=True)
    polls = 0
    while True:
        value = condition()
        if value:
            return value
        check_needed()
        polls += 1
        if polls % PROGRESS_POLLS == 0:
            print(f"still waiting for {what}; running: {', '.join(needed)}", flush=True)
            for name, (process, logs) in needed.items():
                if said(logs):
                    print(f"{name} said:\n{said(logs)}", flush=True)
        time.sleep(POLL_SECONDS)


@contextlib.contextmanager
def background(name, command, log, more_logs=(), **options):
    """A needed process, its output in `log`, ended on leaving; `more_logs`
    are the files it keeps its messages in besides. It is needed to the end:
    one that ended after the last wait fails on leaving."""
    # Both streams: GLib prints a program's messages, its fatal ones
    # included, on stdout.
    with open(log, "w") as output:
        process = subprocess.Popen(command, stdout=output, stderr=subprocess.STDOUT, **options)
    needed[name] = (process, (log, *more_logs))
    try:
        yield process
        check_needed()
    finally:
        del needed[name]
        process.terminate()
        process.wait()


@contextlib.contextmanager
def session_bus(env, logs):
    """A session bus of the test's own, its address in `env`: a desktop
    session has one, and without it libdbus may start one that writes into
    HOME (with dbus-x11's autolaunch)."""
    read_end, write_end = os.pipe()
    with background("dbus-daemon", ["dbus-daemon", "--session", "--nofork",
                                    f"--print-address={write_end}"],
                    os.path.join(logs, "dbus-daemon.log"), env=env, pass_fds=(write_end,)) as bus:
        os.close(write_end)
        # An empty read means the daemon ended before it listened.
        with os.fdopen(read_end) as announced:
            address = announced.readline().strip()
        if not address:
            bus.wait()
            check_needed()
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        yield


def private_environment(base):
    """An environment of its own under `base`: HOME, TMPDIR and
    XDG_RUNTIME_DIR (mode 0700) are new folders, the other XDG folders
    default to HOME's, and neither a desktop, a session bus, a platform nor
    a theme is given. Returns it with its folders, by name: home, tmp, run
    and work."""
    env = dict(os.environ)
    # Qt picks its platform, theme and file dialogs from the session and the
    # desktop; the test chooses them itself.
    for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                 "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP",
                 "DESKTOP_SESSION", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME",
                 "DBUS_SESSION_BUS_ADDRESS"):
        env.pop(name, None)
    os.makedirs(base, 0o700, exist_ok=True)
    folders = {name: os.path.join(base, name) for name in ("home", "tmp", "run", "work")}
    for folder in folders.values():
        os.mkdir(folder, 0o700)
    env.update(HOME=folders["home"], TMPDIR=folders["tmp"], XDG_RUNTIME_DIR=folders["run"])
    return env, folders


def left_behind(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, dirs, files in os.walk(folder) for name in dirs + files)
