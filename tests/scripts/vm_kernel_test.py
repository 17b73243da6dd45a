#!/usr/bin/env python3
"""scripts/lib/vm-kernel.sh on kernels made up here: which drivers the VM loads
and in what order, and the ELF kernel taken out of a bzImage.

Usage: vm_kernel_test.py SOURCE_DIR

The modules are x86-64 objects whose only section is .modinfo, each compressed
as a kernel package may ship it; the bzImages are a setup header and a
compressed payload ending in the uncompressed size, as the kernel's build
makes them.
"""
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

LIBRARY = Path(sys.argv.pop(1)) / "scripts" / "lib" / "vm-kernel.sh"
RELEASE = "6.99.1-test-amd64"
COMPRESSORS = {
    "": None,
    ".xz": ["xz", "-c", "--check=crc32"],
    ".zst": ["zstd", "-c", "-q"],
    ".gz": ["gzip", "-c", "-n"],
}


def compressed(data, suffix):
    command = COMPRESSORS[suffix]
    if command is None:
        return data
    return subprocess.run(command, input=data, capture_output=True, check=True).stdout


class VmKernel(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.root = Path(folder.name)
        self.modules_dir = self.root / "usr" / "lib" / "modules" / RELEASE
        self.modules_dir.mkdir(parents=True)
        self.out = self.root / "out"
        self.out.mkdir()
        self.uncompressed = {}

    def run_library(self, *command):
        script = ('set -euo pipefail; say() { echo "$*"; }; fail() { echo "$*" >&2; exit 1; }; '
                  f'source {LIBRARY}; "$@"')
        return subprocess.run(["bash", "-c", script, "bash", *command], capture_output=True,
                              text=True, timeout=30)

    def built_in(self, *paths):
        (self.modules_dir / "modules.builtin").write_text("".join(f"{p}\n" for p in paths))

    def module(self, path, depends, suffix=""):
        """Ships kernel/PATH.ko with SUFFIX, needing the modules DEPENDS."""
        name = Path(path).name.replace("-", "_")
        info = self.root / f"{name}.modinfo"
        info.write_bytes(f"license=GPL\0depends={depends}\0name={name}\0".encode())
        plain = self.root / f"{name}.ko"
        subprocess.run(["objcopy", "-I", "binary", "-O", "elf64-x86-64", "-B", "i386:x86-64",
                        "--rename-section", ".data=.modinfo", info, plain], check=True)
        self.uncompressed[name] = plain.read_bytes()
        shipped = self.modules_dir / "kernel" / f"{path}.ko{suffix}"
        shipped.parent.mkdir(parents=True, exist_ok=True)
        shipped.write_bytes(compressed(self.uncompressed[name], suffix))

    def place(self, *drivers):
        return self.run_library("place_modules", self.modules_dir, self.out, *drivers)

    def load_order(self):
        return (self.out / "modules" / "load-order").read_text().splitlines()

    def test_each_module_loads_after_those_it_needs_and_built_in_ones_are_left_out(self):
        self.built_in("kernel/drivers/hid/hid.ko", "kernel/drivers/input/ff-memless.ko")
        self.module("drivers/hid/uhid", "hid", ".xz")
        self.module("drivers/hid/hid-generic", "hid", ".xz")
        self.module("drivers/hid/usbhid/usbhid", "hid", ".xz")
        # A module needs others by their names with _, whatever its file says.
        self.module("drivers/hid/hid-steam", "ff_memless,usbhid,hid_generic", ".xz")
        run = self.place("hid", "hid-steam", "uhid", "hid_generic")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(self.load_order(), ["usbhid", "hid_generic", "hid_steam", "uhid"])
        self.assertEqual(sorted(p.name for p in (self.out / "modules").iterdir()),
                         ["hid_generic.ko", "hid_steam.ko", "load-order", "uhid.ko", "usbhid.ko"])

    def test_drivers_all_built_in_leave_nothing_to_load(self):
        self.built_in("kernel/drivers/hid/hid.ko", "kernel/drivers/hid/uhid.ko")
        self.module("drivers/hid/hid-generic", "hid")
        run = self.place("hid", "uhid")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(self.load_order(), [])

    def test_modules_are_decompressed_as_their_first_bytes_say(self):
        self.built_in()
        for suffix in COMPRESSORS:
            with self.subTest(suffix=suffix or "none"):
                self.module(f"drivers/hid/uhid{suffix.replace('.', '-')}", "", suffix)
                name = f"uhid{suffix.replace('.', '_')}"
                run = self.place(name)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual((self.out / "modules" / f"{name}.ko").read_bytes(),
                                 self.uncompressed[name])

    def test_a_driver_neither_built_in_nor_shipped_is_named(self):
        self.built_in("kernel/drivers/hid/hid.ko")
        self.module("drivers/hid/hid-generic", "hid,uhid")
        for driver in ("hid-generic", "uhid"):
            with self.subTest(driver=driver):
                run = self.place(driver)
                self.assertEqual(run.returncode, 1)
                self.assertEqual(run.stderr, f"the kernel {RELEASE} has no driver uhid:"
                                 " it is neither built in nor a module\n")

    def bzimage(self, kernel, suffix, setup_sectors=27, payload_offset=0x3a4, size=None):
        """A bzImage of KERNEL compressed with SUFFIX's compressor."""
        payload = compressed(kernel, suffix) + struct.pack("<I", size or len(kernel))
        # A header of 0 setup sectors has 4.
        start = (1 + (setup_sectors or 4)) * 512 + payload_offset
        image = bytearray(start)
        image[0x1f1] = setup_sectors
        image[0x202:0x206] = b"HdrS"
        image[0x248:0x250] = struct.pack("<II", payload_offset, len(payload))
        path = self.root / "vmlinuz"
        # The decompressor's own code and data follow the payload.
        path.write_bytes(bytes(image) + payload + bytes(1000))
        return path

    def extract(self, image):
        return self.run_library("extract_vmlinux", image, self.out / "vmlinux")

    def test_the_elf_kernel_comes_out_of_a_bzimage_compressed_either_way(self):
        kernel = b"\x7fELF\x02\x01\x01" + bytes(range(256)) * 400
        for suffix, setup_sectors in ((".xz", 27), (".zst", 39), (".gz", 0)):
            with self.subTest(suffix=suffix, setup_sectors=setup_sectors):
                run = self.extract(self.bzimage(kernel, suffix, setup_sectors))
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual((self.out / "vmlinux").read_bytes(), kernel)

    def test_a_bzimage_that_gives_no_whole_elf_kernel_is_refused(self):
        kernel = b"\x7fELF\x02\x01\x01" + bytes(5000)
        image = self.root / "vmlinuz"
        cases = {
            "not a bzImage": (lambda: image.write_bytes(bytes(8192)), "is not a bzImage"),
            "of another size": (lambda: self.bzimage(kernel, ".zst", size=len(kernel) + 1),
                                f"could not extract an ELF kernel of {len(kernel) + 1} bytes"),
            "not an ELF kernel": (lambda: self.bzimage(b"MZ" + kernel, ".xz"),
                                  "could not extract an ELF kernel"),
            "compressed otherwise": (lambda: self.bzimage(b"BZh91AY&SY" + kernel, ""),
                                     "is compressed in a way not known here (it begins 425a68"),
        }
        for case, (make, said) in cases.items():
            with self.subTest(case=case):
                make()
                run = self.extract(image)
                self.assertEqual(run.returncode, 1)
                self.assertIn(said, run.stderr)


if __name__ == "__main__":
    unittest.main()
