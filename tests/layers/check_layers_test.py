#!/usr/bin/env python3
"""The layer check fails, naming file and line, on an include against the table."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).with_name("check_layers.py")

README = """# A tree

## Layers

| Folder | May include |
|---|---|
| `src/table/` | nothing |
| `src/render/` | `table` |
| `src/device/` | `table`, `device/io`, `Qt` |
| `src/device/io/` | `table` |
| `src/platform/` | `device`, `hidapi`, `udev` |
| `src/fakes/` | `device/io` |
| `src/server/` | `table`, `Boost`, `OpenSSL` |
| `src/app/` | `table`, `device`, `platform`, `Qt` |
| `cli/` | `table`, `render`, `device`, `platform`, `fakes`, `Qt`, `nlohmann_json` |

## Next section

| `src/render/` | `device` |
"""

GOOD = {
    "src/table/table.h": "#include <array>\n",
    "src/render/render.h": '#include "render/glyphs.h"\n#include "table/table.h"\n',
    "src/device/qt_timer.h": '#include <QTimer>\n#include "table/table.h"\n',
    "src/platform/hid.cpp": '#include <hidapi/hidapi.h>\n#include <libudev.h>\n',
    "src/device/io/port.h": '#include "table/table.h"\n#include "device/io/gate.h"\n',
    "src/device/io/gate/wait.h": '#include "device/io/port.h"\n',
    "src/fakes/fan.h": '#include "device/io/port.h"\n#include "device/io/gate/wait.h"\n',
    "src/server/listener.cpp": '#include <boost/asio/ip/tcp.hpp>\n#include "table/table.h"\n'
                               '#include <openssl/ssl.h>\n',
    "src/app/window.cpp": '#include "platform/hid.h"\n#include <QWidget>\n#include "device/io/port.h"\n',
    "cli/main.cpp": '#include "commands.h"\n#include "device/qt_timer.h"\n#include <QString>\n'
                    '#include "fakes/fan.h"\n#include <nlohmann/json.hpp>\n',
}


class LayerCheckTest(unittest.TestCase):
    def run_checker(self, extra=None, readme=README):
        with tempfile.TemporaryDirectory() as root:
            files = {"docs/DEVELOPING.md": readme, **GOOD, **(extra or {})}
            for name, text in files.items():
                path = pathlib.Path(root, name)
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text, encoding="utf-8")
            result = subprocess.run([sys.executable, str(CHECKER), root],
                                    capture_output=True, text=True)
            return result.returncode, result.stdout.splitlines()

    def test_a_tree_that_keeps_the_table_passes(self):
        self.assertEqual(self.run_checker(), (0, []))

    def test_each_include_against_the_table_is_named_by_file_and_line(self):
        cases = [
            ("src/render/line.cpp", '#include <vector>\n\n#include "device/link.h"\n',
             'src/render/line.cpp:3: src/render/ may not include device/ ("device/link.h")'),
            ("src/table/row.h", "#include <QString>\n",
             "src/table/row.h:1: src/table/ may not use Qt (<QString>)"),
            ("src/table/row.cpp", "  #  include <QtCore/qstring.h>\n",
             "src/table/row.cpp:1: src/table/ may not use Qt (<QtCore/qstring.h>)"),
            ("src/device/hid.h", '#include "app/main_form.h"\n',
             'src/device/hid.h:1: src/device/ may not include app/ ("app/main_form.h")'),
            ("cli/send.cpp", '// x\n#include "table/t.h"\n#include "editor/grid.h"\n',
             'cli/send.cpp:3: "editor/grid.h" is not in a folder of src/'),
            ("src/render/hid.cpp", "#include <hidapi/hidapi.h>\n",
             "src/render/hid.cpp:1: src/render/ may not use hidapi (<hidapi/hidapi.h>)"),
            ("src/device/monitor.cpp", "#include <libudev.h>\n",
             "src/device/monitor.cpp:1: src/device/ may not use udev (<libudev.h>)"),
            ("src/app/main.cpp", '#include "fakes/fan.h"\n',
             'src/app/main.cpp:1: src/app/ may not include fakes/ ("fakes/fan.h")'),
            ("src/device/io/read.cpp", '#include "device/qt_timer.h"\n',
             'src/device/io/read.cpp:1: src/device/io/ may not include device/ ("device/qt_timer.h")'),
            ("src/fakes/link.h", '#include "device/link.h"\n',
             'src/fakes/link.h:1: src/fakes/ may not include device/ ("device/link.h")'),
            ("src/device/io/timer.cpp", "#include <QTimer>\n",
             "src/device/io/timer.cpp:1: src/device/io/ may not use Qt (<QTimer>)"),
            ("src/app/fans.cpp", "#include <nlohmann/json.hpp>\n",
             "src/app/fans.cpp:1: src/app/ may not use nlohmann_json (<nlohmann/json.hpp>)"),
            ("src/device/io/socket.cpp", "#include <boost/asio/ip/tcp.hpp>\n",
             "src/device/io/socket.cpp:1: src/device/io/ may not use Boost (<boost/asio/ip/tcp.hpp>)"),
            ("src/render/digest.cpp", "#include <openssl/evp.h>\n",
             "src/render/digest.cpp:1: src/render/ may not use OpenSSL (<openssl/evp.h>)"),
        ]
        for name, text, fault in cases:
            with self.subTest(name=name):
                self.assertEqual(self.run_checker({name: text}), (1, [fault]))

    def test_a_folder_missing_from_the_table_fails(self):
        status, faults = self.run_checker({"src/editor/grid.h": '#include "table/table.h"\n'})
        self.assertEqual((status, faults), (1, ["src/editor/: not in the layer table of docs/DEVELOPING.md"]))

    def test_a_readme_without_the_table_fails(self):
        status, faults = self.run_checker(readme="# A tree\n")
        self.assertEqual(status, 1)
        self.assertIn("no layer table", faults[0])


if __name__ == "__main__":
    unittest.main()
