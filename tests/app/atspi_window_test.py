"""The window as a screen reader sees it: the real program under Xvfb, with
the desktop's accessibility bus, read from outside the process through
AT-SPI as Orca reads it.

- Every push button has a name, and none is a code of the display font's
  pictures ("¡", "°").
- The rows' fields are "Line 1 text" .. "Line 8 text", their lists are
  labelled "Line 1 open effect", "Line 1 close effect", "Line 1 turn" ..,
  the keys include "heart" and "note", and the disc is "Fan preview".
- Exit, pressed through AT-SPI, ends the program with status 0; it printed
  nothing on stderr and wrote nothing into its HOME.

Run it inside a private session bus, with Debian's Python, which has pyatspi:
    dbus-run-session -- /usr/bin/python3 atspi_window_test.py ROTALUX
The waits are those of session_processes.py: until what is awaited happens or a
needed process ends, with lines of progress; the CTest timeout is the bound.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_window_test as x11  # noqa: E402
from session_processes import (background, left_behind, needed,  # noqa: E402
                               private_environment, wait_for)

APPLICATION = "rotalux"
ROWS = 8
KEYS = ("heart", "note")


def application():
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == APPLICATION:
            return app
    return None


def tree(root):
    """(role, name, element) of every element under `root`, depth first. The
    role is AT-SPI's number, which the protocol fixes; libatspi's text for it
    is not ("push button" in 2.46, "button" in 2.56)."""
    found = []
    pending = [root]
    while pending:
        element = pending.pop()
        found.append((element.getRole(), element.name, element))
        pending.extend(child for child in element if child is not None)
    return found


def label_of(element):
    """The name of the label a screen reader says for `element`: Qt names a
    list by its chosen item and tells its purpose by a labelled-by relation."""
    import pyatspi
    for relation in element.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return relation.getTarget(0).name
    return None


def names(app):
    return {name for role, name, element in tree(app)}


def main():
    rotalux = sys.argv[1]
    assert os.environ.get("DBUS_SESSION_BUS_ADDRESS"), "run inside dbus-run-session"
    with tempfile.TemporaryDirectory() as base:
        logs = os.path.join(base, "logs")
        os.mkdir(logs)
        env, folders = private_environment(base)
        # The program speaks to the accessibility bus through this session's bus.
        env["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]
        # The bus and the reader keep whatever they write out of the
        # program's HOME, so that an empty HOME means Rotalux wrote nothing.
        tools_home = os.path.join(base, "tools-home")
        os.mkdir(tools_home)
        os.environ["HOME"] = tools_home
        with x11.x_server(logs), \
                background("at-spi-bus-launcher", [x11.BUS_LAUNCHER, "--launch-immediately"],
                           os.path.join(logs, "at-spi-bus.log")):
            env["DISPLAY"] = os.environ["DISPLAY"]
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            stderr_log = os.path.join(logs, "rotalux.log")
            with open(stderr_log, "w") as stderr:
                program = subprocess.Popen([rotalux], env=env, stderr=stderr)
            needed["rotalux"] = (program, (stderr_log,))
            try:
                check(program)
            finally:
                needed.pop("rotalux", None)
                if program.poll() is None:
                    program.kill()
            with open(stderr_log) as said:
                printed = said.read()
            assert printed == "", f"rotalux printed on stderr:\n{printed}"
        left = left_behind(folders["home"])
        assert left == [], f"left in HOME: {left}"
    print("ok")


def check(program):
    import pyatspi
    app = wait_for("rotalux on the accessibility bus", application)
    wait_for("the rows' fields in the tree", lambda: "Line 1 text" in names(app))
    elements = tree(app)

    unnamed = [name for role, name, element in elements
               if role == pyatspi.ROLE_PUSH_BUTTON and not name.strip()]
    assert not unnamed, f"{len(unnamed)} push buttons have no name"
    coded = [name for role, name, element in elements
             if any(161 <= ord(c) <= 189 for c in name)]
    assert not coded, f"names made of the pictures' codes: {coded}"

    by_role = {}
    for role, name, element in elements:
        by_role.setdefault(name, set()).add(role)
    lists = {label_of(element) for role, name, element in elements
             if role == pyatspi.ROLE_COMBO_BOX}
    for row in range(1, ROWS + 1):
        assert pyatspi.ROLE_TEXT in by_role.get(f"Line {row} text", set()), \
            f"no field Line {row} text"
        for effect in ("open effect", "close effect", "turn"):
            assert f"Line {row} {effect}" in lists, f"no list labelled Line {row} {effect}"
    for key in KEYS:
        assert pyatspi.ROLE_PUSH_BUTTON in by_role.get(key, set()), f"no key named {key}"
    assert pyatspi.ROLE_IMAGE in by_role.get("Fan preview", set()), "no image Fan preview"

    exit_button = next(element for role, name, element in elements
                       if role == pyatspi.ROLE_PUSH_BUTTON and name == "Exit")
    actions = exit_button.queryAction()
    press = next(i for i in range(actions.nActions) if actions.getName(i) == "Press")
    actions.doAction(press)
    # Nothing was typed, so Exit closes without a question.
    status = program.wait()
    assert status == 0, f"rotalux ended with status {status}"


if __name__ == "__main__":
    main()
