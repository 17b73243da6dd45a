"""The built manual pages against the programs they describe.

- Every page decompresses, and groff formats it without a warning.
- Every page's NAME line is "PROGRAM - what it is", as whatis reads it.
- Every command that `rotalux-cli --help` lists has a subsection of its own
  under COMMANDS, with the synopsis its `--help` prints, and no subsection
  names a command the tool does not have.
- Every option that `rotalux-cli --help` names is in rotalux-cli(1); every
  option that `rotalux-cli COMMAND --help` names is in that command's
  subsection; every option that `rotalux-virtual-fan --help` lists is among
  the OPTIONS of rotalux-virtual-fan(1), and every other it names is in the
  page.
- Every option that `rotalux --help` names is in rotalux(1), and every
  environment variable it names is under its ENVIRONMENT.
- Every option that `rotaluxd --help` names is in rotaluxd(8), and every
  environment variable it names is under its ENVIRONMENT.
- The exit statuses each page lists are those its program's help names.

It needs groff (Debian package groff-base) and lexgrog (man-db).

Usage: man_pages_test.py MAN_DIR ROTALUX_CLI ROTALUX_VIRTUAL_FAN ROTALUX ROTALUXD
"""
import gzip
import os
import re
import subprocess
import sys
import unittest

# Each page and its section: the programs in 1, the service in 8.
PAGES = {"rotalux": "1", "rotalux-cli": "1", "rotalux-virtual-fan": "1", "rotaluxd": "8"}

# An option as a program's help or a page names it: -o, --start-line.
OPTION = re.compile(r"(?<![\w-])--?[A-Za-z][\w-]*")

# An environment variable as a help names it: QT_QPA_PLATFORM.
VARIABLE = re.compile(r"\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\b")

# What groff -Tutf8 may draw for a '-' or a quote on other systems.
PLAIN = str.maketrans({"\u2010": "-", "\u2011": "-", "\u2212": "-",
                       "\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"'})

MAN_DIR = CLI = VIRTUAL_FAN = WINDOW = DAEMON = None


def run(*command, stdin=None):
    return subprocess.run(command, input=stdin, capture_output=True, text=True,
                          env=dict(os.environ, LC_ALL="C.UTF-8"))


def help_text(*command):
    result = run(*command)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} exited {result.returncode}: {result.stderr}")
    return result.stdout


def options_in(text):
    return set(OPTION.findall(text))


def has_option(text, option):
    return re.search(r"(?<![\w-])" + re.escape(option) + r"(?![\w-])", text) is not None


def one_line(text):
    return " ".join(text.split())


def exit_statuses(help_output):
    """The statuses that the help's "Exit status:" sentence names."""
    sentence = one_line(help_output.split("Exit status:", 1)[1])
    return {int(status) for status in re.findall(r"(?:^|, )(\d+) ", sentence)}


class Page:
    """A manual page as roff and as the plain text that a reader sees,
    split into its sections (.SH) and subsections (.SS)."""

    def __init__(self, name, section):
        self.name = name
        self.section = section
        self.path = os.path.join(MAN_DIR, f"{name}.{section}.gz")
        with gzip.open(self.path, "rt", encoding="utf-8") as page:
            self.roff = page.read()
        # One paragraph a line and no hyphenation, so that no option or
        # synopsis is broken across lines.
        result = run("groff", "-Kutf8", "-man", "-Tutf8", "-rLL=1000n", "-rHY=0", "-P-cbou",
                     stdin=self.roff)
        if result.returncode != 0:
            raise AssertionError(f"groff failed on {self.path}: {result.stderr}")
        self.text = result.stdout.translate(PLAIN)
        self.sections, self.subsections = self._split()

    def headings(self):
        for line in self.roff.splitlines():
            match = re.match(r'\.(SH|SS)\s+"?(.*?)"?\s*$', line)
            if match:
                yield match.group(1), match.group(2)

    def _split(self):
        """Walks the rendered text and the roff headings in step: a heading is
        the next line, indented less than the text, that reads as the next
        heading of the roff."""
        expected = list(self.headings())
        sections, subsections = {}, {}
        section = subsection = None
        for line in self.text.splitlines():
            indent = len(line) - len(line.lstrip())
            if expected and line.strip() == expected[0][1] and indent < 7:
                level, title = expected.pop(0)
                if level == "SH":
                    section, subsection = title, None
                    sections[section] = ""
                else:
                    subsection = title
                    subsections[(section, subsection)] = ""
                continue
            if section is None:
                continue
            sections[section] += line + "\n"
            if subsection is not None:
                subsections[(section, subsection)] += line + "\n"
        if expected:
            raise AssertionError(f"{self.path}: heading {expected[0]} not found in the text")
        return sections, subsections

    def commands(self):
        """The titles of the subsections under COMMANDS."""
        return [title for (section, title) in self.subsections if section == "COMMANDS"]

    def listed_statuses(self):
        """The tags of EXIT STATUS: lines that hold a number alone."""
        lines = self.sections.get("EXIT STATUS", "").splitlines()
        return {int(line) for line in map(str.strip, lines) if line.isdigit()}


def cli_commands(help_output):
    """The commands of `rotalux-cli --help`: name -> synopsis after the name."""
    listing = help_output.split("Commands:\n", 1)[1].split("\n\n", 1)[0]
    commands = {}
    for line in listing.splitlines():
        if re.match(r"  \S", line):
            name, _, synopsis = line.strip().partition(" ")
            commands[name] = synopsis
    return commands


class ManPages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pages = {name: Page(name, section) for name, section in PAGES.items()}
        cls.cli_help = help_text(CLI, "--help")
        cls.commands = cli_commands(cls.cli_help)
        cls.fan_help = help_text(VIRTUAL_FAN, "--help")
        cls.window_help = help_text(WINDOW, "--help")
        cls.daemon_help = help_text(DAEMON, "--help")

    def test_the_tool_lists_commands(self):
        # Guards the checks below against a help whose layout they misread.
        self.assertIn("send", self.commands)
        self.assertGreaterEqual(len(self.commands), 10)

    def test_groff_formats_every_page_without_warnings(self):
        for name, page in self.pages.items():
            with self.subTest(page=name):
                result = run("groff", "-Kutf8", "-man", "-Tutf8", "-ww", "-z", stdin=page.roff)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, "", f"groff warns on {page.path}")

    def test_name_lines(self):
        for name, page in self.pages.items():
            with self.subTest(page=name):
                title = re.search(r'^\.TH\s+"?([^"\s]+)"?\s+"?(\w+)"?', page.roff, re.M)
                self.assertIsNotNone(title, f"{page.path} has no .TH line")
                self.assertEqual(title.groups(), (name, page.section))
                self.assertRegex(one_line(page.sections.get("NAME", "")),
                                 "^" + re.escape(name) + r" - \S")
                whatis = run("lexgrog", page.path)
                self.assertEqual(whatis.returncode, 0, whatis.stdout + whatis.stderr)
                self.assertRegex(whatis.stdout, ': "' + re.escape(name) + r' - \S.*"$')

    def test_every_command_has_its_subsection_and_synopsis(self):
        page = self.pages["rotalux-cli"]
        documented = page.commands()
        for name, synopsis in self.commands.items():
            with self.subTest(command=name):
                self.assertIn(name, documented, f"{name} has no subsection under COMMANDS")
                text = one_line(page.subsections[("COMMANDS", name)])
                self.assertIn(one_line(f"rotalux-cli {name} {synopsis}"), text)

    def test_no_subsection_names_a_command_the_tool_lacks(self):
        for name in self.pages["rotalux-cli"].commands():
            with self.subTest(subsection=name):
                self.assertIn(name, self.commands)

    def test_every_option_of_the_help_is_in_the_page(self):
        page = self.pages["rotalux-cli"]
        for option in sorted(options_in(self.cli_help)):
            with self.subTest(option=option):
                self.assertTrue(has_option(page.text, option), f"{option} is not in the page")

    def test_every_option_of_a_command_is_in_its_subsection(self):
        page = self.pages["rotalux-cli"]
        for name in self.commands:
            usage = help_text(CLI, name, "--help")
            text = page.subsections.get(("COMMANDS", name), "")
            synopsis = re.match(r"Usage: (.*)", usage)
            with self.subTest(command=name, what="synopsis"):
                self.assertIsNotNone(synopsis, usage)
                self.assertIn(one_line(synopsis.group(1)), one_line(text))
            for option in sorted(options_in(usage)):
                with self.subTest(command=name, option=option):
                    self.assertTrue(has_option(text, option),
                                    f"{option} is not in the subsection {name}")

    def test_every_option_of_the_virtual_fan_is_in_the_page(self):
        page = self.pages["rotalux-virtual-fan"]
        options = one_line(page.sections.get("OPTIONS", ""))
        entries = 0
        for line in self.fan_help.splitlines():
            # "  --silent-after K   answer no report after report K"
            entry = re.match(r"  (-\S+(?: [A-Z]+)?)  ", line)
            if entry:
                entries += 1
                with self.subTest(option=entry.group(1)):
                    self.assertIn(entry.group(1), options)
        self.assertGreater(entries, 0, "no option entries found in the help")
        # The help's text also names rotalux-cli's options (-o): those are in
        # the page, not among its OPTIONS.
        for option in sorted(options_in(self.fan_help)):
            with self.subTest(option=option):
                self.assertTrue(has_option(page.text, option), f"{option} is not in the page")

    def test_every_option_and_variable_of_the_window_and_the_service_is_in_its_page(self):
        # Each with a variable its help names, which guards the check below
        # against a help it misreads.
        for name, help_output, named in (("rotalux", self.window_help, "QT_QPA_PLATFORM"),
                                         ("rotaluxd", self.daemon_help, "STATE_DIRECTORY")):
            page = self.pages[name]
            for option in sorted(options_in(help_output)):
                with self.subTest(page=name, option=option):
                    self.assertTrue(has_option(page.text, option), f"{option} is not in the page")
            variables = set(VARIABLE.findall(help_output))
            self.assertIn(named, variables)
            for variable in sorted(variables):
                with self.subTest(page=name, variable=variable):
                    self.assertIn(variable, page.sections.get("ENVIRONMENT", ""))

    def test_exit_statuses(self):
        for name, help_output in (("rotalux-cli", self.cli_help),
                                  ("rotalux-virtual-fan", self.fan_help),
                                  ("rotaluxd", self.daemon_help)):
            with self.subTest(page=name):
                self.assertEqual(self.pages[name].listed_statuses(), exit_statuses(help_output))


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    MAN_DIR, CLI, VIRTUAL_FAN, WINDOW, DAEMON = sys.argv[1:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
