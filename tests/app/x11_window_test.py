"""The window under a real X server and window manager, driven as a user
drives it: Xvfb, openbox and xdotool, with a private HOME and a session bus
of the test's own. The program prints nothing on stderr in any run.

- The window's frame, which openbox adds only once the window is mapped, is
  centred on the screen.
- Esc on "You want to save the data?" keeps the window and its text: a
  later Save writes that text.
- Save and Open through Qt's own file dialogs, then Exit: the run leaves
  nothing in HOME and nothing in its temporary folder.
- A file named on the command line is opened, or shown in the error box.

The controls it clicks are found by their accessible names, as a screen
reader finds them (AT-SPI, on an accessibility bus of the test's own), and
clicked in their middle where the program says they are at that moment; the
dialogs are found by their titles. A control that moves is still hit, and one
that is renamed, missing or named twice fails the test instead of letting a
click land on another.

Every wait lasts until what it waits for happens, or until Xvfb, openbox,
the buses or the program ends (see session_processes.py). openbox runs with
--debug: a signal it catches (other than TERM and INT) ends it with status 1
and says so only in its debugging output, which the test then prints with
the rest of its log.

Run it with Debian's Python, which has pyatspi:
    /usr/bin/python3 x11_window_test.py ROTALUX
"""
import contextlib
import itertools
import os
import re
import subprocess
import sys
import tempfile

from session_processes import (background, check_needed, left_behind, log_tail, needed,
                               private_environment, session_bus, wait_for)

SCREEN = (1024, 768)
CLIENT = (691, 432)
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
MAIN_TITLE = "Rotalux -"
# The controls the test clicks, by their accessible names.
ROW_1 = "Line 1 text"
BUTTONS = ("Open", "Save", "Exit")
RETURN_AGAIN_POLLS = 20  # a second apart


def output(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def windows(title):
    """The visible windows whose title starts with `title`, Qt's suffix aside."""
    return output("xdotool", "search", "--onlyvisible", "--name",
                  "^" + re.escape(title) + "( |$)").split()


@contextlib.contextmanager
def x_server(logs):
    read_end, write_end = os.pipe()
    # Without -noreset Xvfb resets whenever its last client leaves and drops
    # a client that is still connecting: one of the xprop polls below ending
    # while openbox connects made openbox fail to open the display.
    with background("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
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
def window_manager(base, logs):
    # openbox prints its messages on stdout and also keeps them in
    # openbox/openbox.log under XDG_CACHE_HOME: that is the logs folder here,
    # and a HOME of its own keeps it out of the user's and the program's.
    env, _ = private_environment(os.path.join(base, "openbox"))
    env["XDG_CACHE_HOME"] = logs
    with background("openbox", ["openbox", "--sm-disable", "--debug"],
                    os.path.join(logs, "openbox.log"),
                    more_logs=[os.path.join(logs, "openbox", "openbox.log")], env=env):
        wait_for("openbox", lambda: "window id" in output(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
        yield


@contextlib.contextmanager
def accessibility_bus(base, env, logs):
    """The desktop's accessibility bus, announced on the test's session bus:
    the program speaks to it, and the test reads the window's controls on
    it. The launcher, and the registry the bus starts, have a HOME of their
    own."""
    launcher, _ = private_environment(os.path.join(base, "at-spi"))
    launcher["DBUS_SESSION_BUS_ADDRESS"] = env["DBUS_SESSION_BUS_ADDRESS"]
    with background("at-spi-bus-launcher", [BUS_LAUNCHER, "--launch-immediately"],
                    os.path.join(logs, "at-spi-bus.log"), env=launcher):
        # pyatspi, imported only from here on, finds the bus through this one.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = env["DBUS_SESSION_BUS_ADDRESS"]
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        yield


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


def accessible_program(program):
    """The program on the accessibility bus, by its process: one that has
    just ended may still be listed for a moment."""
    import pyatspi
    from gi.repository import GLib
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == program.pid:
                return app
        except GLib.Error:  # it left the bus while being asked
            continue
    return None


def showing(element):
    import pyatspi
    return element.getState().contains(pyatspi.STATE_SHOWING)


def accessible_window(app, title):
    """The shown top-level window of `app` whose title starts with `title`."""
    return next((window for window in app
                 if window is not None and window.name.startswith(title) and showing(window)),
                None)


def controls_by_name(window):
    """The shown controls the test clicks, by name, once each is there. A
    name that two of them share fails: a click could not tell which."""
    import pyatspi
    roles = {ROW_1: pyatspi.ROLE_TEXT, **{button: pyatspi.ROLE_PUSH_BUTTON for button in BUTTONS}}
    found = {}
    pending = [window]
    while pending:
        element = pending.pop()
        if roles.get(element.name) == element.getRole():
            assert element.name not in found, f"two controls are named {element.name!r}"
            found[element.name] = element
        pending.extend(child for child in element if child is not None and showing(child))
    return found if len(found) == len(roles) else None


def screen_extents(element):
    import pyatspi
    return element.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


class MainWindow:
    """The main window once openbox has framed and centred it: its X window
    (`id`) and the controls the test clicks, which are found by name."""

    def __init__(self, program, what):
        self.id = wait_for(what, lambda: windows(MAIN_TITLE))[0]
        wait_for("the window's frame to be centred on the screen",
                 lambda: frame_is_centred(self.id))
        app = wait_for("the program on the accessibility bus",
                       lambda: accessible_program(program))
        self.element = wait_for("the main window on the accessibility bus",
                                lambda: accessible_window(app, MAIN_TITLE))
        self.controls = wait_for("the main window's controls, by name",
                                 lambda: controls_by_name(self.element))

    def click(self, name):
        """Clicks the control named `name` in its middle, read from the
        program once it places its window where the X server has it: until
        the program has seen openbox centre the window, it places every
        control where it was before."""
        wait_for(f"the program to see its window where it is, to click {name}",
                 lambda: tuple(screen_extents(self.element))[:2] == client_origin(self.id))
        x, y, width, height = screen_extents(self.controls[name])
        assert width > 0 and height > 0, f"{name} has no size on the screen: {width} x {height}"
        subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                        "click", "1"], check=True)


def keys_to(window, *keys):
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
    subprocess.run(["xdotool", *keys], check=True)


def program_windows():
    """The program's visible windows, named or not: its popups too."""
    return output("xdotool", "search", "--onlyvisible", "--class", "^rotalux$").split()


def answer_file_dialog(window, title, path):
    dialog = wait_for(f"the {title} dialog", lambda: windows(title))[0]
    keys_to(dialog, "type", path)
    # While the file name's completer shows its popup, Return only closes the
    # popup, which may come late: once Qt's file model has read the folder on
    # its own thread. So Return is pressed again, as a user would, while the
    # dialog is there; a Return is sent only once xdotool has made the dialog
    # active, so none reaches the window. (xdotool's key --window could leave
    # Return held down: it sends the release another way once the dialog has
    # gone.) The popup holds the pointer while it shows and can outlast the
    # dialog: the wait lasts until it has gone too, or a click on the window
    # would be lost.
    polls = itertools.count()

    def answered():
        if next(polls) % RETURN_AGAIN_POLLS == 0:
            subprocess.run(["xdotool", "windowactivate", "--sync", dialog, "key", "Return"],
                           stderr=subprocess.DEVNULL)
        return program_windows() == [window.id]

    wait_for(f"the {title} dialog and its popup to close", answered)


def saved_text(window, path):
    """Saves through Save and Qt's Save As dialog; what the file then holds."""
    window.click("Save")
    answer_file_dialog(window, "Save As", path)
    # The program writes the file after its dialog has closed; the write is
    # atomic, so the file is whole once it is there.
    wait_for("the saved file", lambda: os.path.exists(path + ".led"))
    with open(path + ".led", "rb") as written:
        return written.read()


@contextlib.contextmanager
def running(command, env, logs):
    """The program under test, which must print nothing on stderr."""
    log = os.path.join(logs, "rotalux.log")
    with open(log, "w") as stderr:
        program = subprocess.Popen(command, env=env, stderr=stderr)
    needed["rotalux"] = (program, (log,))
    try:
        yield program
    finally:
        needed.pop("rotalux", None)
        if program.poll() is None:
            program.kill()
    with open(log, errors="replace") as printed:
        assert printed.read() == "", f"rotalux printed on stderr:\n{log_tail(log)}"


def run(rotalux, logs, env, folders):
    with running([rotalux], env, logs) as program:
        window = MainWindow(program, "the main window")
        assert frame_extents(window.id) != (0, 0, 0, 0), "openbox gave the window no frame"

        window.click(ROW_1)
        subprocess.run(["xdotool", "type", "HI"], check=True)
        window.click("Exit")
        question = wait_for("the question to save", lambda: windows("Warring"))[0]
        keys_to(question, "key", "Escape")
        wait_for("the question to close", lambda: not windows("Warring"))
        assert program.poll() is None, "Esc on the question closed the program"
        assert windows(MAIN_TITLE) == [window.id], "Esc on the question closed the window"

        saved = os.path.join(folders["work"], "kept")
        assert b"HI" in saved_text(window, saved), "the text typed before Esc was not saved"
        window.click("Open")
        answer_file_dialog(window, "Open", saved + ".led")

        window.click("Exit")
        status = program.wait()
        assert status == 0, f"rotalux ended with status {status}"
    for name in ("home", "tmp"):
        assert left_behind(folders[name]) == [], f"left in {name}: {left_behind(folders[name])}"
    return saved + ".led"


def run_with_file(rotalux, logs, env, folders, kept):
    """A file named on the command line opens as Open opens it: its text is
    what Save then writes. A file that cannot be read shows the error box."""
    with running([rotalux, kept], env, logs) as program:
        window = MainWindow(program, "the window with the file")
        resaved = os.path.join(folders["work"], "resaved")
        assert b"HI" in saved_text(window, resaved), "the file given at start was not opened"
        window.click("Exit")
        assert program.wait() == 0

    empty = os.path.join(folders["work"], "empty.led")
    open(empty, "w").close()
    title = "Rotalux V" + output(rotalux, "--version").split()[1]
    with running([rotalux, empty], env, logs) as program:
        box = wait_for("the error box for the empty file", lambda: windows(title))[0]
        keys_to(box, "key", "Return")
        # The window is shown under the box: a click on Exit before the box
        # has gone would go to the box's modal block instead.
        wait_for("the error box to close", lambda: box not in windows(title))
        window = MainWindow(program, "the window after the error box")
        window.click("Exit")
        assert program.wait() == 0


def main():
    rotalux = sys.argv[1]
    with tempfile.TemporaryDirectory() as base:
        logs = os.path.join(base, "logs")
        os.mkdir(logs)
        with x_server(logs), window_manager(base, logs):
            env, folders = private_environment(os.path.join(base, "session"))
            with session_bus(env, logs), accessibility_bus(base, env, logs):
                kept = run(rotalux, logs, env, folders)
                run_with_file(rotalux, logs, env, folders, kept)
    print("ok")


if __name__ == "__main__":
    main()
