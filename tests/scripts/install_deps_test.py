#!/usr/bin/env python3
"""scripts/install-deps against fakes first in PATH, without root or network.

Usage: install_deps_test.py SOURCE_DIR

A fake dpkg-query answers each package's status, a fake apt-get records how it
is called, and APT_CONFIG points apt-config at lock files in a temporary
folder, so that a lock held here is the package manager's to the script.
"""
import fcntl
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

SCRIPT = Path(sys.argv.pop(1)) / "scripts" / "install-deps"
LOCK_TIMEOUT = "-o DPkg::Lock::Timeout=600"


class InstallDeps(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.root = Path(folder.name)
        self.bin = self.root / "bin"
        self.bin.mkdir()
        # Every package is installed unless the test says otherwise.
        self.statuses = self.root / "statuses"
        self.statuses.write_text("")
        self.fake("dpkg-query", f"""\
            #!/bin/sh
            # dpkg-query -W -f='${{Status}}\\n' PACKAGE
            for package; do :; done
            status=$(sed -n "s/^$package=//p" {self.statuses})
            case $status in
              "") echo "install ok installed" ;;
              unknown) echo "dpkg-query: no packages found matching $package" >&2; exit 1 ;;
              *) echo "$status" ;;
            esac
            """)
        # Each call: the lists lock free or held, DEBIAN_FRONTEND, the arguments.
        self.calls = self.root / "apt-get.calls"
        self.fake("apt-get", f"""\
            #!/usr/bin/env python3
            import fcntl, os, sys
            with open("{self.root}/lists/lock", "w") as lock:
                try:
                    fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                    state = "free"
                except OSError:
                    state = "held"
            with open("{self.calls}", "a") as calls:
                print(state, os.environ.get("DEBIAN_FRONTEND"), *sys.argv[1:], file=calls)
            """)
        for folder in ("lists", "archives", "dpkg"):
            (self.root / folder).mkdir()
            (self.root / folder / "lock").touch()
        (self.root / "dpkg" / "lock-frontend").touch()
        config = self.root / "apt.conf"
        config.write_text(textwrap.dedent(f"""\
            Dir::State::lists "{self.root}/lists/";
            Dir::Cache::archives "{self.root}/archives/";
            Dir::State::status "{self.root}/dpkg/status";
            """))
        self.env = dict(os.environ, PATH=f"{self.bin}:{os.environ['PATH']}",
                        APT_CONFIG=str(config))

    def fake(self, name, text):
        path = self.bin / name
        path.write_text(textwrap.dedent(text))
        path.chmod(0o755)

    def run_script(self, *args):
        return subprocess.run([str(SCRIPT), *args], env=self.env, capture_output=True,
                              text=True, timeout=30)

    def apt_calls(self):
        return self.calls.read_text().splitlines() if self.calls.exists() else []

    def test_pending_triggers_count_as_installed_and_the_rest_as_missing(self):
        self.statuses.write_text(textwrap.dedent("""\
            cmake=install ok triggers-pending
            ninja-build=install ok triggers-awaited
            g++=install ok unpacked
            pkg-config=install ok half-configured
            python3=deinstall ok config-files
            clang-format=unknown
            qt6-base-dev=hold ok installed
            libgif-dev=install reinstreq half-installed
            """))
        run = self.run_script()
        self.assertEqual(run.returncode, 0, run.stderr)
        missing = "g++ pkg-config python3 clang-format libgif-dev"
        self.assertEqual(run.stdout.splitlines(), [f"Installing: {missing}"])
        self.assertEqual(self.apt_calls(), [
            f"free noninteractive {LOCK_TIMEOUT} update -qq",
            f"free noninteractive {LOCK_TIMEOUT} install -y -qq --no-install-recommends {missing}",
        ])

    def test_nothing_missing_runs_nothing_and_says_nothing(self):
        run = self.run_script()
        self.assertEqual((run.returncode, run.stdout, run.stderr), (0, "", ""))
        self.assertEqual(self.apt_calls(), [])

    def test_the_fuzz_group_adds_clang(self):
        self.statuses.write_text("clang=unknown\nlibclang-rt-dev=install ok triggers-pending\n")
        self.assertEqual(self.run_script().stdout, "")
        run = self.run_script("fuzz")
        self.assertEqual(run.stdout.splitlines(), ["Installing: clang"])
        self.assertTrue(self.apt_calls()[-1].endswith("--no-install-recommends clang"))

    def test_the_arm64_group_adds_the_architecture_before_the_lists_are_read(self):
        architectures = self.root / "architectures"
        architectures.write_text("")
        self.fake("dpkg", f"""\
            #!/bin/sh
            case $1 in
              --print-foreign-architectures) cat {architectures} ;;
              --add-architecture) echo "$2" >>{architectures}; echo "add $2" >>{self.calls} ;;
            esac
            """)
        self.statuses.write_text("qt6-base-dev:arm64=unknown\nqemu-user-static=unknown\n")
        run = self.run_script("arm64")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.splitlines(),
                         ["Installing: architecture arm64 qemu-user-static qt6-base-dev:arm64"])
        self.assertEqual(self.apt_calls(), [
            "add arm64",
            f"free noninteractive {LOCK_TIMEOUT} update -qq",
            f"free noninteractive {LOCK_TIMEOUT} install -y -qq --no-install-recommends"
            " qemu-user-static qt6-base-dev:arm64",
        ])
        # Once there, the architecture is not added again.
        self.statuses.write_text("")
        self.assertEqual(self.run_script("arm64").stdout, "")
        self.assertEqual(architectures.read_text(), "arm64\n")

    def test_boost_is_the_package_of_at_least_1_81_on_this_release(self):
        version = subprocess.run(["sh", "-c", ". /etc/os-release && echo $VERSION_ID"],
                                 capture_output=True, text=True).stdout.strip()
        wanted = "libboost1.81-dev" if version == "12" else "libboost-dev"
        self.statuses.write_text("".join(f"{name}=unknown\n" for name in (
            "libboost1.81-dev", "libboost-dev", "libboost1.81-dev:arm64", "libboost-dev:arm64",
            "qemu-user-static")))
        self.fake("dpkg", "#!/bin/sh\necho arm64\n")
        self.assertEqual(self.run_script().stdout.splitlines(), [f"Installing: {wanted}"])
        self.assertEqual(self.run_script("arm64").stdout.splitlines(),
                         [f"Installing: {wanted} qemu-user-static {wanted}:arm64"])

    def test_an_unknown_group_is_refused(self):
        run = self.run_script("tools")
        self.assertEqual(run.returncode, 2)
        self.assertIn("usage: scripts/install-deps [fuzz]", run.stderr)

    def test_a_held_lock_is_waited_for_with_one_line(self):
        self.statuses.write_text("cmake=unknown\n")
        lists_lock = self.root / "lists" / "lock"
        # The holder lets go once the script has said that it waits, however
        # long the script takes to get there.
        holder = subprocess.Popen(
            [sys.executable, "-c", textwrap.dedent(f"""\
                import fcntl, sys
                lock = open("{lists_lock}", "w")
                fcntl.lockf(lock, fcntl.LOCK_EX)
                print("held", flush=True)
                sys.stdin.readline()
                """)], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(holder.wait)
        self.assertEqual(holder.stdout.readline(), "held\n")
        script = subprocess.Popen([str(SCRIPT)], env=self.env, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True)
        said = [script.stdout.readline(), script.stdout.readline()]
        holder.stdin.close()
        holder.stdout.close()
        rest, errors = script.communicate(timeout=30)
        self.assertEqual(script.returncode, 0, errors)
        self.assertEqual("".join(said).splitlines() + rest.splitlines(), [
            "Installing: cmake",
            f"install-deps: waiting up to 600 s for {lists_lock}, held by another install or"
            " update",
        ])
        self.assertEqual(self.apt_calls(), [
            f"free noninteractive {LOCK_TIMEOUT} update -qq",
            f"free noninteractive {LOCK_TIMEOUT} install -y -qq --no-install-recommends cmake",
        ])

    def test_a_user_installs_through_sudo_with_the_frontend_kept(self):
        self.statuses.write_text("cmake=unknown\n")
        self.fake("id", "#!/bin/sh\necho 1000\n")
        self.fake("sudo", f'#!/bin/sh\necho "$@" >>{self.root}/sudo.calls\nexec "$@"\n')
        run = self.run_script()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(len((self.root / "sudo.calls").read_text().splitlines()), 2)
        self.assertEqual(self.apt_calls()[0], f"free noninteractive {LOCK_TIMEOUT} update -qq")


if __name__ == "__main__":
    unittest.main()
