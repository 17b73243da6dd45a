#!/bin/sh
# Runs in a fresh root of the Debian release the package was built for, where
# it has just been installed, as a user who is not root, with nothing but the
# package's dependencies:
#   sh installed_check.sh VERSION EXPECTED_DIR [WINDOW_SECONDS]
# EXPECTED_DIR holds what the same commands printed and wrote on the machine
# that built the package; the installed programs must give the same bytes.
# The window must run for WINDOW_SECONDS (1; more where the root's programs
# run under an emulator, which starts them several times slower).
set -eu
version=$1
expected=$2
window_seconds=${3:-1}
failures=0
check() {
  name=$1
  shift
  if "$@"; then
    echo "installed-check: PASS $name"
  else
    echo "installed-check: FAIL $name" >&2
    failures=$((failures + 1))
  fi
}
work=$(mktemp -d)
cd "$work"

check "rotalux-cli --version" [ "$(rotalux-cli --version)" = "rotalux-cli $version" ]
check "rotalux --version" [ "$(rotalux --version)" = "rotalux $version" ]
check "rotalux-virtual-fan --version" \
  [ "$(rotalux-virtual-fan --version)" = "rotalux-virtual-fan $version" ]

# Chinese mode needs glibc's CP936 converter; the glyphs are built in.
rotalux-cli render --mode cn "中文ABC" >render.txt
check "rotalux-cli render" cmp render.txt "$expected/render.txt"

rotalux-cli new -o hello.led --mode en "HELLO@2,3,1" "FAN"
check "rotalux-cli new" cmp hello.led "$expected/hello.led"
rotalux-cli image hello.led >image.txt
check "rotalux-cli image" cmp image.txt "$expected/image.txt"
rotalux-cli preview hello.led -o hello.gif
check "rotalux-cli preview" cmp hello.gif "$expected/hello.gif"

# The window, offscreen, with the file: it must still be running after
# WINDOW_SECONDS (timeout's 124) and Qt must not have failed to load anything.
status=0
QT_QPA_PLATFORM=offscreen timeout "$window_seconds" rotalux hello.led 2>window.log || status=$?
check "the window runs for $window_seconds s (status $status)" [ "$status" -eq 124 ]
check "the window loads every library and plugin" \
  sh -c '! grep -Ei "cannot|could not|failed|error" window.log'
[ ! -s window.log ] || sed 's/^/  window: /' window.log

# Where the desktop looks for the entry, the icon, the type and the manual.
check "menu entry" [ -f /usr/share/applications/org.rotalux.Rotalux.desktop ]
for size in 16 22 24 32 48 64 128 256; do
  check "icon ${size}x$size" [ -f "/usr/share/icons/hicolor/${size}x$size/apps/org.rotalux.Rotalux.png" ]
done
check "scalable icon" [ -f /usr/share/icons/hicolor/scalable/apps/org.rotalux.Rotalux.svg ]
check "*.led is a Rotalux message file" \
  grep -qx 'application/x-rotalux-message:\*\.led' /usr/share/mime/globs
check "the menu opens .led files with Rotalux" \
  grep -qx 'application/x-rotalux-message=org.rotalux.Rotalux.desktop;' \
  /usr/share/applications/mimeinfo.cache
for page in rotalux rotalux-cli rotalux-virtual-fan; do
  check "man $page" sh -c "man -w $page >/dev/null && man $page 2>&1 | grep -q ."
done
check "udev rule" [ -f /usr/lib/udev/rules.d/70-rotalux-fan.rules ]

cd /
rm -rf "$work"
[ "$failures" -eq 0 ] || {
  echo "installed-check: $failures check(s) failed" >&2
  exit 1
}
echo "installed-check: every check passed"
