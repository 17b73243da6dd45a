# Lets this machine run another architecture's programs inside a root: the
# kernel's binfmt_misc hands every program whose ELF header matches the
# architecture's pattern (class, data and machine fields) to qemu's user-mode
# emulator. The F flag opens the emulator at once, so the root needs no copy.
#
#   foreign_programs_on ARCH   # mounts binfmt_misc where it is missing and
#                              # registers the emulator under a name of this
#                              # process's own
#   foreign_programs_off       # undoes exactly what foreign_programs_on did
#
# Needs root. Sets `emulator` to the emulator's path.

binfmt=/proc/sys/fs/binfmt_misc
binfmt_mounted_here=false
binfmt_registered_here=""

foreign_programs_on() {
  local magic mask
  case $1 in
    arm64)
      emulator=/usr/bin/qemu-aarch64-static
      magic='\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
      mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
      ;;
    *)
      echo "no emulator known for $1" >&2
      return 1
      ;;
  esac
  if ! mountpoint -q "$binfmt"; then
    mount -t binfmt_misc binfmt_misc "$binfmt"
    binfmt_mounted_here=true
  fi
  # The kernel's table is one for every root and process, and the newest
  # entry that matches is used: an entry of our own holds as long as we need
  # it, whatever another run (or the system's own entry, whose emulator a root
  # may lack) registers or removes meanwhile.
  [ -z "$binfmt_registered_here" ] || return 0
  binfmt_registered_here=rotalux-$1-$$
  printf ':%s:M::%s:%s:%s:F' "$binfmt_registered_here" "$magic" "$mask" "$emulator" \
    >"$binfmt/register"
}

foreign_programs_off() {
  if [ -n "$binfmt_registered_here" ] && [ -e "$binfmt/$binfmt_registered_here" ]; then
    echo -1 >"$binfmt/$binfmt_registered_here"
  fi
  binfmt_registered_here=""
  if $binfmt_mounted_here; then umount "$binfmt"; fi
  binfmt_mounted_here=false
}
