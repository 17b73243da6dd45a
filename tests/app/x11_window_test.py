"""The window under a real X server and window manager, driven as a user
drives it: Xvfb, openbox and xdotool, with a private HOME.

- The window's frame, which openbox adds only once the window is mapped, is
  centred on the screen.
- Esc on "You want to save the data?" keeps the window and its text: a
  later Save writes that text.
- Save and Open through Qt's own file dialogs, then Exit: the run leaves
  nothing in HOME and nothing in its temporary folder.
- A file named on the command line is opened, or shown in the error box.

Every wait lasts until what it waits for happens, or until Xvfb, openbox or
the program ends, which fails the test with what that process said. The
test's CTest timeout ends a wait for something that never happens, after the
line that names it and lines of progress.

Usage: x11_window_test.py ROTALUX
"""
import contextlib
import os
import re
import subprocess
import sys
import tempfile
import time

SCREEN = (1024, 768)
CLIENT = (691, 432)
POLL_SECONDS = 0.05
PROGRESS_POLLS = 200  # a line of progress every 10 s or more
LOG_TAIL_LINES = 20

# Centres of controls in the window's client area.
EDIT_ROW_1 = (2 + 8 + 24 + 100, 44 + 30 + 8 + 11)
COMMANDS = (170, 237)  # GroupBox2; GroupBox4 with the buttons sits at its 0, 0
BUTTON_CENTRE = (32, 12)
BUTTONS = {"Open": (94, 49), "Save": (94, 81), "Exit": (94, 143)}


# The processes every wait relies on, by name: Xvfb, openbox, the program.
# Each is (process, log or None).
needed = {}


def log_tail(log):
    if not log:
        return ""
    with open(log, errors="replace") as text:
        return "".join(text.readlines()[-LOG_TAIL_LINES:])


def check_needed():
    for name, (process, log) in needed.items():
        status = process.poll()
        if status is not None:
            raise AssertionError(f"{name} ended with status {status}\n{log_tail(log)}")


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
            for name, (process, log) in needed.items():
                if log_tail(log):
                    print(f"{name} said:\n{log_tail(log)}", flush=True)
        time.sleep(POLL_SECONDS)


def output(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def windows(title):
    """The visible windows whose title starts with `title`, Qt's suffix aside."""
    return output("xdotool", "search", "--onlyvisible", "--name",
                  "^" + re.escape(title) + "( |$)").split()


@contextlib.contextmanager
def background(name, command, log, **options):
    """A needed process, its stderr in `log`, ended on leaving."""
    with open(log, "w") as stderr:
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=stderr, **options)
    needed[name] = (process, log)
    try:
        yield process
    finally:
        del needed[name]
        process.terminate()
        process.wait()


@contextlib.contextmanager
def x_server(logs):
    read_end, write_end = os.pipe()
    with background("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                             "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24"],
                    os.path.join(logs, "xvfb.log"), pass_fds=(write_end,)) as server:
        os.close(write_end)
        # Xvfb writes its display's number once it accepts clients; an
        # empty read means it ended first.
        with os.fdopen(read_end) as announced:
            display = announced.readline().strip()
        if not display:
            server.wait()
            check_needed()
        os.environ["DISPLAY"] = ":" + display
        yield


@contextlib.contextmanager
def window_manager(logs):
    with background("openbox", ["openbox", "--sm-disable"], os.path.join(logs, "openbox.log")):
        wait_for("openbox", lambda: "window id" in output(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
        yield


def private_environment(base):
    env = dict(os.environ)
    for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                 "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME"):
        env.pop(name, None)
    folders = {name: os.path.join(base, name) for name in ("home", "tmp", "run", "work")}
    for folder in folders.values():
        os.mkdir(folder, 0o700)
    env.update(HOME=folders["home"], TMPDIR=folders["tmp"], XDG_RUNTIME_DIR=folders["run"])
    return env, folders


def client_origin(window):
    info = output("xwininfo", "-id", window)
    x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
    y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
    return x, y


def frame_extents(window):
    found = re.search(r"= (\d+), (\d+), (\d+), (\d+)",
                      output("xprop", "-id", window, "_NET_FRAME_EXTENTS"))
    return tuple(int(n) for n in found.groups()) if found else None


def frame_is_centred(window):
    extents = frame_extents(window)
    if not extents:
        return False
    left, right, top, bottom = extents
    x, y = client_origin(window)
    frame = (x - left, y - top, CLIENT[0] + left + right, CLIENT[1] + top + bottom)
    return (frame[0], frame[1]) == ((SCREEN[0] - frame[2]) // 2, (SCREEN[1] - frame[3]) // 2)


def click(window, point):
    x, y = client_origin(window)
    subprocess.run(["xdotool", "mousemove", str(x + point[0]), str(y + point[1]),
                    "click", "1"], check=True)


def press(window, button):
    left, top = BUTTONS[button]
    click(window, (COMMANDS[0] + left + BUTTON_CENTRE[0], COMMANDS[1] + top + BUTTON_CENTRE[1]))


def keys_to(window, *keys):
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
    subprocess.run(["xdotool", *keys], check=True)


def answer_file_dialog(title, path):
    dialog = wait_for(f"the {title} dialog", lambda: windows(title))[0]
    keys_to(dialog, "type", path)
    keys_to(dialog, "key", "Return")
    wait_for(f"the {title} dialog to close", lambda: not windows(title))


def saved_text(window, path):
    """Saves through Save and Qt's Save As dialog; what the file then holds."""
    press(window, "Save")
    answer_file_dialog("Save As", path)
    # The program writes the file after its dialog has closed; the write is
    # atomic, so the file is whole once it is there.
    wait_for("the saved file", lambda: os.path.exists(path + ".led"))
    with open(path + ".led", "rb") as written:
        return written.read()


@contextlib.contextmanager
def running(command, env):
    program = subprocess.Popen(command, env=env)
    needed["rotalux"] = (program, None)
    try:
        yield program
    finally:
        needed.pop("rotalux", None)
        if program.poll() is None:
            program.kill()


def left_behind(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, dirs, files in os.walk(folder) for name in dirs + files)


def run(rotalux, base):
    env, folders = private_environment(base)
    with running([rotalux], env) as program:
        window = wait_for("the main window", lambda: windows("Rotalux -"))[0]
        wait_for("the window's frame to be centred on the screen",
                 lambda: frame_is_centred(window))
        assert frame_extents(window) != (0, 0, 0, 0), "openbox gave the window no frame"

        click(window, EDIT_ROW_1)
        subprocess.run(["xdotool", "type", "HI"], check=True)
        press(window, "Exit")
        question = wait_for("the question to save", lambda: windows("Warring"))[0]
        keys_to(question, "key", "Escape")
        wait_for("the question to close", lambda: not windows("Warring"))
        assert program.poll() is None, "Esc on the question closed the program"
        assert windows("Rotalux -") == [window], "Esc on the question closed the window"

        saved = os.path.join(folders["work"], "kept")
        assert b"HI" in saved_text(window, saved), "the text typed before Esc was not saved"
        press(window, "Open")
        answer_file_dialog("Open", saved + ".led")

        press(window, "Exit")
        status = program.wait()
        assert status == 0, f"rotalux ended with status {status}"
    for name in ("home", "tmp"):
        assert left_behind(folders[name]) == [], f"left in {name}: {left_behind(folders[name])}"
    return saved + ".led", env, folders


def run_with_file(rotalux, kept, env, folders):
    """A file named on the command line opens as Open opens it: its text is
    what Save then writes. A file that cannot be read shows the error box."""
    with running([rotalux, kept], env) as program:
        window = wait_for("the window with the file", lambda: windows("Rotalux -"))[0]
        resaved = os.path.join(folders["work"], "resaved")
        assert b"HI" in saved_text(window, resaved), "the file given at start was not opened"
        press(window, "Exit")
        assert program.wait() == 0

    empty = os.path.join(folders["work"], "empty.led")
    open(empty, "w").close()
    title = "Rotalux V" + output(rotalux, "--version").split()[1]
    with running([rotalux, empty], env) as program:
        box = wait_for("the error box for the empty file", lambda: windows(title))[0]
        keys_to(box, "key", "Return")
        window = wait_for("the window after the error box", lambda: windows("Rotalux -"))[0]
        press(window, "Exit")
        assert program.wait() == 0


def main():
    rotalux = sys.argv[1]
    with tempfile.TemporaryDirectory() as base:
        logs = os.path.join(base, "logs")
        os.mkdir(logs)
        with x_server(logs), window_manager(logs):
            run_with_file(rotalux, *run(rotalux, base))
    print("ok")


if __name__ == "__main__":
    main()
