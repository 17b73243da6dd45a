# Sourced by scripts/vm-device-test: the Debian kernel that linux-image-amd64
# names on this machine's release, fetched with apt-get download (never
# installed), made ready to boot under qemu.
#
#   fetch_kernel WORK DRIVER...
#       sets kernel_dir to WORK/kernel/PACKAGE_VERSION (kept between runs,
#       made when missing) with the uncompressed ELF kernel, vmlinux, and
#       the DRIVERs that the kernel has as modules (place_modules)
#   place_modules MODULES_DIR DIR DRIVER...
#       DIR/modules/NAME.ko for each DRIVER that is a module in the kernel's
#       MODULES_DIR (lib/modules/RELEASE of its package) and each module it
#       needs, decompressed, and DIR/modules/load-order: their names, a line each,
#       every one after those it needs; the built-in ones are left out
#   extract_vmlinux BZIMAGE FILE
#       the ELF kernel inside BZIMAGE, uncompressed, to FILE
#
# Uses say and fail of the script that sources it.
# shellcheck shell=bash

fetch_kernel() {
  local work=$1
  shift
  local fetch=$work/fetch
  rm -rf "$fetch"
  mkdir -p "$fetch"
  # apt's download user must be able to write here when we are root.
  chmod 777 "$fetch"
  local download=(apt-get download -q -o APT::Sandbox::User=root)
  if ! (cd "$fetch" && "${download[@]}" linux-image-amd64 >/dev/null 2>&1); then
    # Lists that are missing or out of date name no file the mirror still has.
    if [ "$(id -u)" -eq 0 ]; then apt-get update -qq >/dev/null 2>&1 || true; fi
    (cd "$fetch" && "${download[@]}" linux-image-amd64 >/dev/null 2>&1) ||
      fail "cannot fetch the Debian kernel package: 'apt-get download linux-image-amd64' failed"
  fi
  local depends package version
  depends=$(dpkg-deb -f "$fetch"/linux-image-amd64_*.deb Depends)
  package=$(sed -E 's/^(linux-image-[^ ,]+).*/\1/' <<<"$depends")
  version=$(sed -nE 's/^[^(]*\(= ([^)]+)\).*/\1/p' <<<"$depends")
  [[ $package == linux-image-* ]] || fail "linux-image-amd64 names no kernel package ('$depends')"
  kernel_dir=$work/kernel/${package}_${version:-any}
  if [ -f "$kernel_dir/modules/load-order" ]; then
    say "kernel $package $version (cached)"
    rm -rf "$fetch"
    return
  fi

  say "fetching $package $version"
  (cd "$fetch" && "${download[@]}" "$package" >/dev/null 2>&1) ||
    fail "cannot fetch the Debian kernel package: 'apt-get download $package' failed"
  local deb=("$fetch/${package}"_*.deb) unpacked=$fetch/unpacked release=${package#linux-image-}
  dpkg-deb -x "${deb[0]}" "$unpacked" || fail "cannot unpack ${deb[0]}"
  [ -f "$unpacked/boot/vmlinuz-$release" ] || fail "$package has no /boot/vmlinuz-$release"
  # The package puts its modules under /lib or /usr/lib.
  local builtin_list
  builtin_list=$(find "$unpacked" -path "*/lib/modules/$release/modules.builtin" -print -quit)
  [ -n "$builtin_list" ] || fail "$package has no lib/modules/$release/modules.builtin"

  local next=$work/kernel-next
  rm -rf "$next"
  mkdir -p "$next"
  extract_vmlinux "$unpacked/boot/vmlinuz-$release" "$next/vmlinux"
  place_modules "$(dirname "$builtin_list")" "$next" "$@"
  # Kernels that linux-image-amd64 no longer names are not needed again.
  rm -rf "$work/kernel"
  mkdir -p "$work/kernel"
  mv "$next" "$kernel_dir"
  rm -rf "$fetch"
}

# Sets the variable VAR to the name of the module in the file PATH: the
# kernel takes - and _ in it as the same, and writes _ in what a module needs.
module_name() {
  local file=${2##*/}
  file=${file%%.ko*}
  printf -v "$1" '%s' "${file//-/_}"
}

place_modules() {
  local modules_dir=$1 dir=$2
  shift 2
  kernel_release=${modules_dir##*/}
  declare -gA builtin_modules=() shipped_modules=() placed_modules=()
  local path name
  # modules.builtin names the file each built-in module would have had.
  while read -r path; do
    module_name name "$path"
    builtin_modules[$name]=1
  done <"$modules_dir/modules.builtin"
  while read -r path; do
    module_name name "$path"
    shipped_modules[$name]=$path
  done < <(find "$modules_dir" -type f -name '*.ko*')
  mkdir -p "$dir/modules"
  : >"$dir/modules/load-order"
  local driver
  for driver; do
    place_module "$dir" "$driver"
  done
}

# Places module NAME after the modules it needs, unless it is built in or
# placed already.
place_module() {
  local dir=$1 name
  module_name name "$2"
  [ -z "${builtin_modules[$name]:-}${placed_modules[$name]:-}" ] || return 0
  local shipped=${shipped_modules[$name]:-}
  [ -n "$shipped" ] ||
    fail "the kernel $kernel_release has no driver $2: it is neither built in nor a module"
  placed_modules[$name]=1
  local file=$dir/modules/$name.ko
  decompressor "$shipped"
  "${decompress[@]}" <"$shipped" >"$file" || fail "cannot decompress $shipped"
  # Its .modinfo section holds NUL-separated key=value strings; "depends"
  # lists, comma-separated, the modules it needs.
  objcopy -O binary --only-section=.modinfo "$file" "$file.modinfo" ||
    fail "$shipped is not a kernel module"
  local needed
  for needed in $(tr '\0' '\n' <"$file.modinfo" | sed -n 's/^depends=//p' | tr ',' ' '); do
    place_module "$dir" "$needed"
  done
  rm "$file.modinfo"
  echo "$name" >>"$dir/modules/load-order"
}

# Sets decompress to the command that decompresses FILE's stream, from its
# first bytes.
decompressor() {
  local magic
  magic=$(od -An -tx1 -N 6 "$1" | tr -d ' \n')
  case $magic in
    fd377a585a00) decompress=(xz -dc) ;;
    28b52ffd*) decompress=(zstd -dcq) ;;
    1f8b*) decompress=(gzip -dc) ;;
    7f454c46*) decompress=(cat) ;;
    *) fail "$1 is compressed in a way not known here (it begins ${magic})" ;;
  esac
  command -v "${decompress[0]}" >/dev/null ||
    fail "${decompress[0]} is missing; scripts/install-deps installs it"
}

# The unsigned little-endian number of SIZE bytes at OFFSET in FILE.
number_at() {
  od -An -tu"$3" --endian=little -j "$(($2))" -N "$3" "$1" | tr -d ' '
}

# Booted directly (PVH), the ELF kernel skips the ~10 s its bzImage takes to
# decompress it under emulation. The bzImage's setup header says where the
# compressed kernel is, after the setup sectors, and how long it is: its last
# 4 bytes are the uncompressed size.
extract_vmlinux() {
  local image=$1 setup_sectors payload length size
  [ "$(od -An -c -j $((0x202)) -N 4 "$image" | tr -d ' ')" = HdrS ] ||
    fail "$image is not a bzImage"
  setup_sectors=$(number_at "$image" 0x1f1 1)
  # A header of 0 setup sectors means 4.
  [ "$setup_sectors" -ne 0 ] || setup_sectors=4
  payload=$(((setup_sectors + 1) * 512 + $(number_at "$image" 0x248 4)))
  length=$(number_at "$image" 0x24c 4)
  size=$(number_at "$image" $((payload + length - 4)) 4)
  local stream=$2.compressed
  dd if="$image" of="$stream" iflag=skip_bytes,count_bytes skip="$payload" count=$((length - 4)) \
    bs=1M status=none
  decompressor "$stream"
  "${decompress[@]}" <"$stream" >"$2" || fail "cannot decompress the kernel in $image"
  rm "$stream"
  if [ "$(od -An -c -N 4 "$2" | tr -d ' ')" != '177ELF' ] ||
    [ "$(stat -c %s "$2")" -ne "$size" ]; then
    fail "could not extract an ELF kernel of $size bytes from $image"
  fi
}
