#!/bin/busybox sh
# /init of the VM that scripts/vm-device-test boots: brings up the HID
# modules and udevd, runs each check against rotalux-virtual-fan, prints one
# "CHECK PASS|FAIL name" line per check and then the verdict, and powers off.

export PATH=/opt/rotalux:/bin:/sbin:/usr/bin
export HOME=/tmp QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/runtime
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mount -t tmpfs tmpfs /tmp
mount -t tmpfs tmpfs /run
mkdir -m 700 /tmp/runtime
# A user without rights, for the check that sends as one.
printf 'root:x:0:0::/tmp:/bin/sh\nnobody:x:65534:65534::/tmp:/bin/sh\n' >/etc/passwd
printf 'root:x:0:\nnogroup:x:65534:\n' >/etc/group

# Nothing can be checked without these; say so at once.
setup_failed() {
  echo "VM-DEVICE-TEST: FAIL ($1)"
  poweroff -f
}
for module in hid uhid hid-generic; do
  insmod "/modules/$module.ko" || setup_failed "insmod $module"
done
# The udev monitor of the programs hears of a device only once udevd has.
/lib/systemd/systemd-udevd --daemon --resolve-names=never || setup_failed "udevd did not start"
# reports, sha256 and wrong_echo_at of /data/eight.led, found on the build machine.
. /data/expected

checks=0
failures=0
fan_pid=

# Runs one check: PASS with its last line, or FAIL with all it printed.
check() {
  name=$1
  shift
  checks=$((checks + 1))
  if "$@" >/tmp/check.out 2>&1; then
    echo "CHECK PASS $name: $(tail -n 1 /tmp/check.out)"
  else
    echo "CHECK FAIL $name"
    sed 's/^/  | /' /tmp/check.out
    failures=$((failures + 1))
  fi
  stop_fan
}

# Plugs the virtual fan in with the given options and waits until udev has
# announced its hidraw node.
start_fan() {
  rotalux-virtual-fan "$@" >/tmp/fan.out 2>/tmp/fan.err &
  fan_pid=$!
  for _ in $(seq 300); do
    fan_node >/dev/null && break
    kill -0 "$fan_pid" 2>/dev/null || break
    sleep 0.1
  done
  udevadm settle
  fan_node >/dev/null || { echo "the virtual fan never appeared"; cat /tmp/fan.err; return 1; }
}

# The fan's hidraw node, as the kernel made it.
fan_node() {
  for node in /sys/bus/hid/devices/0003:0C45:7701.*/hidraw/hidraw*; do
    [ -e "$node" ] && echo "/dev/${node##*/}" && return 0
  done
  return 1
}

# Unplugs the fan; what it received is then in /tmp/fan.out.
stop_fan() {
  [ -n "$fan_pid" ] || return 0
  kill -TERM "$fan_pid"
  wait "$fan_pid"
  fan_pid=
  udevadm settle
}

list_shows_the_fan() {
  start_fan || return 1
  node=$(fan_node)
  listed=$(rotalux-cli list)
  echo "rotalux-cli list: $listed"
  [ "$listed" = "$node" ] || { echo "expected $node"; return 1; }
}

# The fan's udev rule applies to the virtual fan too, which has no USB
# device above it.
rule_tags_the_fan() {
  start_fan || return 1
  tags=$(udevadm info --query=property "$(fan_node)" | grep '^TAGS=')
  echo "$(fan_node): $tags"
  case $tags in *:uaccess:*) ;; *) return 1 ;; esac
}

send_delivers_the_image() {
  start_fan || return 1
  timeout 60 rotalux-cli send /data/eight.led >/tmp/send.out 2>/tmp/send.err
  status=$?
  stop_fan
  cat /tmp/send.out /tmp/send.err /tmp/fan.out
  [ "$status" -eq 0 ] || { echo "exit status $status"; return 1; }
  grep -qx "USB download data successfully." /tmp/send.out || return 1
  grep -qx "reports: $reports" /tmp/fan.out || { echo "expected $reports reports"; return 1; }
  grep -qx "sha256: $sha256" /tmp/fan.out || { echo "expected sha256: $sha256"; return 1; }
  elapsed=$(sed -n 's/^elapsed: \(.*\) s$/\1/p' /tmp/send.out)
  # One report per 5 ms tick is the floor.
  awk -v elapsed="$elapsed" -v reports="$reports" 'BEGIN {
    floor = reports * 0.005
    printf "%d reports in %.3f s, %.2f x the %.2f s floor\n", reports, elapsed, elapsed / floor, floor
    exit !(elapsed <= 1.1 * floor) }'
}

# A download to a misbehaving fan: exit status 1, never a success, and one
# line that names the failure.
send_fails() {
  expected=$1
  shift
  start_fan "$@" || return 1
  timeout 60 rotalux-cli send --timeout 3 /data/eight.led >/tmp/send.out 2>/tmp/send.err
  status=$?
  stop_fan
  cat /tmp/send.out /tmp/send.err
  [ "$status" -eq 1 ] || { echo "exit status $status, not 1"; return 1; }
  [ ! -s /tmp/send.out ] || { echo "printed on stdout"; return 1; }
  [ "$(wc -l </tmp/send.err)" -eq 1 ] || { echo "not one line on stderr"; return 1; }
  grep -qF "$expected" /tmp/send.err || { echo "expected: $expected"; return 1; }
}

# A user who is not at a seat gets nothing from the rule's uaccess tag and
# may not open the fan: send names the node, the cause and the fix.
send_without_rights() {
  start_fan || return 1
  node=$(fan_node)
  su -s /bin/sh nobody -c "unset XDG_RUNTIME_DIR; exec rotalux-cli send /data/eight.led" \
    >/tmp/send.out 2>/tmp/send.err
  status=$?
  cat /tmp/send.err
  [ "$status" -eq 1 ] || { echo "exit status $status, not 1"; return 1; }
  grep -qxF "rotalux-cli: the fan at $node cannot be opened: Permission denied" /tmp/send.err ||
    { echo "expected the node and the cause"; return 1; }
  grep -qxF "  sudo udevadm trigger --subsystem-match=hidraw" /tmp/send.err ||
    { echo "expected the fix"; return 1; }
  tail -n 1 /tmp/send.err
}

unanswered="rotalux-cli: USB download failed: the fan did not answer."
check list list_shows_the_fan
check udev-rule rule_tags_the_fan
check send send_delivers_the_image
check silent-fan send_fails "$unanswered" --silent-after 30
check wrong-first-answer send_fails "$unanswered" --wrong-echo-at 1
check wrong-echo send_fails "$unanswered" --wrong-echo-at "$wrong_echo_at"
check unplugged-fan send_fails "rotalux-cli: download failed: the fan was unplugged" --unplug-at 30
check no-rights send_without_rights
# One test of the program; its last line is what it measured.
real_fan_test() {
  vm_real_fan_test --gtest_filter="$1" --gtest_brief=1 >/tmp/test.out 2>&1
  status=$?
  grep -v '^measured: ' /tmp/test.out
  grep '^measured: ' /tmp/test.out
  return $status
}

for test in RealFanTest.FanUnpluggedMidDownloadStopsItAndASendAfterItComesBackSucceeds \
  RealFanTest.PlugCyclesLeaveNoFileOrThreadBehind \
  RealFanWindowTest.ShowsConnectedWithinASecondOfTheFansCreation; do
  check "$test" real_fan_test "$test"
done

if [ "$failures" -eq 0 ] && [ "$checks" -eq 11 ]; then
  echo "VM-DEVICE-TEST: PASS"
else
  echo "VM-DEVICE-TEST: FAIL ($failures of $checks checks failed)"
fi
poweroff -f
