#!/bin/busybox sh
# /init of the VM that scripts/vm-device-test boots: brings up the HID
# drivers and udevd, runs each check against rotalux-virtual-fan, prints one
# "CHECK PASS|FAIL name" line per check and then the verdict, and powers off.

export PATH=/opt/rotalux:/bin:/sbin:/usr/bin
export HOME=/tmp QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/runtime LANG=C.UTF-8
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
# The drivers that this kernel has as modules, each after those it needs;
# the built-in ones are not listed.
while read -r module; do
  insmod "/modules/$module.ko" || setup_failed "insmod $module"
done </modules/load-order
# The udev monitor of the programs hears of a device only once udevd has.
/lib/systemd/systemd-udevd --daemon --resolve-names=never || setup_failed "udevd did not start"
# The service listens on loopback, which starts down.
ip link set lo up || setup_failed "loopback did not come up"
# reports, sha256, wrong_echo_at, unplug_at and sha256_to_unplug of
# /data/eight.led, found on the build machine.
. /data/expected

checks=0
failures=0

# Two fans side by side, as on a hub: the ports the checks plug fans in at.
port_a=1-1.2
port_b=1-1.3

# Seconds since boot, to the hundredth.
uptime_s() {
  cut -d' ' -f1 /proc/uptime
}

# Runs one check: PASS with its last line, or FAIL with all it printed, and
# the seconds it took; then ends the service and unplugs the fans it left
# running.
check() {
  name=$1
  shift
  checks=$((checks + 1))
  started=$(uptime_s)
  "$@" >/tmp/check.out 2>&1
  result=$?
  took=$(awk -v from="$started" -v to="$(uptime_s)" 'BEGIN { printf "%.1f s", to - from }')
  if [ "$result" -eq 0 ]; then
    echo "CHECK PASS $name ($took): $(tail -n 1 /tmp/check.out)"
  else
    echo "CHECK FAIL $name ($took)"
    sed 's/^/  | /' /tmp/check.out
    failures=$((failures + 1))
  fi
  stop_service
  stop_fans
}

# Plugs a virtual fan in at PORT, with the serial number SN-PORT and the
# options given, and waits until udev has announced its hidraw node. Once
# stopped, it has printed what it received to /tmp/fan-PORT.out.
start_fan() {
  fan_port=$1
  shift
  rotalux-virtual-fan --phys "$fan_port" --serial "SN-$fan_port" "$@" \
    >"/tmp/fan-$fan_port.out" 2>"/tmp/fan-$fan_port.err" &
  fan_pid=$!
  echo "$fan_pid" >"/tmp/fan-$fan_port.pid"
  for _ in $(seq 300); do
    fan_node "$fan_port" >/dev/null && break
    kill -0 "$fan_pid" 2>/dev/null || break
    sleep 0.1
  done
  udevadm settle
  fan_node "$fan_port" >/dev/null || {
    echo "the virtual fan at $fan_port never appeared"
    cat "/tmp/fan-$fan_port.err"
    return 1
  }
}

# Plugs fans in at port_a, with the options given, and at port_b.
start_two_fans() {
  start_fan "$port_a" "$@" && start_fan "$port_b"
}

# The hidraw node the kernel made for the fan at PORT.
fan_node() {
  for hid_device in /sys/bus/hid/devices/0003:0C45:7701.*; do
    grep -qxF "HID_PHYS=$1" "$hid_device/uevent" 2>/dev/null || continue
    for hidraw in "$hid_device"/hidraw/hidraw*; do
      [ -e "$hidraw" ] && echo "/dev/${hidraw##*/}" && return 0
    done
  done
  return 1
}

# Unplugs the fan at PORT; what it received is then in /tmp/fan-PORT.out.
stop_fan() {
  [ -f "/tmp/fan-$1.pid" ] || return 0
  fan_pid=$(cat "/tmp/fan-$1.pid")
  rm "/tmp/fan-$1.pid"
  kill -TERM "$fan_pid"
  wait "$fan_pid"
  udevadm settle
}

# Unplugs every fan still plugged in.
stop_fans() {
  for pid_file in /tmp/fan-*.pid; do
    [ -e "$pid_file" ] || continue
    pid_file=${pid_file#/tmp/fan-}
    stop_fan "${pid_file%.pid}"
  done
}

# Whether the stopped fan at PORT received COUNT reports and, when SHA256 is
# given, payload bytes with that digest.
received() {
  fan_out=/tmp/fan-$1.out
  echo "$1 received $(sed -n 's/^reports: //p' "$fan_out") reports," \
    "sha256 $(sed -n 's/^sha256: //p' "$fan_out")"
  grep -qx "reports: $2" "$fan_out" || { echo "expected $2 reports"; return 1; }
  [ -z "${3:-}" ] || grep -qx "sha256: $3" "$fan_out" || { echo "expected sha256 $3"; return 1; }
}

# Runs rotalux-cli send with the arguments given, its output in
# /tmp/send.out and /tmp/send.err and its exit status in $status, then
# unplugs every fan so that each has printed what it received.
send_then_stop() {
  echo "rotalux-cli send $*"
  timeout 60 rotalux-cli send "$@" >/tmp/send.out 2>/tmp/send.err
  status=$?
  stop_fans
  cat /tmp/send.out /tmp/send.err
}

# Runs rotalux-cli with the arguments given as user nobody, who is not at a
# seat and so gets nothing from the rule's uaccess tag; its output in
# /tmp/nobody.out and /tmp/nobody.err and its exit status in $status.
as_nobody() {
  echo "rotalux-cli $* (as nobody)"
  su -s /bin/sh nobody -c "unset XDG_RUNTIME_DIR; exec rotalux-cli $*" \
    >/tmp/nobody.out 2>/tmp/nobody.err
  status=$?
  cat /tmp/nobody.out /tmp/nobody.err
}

exited() {
  [ "$status" -eq "$1" ] || { echo "exit status $status, not $1"; return 1; }
}

# Whether FILE has COUNT lines.
has_lines() {
  lines=$(wc -l <"$1")
  [ "$lines" -eq "$2" ] || { echo "$lines lines in $1, not $2"; return 1; }
}

# Whether a line of FILE begins with TEXT, taken as it is.
has_line_starting() {
  text=$2 awk 'index($0, ENVIRON["text"]) == 1 { found = 1 } END { exit !found }' "$1" ||
    { echo "expected a line in $1 that begins: $2"; return 1; }
}

# Whether COUNT lines of FILE name the fan's udev rule and the two commands
# that apply it.
names_the_fix() {
  for part in /etc/udev/rules.d/70-rotalux-fan.rules "sudo udevadm control --reload" \
    "sudo udevadm trigger --subsystem-match=hidraw"; do
    [ "$(grep -cF "$part" "$1")" -eq "$2" ] || { echo "expected on $2 lines: $part"; return 1; }
  done
}

# The lines of FILE on one line.
joined() {
  sed ':a; N; $!ba; s/\n/ | /g' "$1"
}

# Each fan on a line of its own with its node, port, serial number and
# "ready".
list_shows_both_fans() {
  start_two_fans || return 1
  rotalux-cli list >/tmp/list.out
  status=$?
  cat /tmp/list.out
  exited 0 && has_lines /tmp/list.out 2 || return 1
  for port in "$port_a" "$port_b"; do
    grep -qxF "$(fan_node "$port")  port $port  serial SN-$port  ready" /tmp/list.out ||
      { echo "expected the line of the fan at $port"; return 1; }
  done
  joined /tmp/list.out
}

# The list as JSON, read with the VM's JSON reader: an array of two objects,
# each with a fan's node, port, serial number and "ready": true, and no more.
list_json_shows_both_fans() {
  start_two_fans || return 1
  rotalux-cli list --json >/tmp/list.json
  status=$?
  cat /tmp/list.json
  exited 0 || return 1
  awk -f /opt/rotalux/json-paths.awk /tmp/list.json >/tmp/list.paths || return 1
  : >/tmp/list.expected
  for port in "$port_a" "$port_b"; do
    node=$(fan_node "$port")
    at=$(sed -n "s|^\(\[[0-9]*\]\)\.node=\"$node\"\$|\1|p" /tmp/list.paths)
    printf '%s.node="%s"\n%s.port="%s"\n%s.serial="SN-%s"\n%s.ready=true\n' \
      "$at" "$node" "$at" "$port" "$at" "$port" "$at" >>/tmp/list.expected
  done
  sort /tmp/list.expected >/tmp/list.wanted
  sort /tmp/list.paths | diff /tmp/list.wanted - || return 1
  echo "read as JSON: $(joined /tmp/list.wanted)"
}

# The fan's udev rule applies to the virtual fan too, which has no USB
# device above it.
rule_tags_the_fan() {
  start_fan "$port_a" || return 1
  tags=$(udevadm info --query=property "$(fan_node "$port_a")" | grep '^TAGS=')
  echo "$(fan_node "$port_a"): $tags"
  case $tags in *:uaccess:*) ;; *) return 1 ;; esac
}

# A download to one fan: its result line, as --all prints one for each fan,
# and the fan received the whole image at about one report a tick.
send_delivers_the_image() {
  start_fan "$port_a" || return 1
  send_then_stop /data/eight.led
  exited 0 || return 1
  exited 0 && has_lines /tmp/send.out 1 && has_line_starting /tmp/send.out "$(took_all "$port_a")" ||
    return 1
  received "$port_a" "$reports" "$sha256" || return 1
  elapsed=$(sed -n 's/.*, elapsed: \([0-9.]*\) s)$/\1/p' /tmp/send.out)
  # One report per 5 ms tick is the floor.
  awk -v elapsed="$elapsed" -v reports="$reports" 'BEGIN {
    floor = reports * 0.005
    printf "%d reports in %.3f s, %.2f x the %.2f s floor\n", reports, elapsed, elapsed / floor, floor
    exit !(elapsed <= 1.1 * floor) }'
}

# A download to a misbehaving fan: exit status 1, never a success, and the
# fan's result line, which names the failure.
send_fails() {
  expected="$port_a: USB download failed: $1"
  shift
  start_fan "$port_a" "$@" || return 1
  send_then_stop --timeout 3 /data/eight.led
  exited 1 || return 1
  [ ! -s /tmp/send.err ] || { echo "printed on stderr"; return 1; }
  has_lines /tmp/send.out 1 || return 1
  has_line_starting /tmp/send.out "$expected"
}

# What send prints for a fan that took the whole image.
took_all() {
  echo "$1: USB download data successfully. (reports: $reports of $reports, elapsed: "
}

# A download to both fans at once: a result line for each, and each fan
# received the whole image.
send_all_reaches_both() {
  start_two_fans || return 1
  send_then_stop /data/eight.led --all
  exited 0 && has_lines /tmp/send.out 2 || return 1
  for port in "$port_a" "$port_b"; do
    has_line_starting /tmp/send.out "$(took_all "$port")" &&
      received "$port" "$reports" "$sha256" || return 1
  done
  joined /tmp/send.out
}

# send --fan reaches the fan named, by its port or by its node, and no
# other: the fan at PORT received the whole image, the other nothing.
send_reaches_one() {
  how=$1 port=$2
  other=$port_a
  [ "$port" != "$port_a" ] || other=$port_b
  start_two_fans || return 1
  case $how in
    port) fan=$port ;;
    node) fan=$(fan_node "$port") ;;
  esac
  send_then_stop /data/eight.led --fan "$fan"
  exited 0 && has_lines /tmp/send.out 1 && has_line_starting /tmp/send.out "$(took_all "$port")" &&
    received "$port" "$reports" "$sha256" && received "$other" 0 || return 1
  joined /tmp/send.out
}

# One fan unplugged mid-download to both, at a report it must answer: exit
# status 1, its line says so, and the other fan still received the whole
# image.
send_all_one_unplugged() {
  start_two_fans --unplug-at "$unplug_at" || return 1
  send_then_stop /data/eight.led --all --timeout 3
  exited 1 && has_lines /tmp/send.out 2 || return 1
  has_line_starting /tmp/send.out \
    "$port_a: USB download failed: the fan was unplugged (reports: " &&
    has_line_starting /tmp/send.out "$(took_all "$port_b")" &&
    received "$port_a" "$unplug_at" "$sha256_to_unplug" &&
    received "$port_b" "$reports" "$sha256" || return 1
  joined /tmp/send.out
}

# The lines of /proc/locks that hold a flock on NODE.
flocks_on() {
  inode=$(stat -c %i "$1")
  awk -v inode="$inode" '$2 == "FLOCK" { split($6, id, ":"); if (id[3] == inode) print }' /proc/locks
}

# Starts `rotalux-cli send` of the eight-line file in the background (its pid
# in $first, its output in /tmp/first.*) and waits until it holds the lock of
# the fan at node $1.
start_send_holding() {
  timeout 60 rotalux-cli send --timeout 30 /data/eight.led >/tmp/first.out 2>/tmp/first.err &
  first=$!
  for _ in $(seq 300); do
    [ -n "$(flocks_on "$1")" ] && break
    kill -0 "$first" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$(flocks_on "$1")" ] || { echo "the send never locked $1"; return 1; }
  echo "the send holds $1: $(flocks_on "$1")"
}

# Two programs on one fan: while one send downloads to it, a second send to
# the same fan ends at once, in use, with exit status 1; the first still
# delivers the whole image. The fan is stopped (SIGSTOP) while the second
# runs, so the first cannot end before it, however slowly the VM goes: the
# first send waits for the fan's answer meanwhile.
second_send_finds_the_fan_in_use() {
  start_fan "$port_a" || return 1
  node=$(fan_node "$port_a")
  fan_pid=$(cat "/tmp/fan-$port_a.pid")
  start_send_holding "$node" || return 1
  kill -STOP "$fan_pid"
  echo "rotalux-cli send /data/eight.led (the second)"
  timeout 60 rotalux-cli send /data/eight.led >/tmp/send.out 2>/tmp/send.err
  status=$?
  kill -CONT "$fan_pid"
  cat /tmp/send.out /tmp/send.err
  exited 1 && has_lines /tmp/send.out 1 || return 1
  has_line_starting /tmp/send.out \
    "$port_a: USB download failed: the fan is in use by another program. Please wait until it has finished and send the data again. (reports: 0 of $reports, " ||
    return 1
  wait "$first"
  status=$?
  stop_fans
  cat /tmp/first.out /tmp/first.err
  exited 0 && has_lines /tmp/first.out 1 && has_line_starting /tmp/first.out "$(took_all "$port_a")" &&
    received "$port_a" "$reports" "$sha256" || return 1
  echo "second: $(joined /tmp/send.out) first: $(joined /tmp/first.out)"
}

# A user who may not open the fans: list names each one with the cause and
# the fix and exits 1; send's result line names the first one's.
fans_without_rights() {
  start_two_fans || return 1
  for port in "$port_a" "$port_b"; do
    rights=$(stat -c '%a %U' "$(fan_node "$port")")
    [ "$rights" = "600 root" ] || { echo "$(fan_node "$port") is $rights, not 600 root"; return 1; }
  done
  as_nobody list
  exited 1 && has_lines /tmp/nobody.out 2 && names_the_fix /tmp/nobody.out 2 || return 1
  for port in "$port_a" "$port_b"; do
    has_line_starting /tmp/nobody.out \
      "$(fan_node "$port")  port $port  serial SN-$port  cannot be opened: Permission denied — " ||
      return 1
  done
  as_nobody send /data/eight.led
  exited 1 && has_lines /tmp/nobody.out 1 && names_the_fix /tmp/nobody.out 1 || return 1
  [ ! -s /tmp/nobody.err ] || { echo "printed on stderr"; return 1; }
  nodes="$(fan_node "$port_a")|$(fan_node "$port_b")"
  grep -qE "^($port_a|$port_b): USB download failed: the fan at ($nodes) cannot be opened: Permission denied — " \
    /tmp/nobody.out || { echo "expected a fan's port, node and the cause"; return 1; }
  cat /tmp/nobody.out
}

# Starts rotaluxd on a free port of loopback with a state folder and an
# empty config file of its own, on the fans plugged in, and waits until it
# says where it listens: then $api is its address, and $token a token of
# scope content made in its state folder, which is never shown.
start_service() {
  rm -rf /tmp/service-state
  : >/tmp/rotaluxd.conf
  token=$(rotaluxd token create --name vm --scope content --state-dir /tmp/service-state \
    --config /tmp/rotaluxd.conf 2>/tmp/token.err) || {
    echo "rotaluxd token create failed: $(cat /tmp/token.err)"
    return 1
  }
  rotaluxd --listen 127.0.0.1:0 --state-dir /tmp/service-state --config /tmp/rotaluxd.conf \
    >/tmp/service.out 2>/tmp/service.err &
  service_pid=$!
  echo "$service_pid" >/tmp/service.pid
  api=
  for _ in $(seq 300); do
    api=$(sed -n 's|^rotaluxd: listening on \(http://127\.0\.0\.1:[0-9][0-9]*\).*|\1|p' \
      /tmp/service.err | head -n 1)
    [ -n "$api" ] && break
    kill -0 "$service_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$api" ] || {
    echo "rotaluxd never said where it listens"
    cat /tmp/service.out /tmp/service.err
    return 1
  }
  echo "rotaluxd listens on $api"
}

# Ends the service with SIGTERM, or with SIGKILL when it has not ended
# 20 s later; its exit status is then in $status.
stop_service() {
  status=0
  [ -f /tmp/service.pid ] || return 0
  service_pid=$(cat /tmp/service.pid)
  rm /tmp/service.pid
  kill -TERM "$service_pid"
  (sleep 20 && kill -KILL "$service_pid" 2>/dev/null) &
  watchdog=$!
  wait "$service_pid"
  status=$?
  kill "$watchdog" 2>/dev/null
}

# Asks the service with the token: ask NAME METHOD PATH [CURL-OPTION]...;
# the body of its answer is then in /tmp/NAME.json and the answer's status
# in /tmp/NAME.status.
ask() {
  answer=$1 method=$2 path=$3
  shift 3
  echo "$method $path"
  curl --silent --show-error --max-time 60 -H 'Expect:' -H "Authorization: Bearer $token" \
    -X "$method" "$@" \
    -o "/tmp/$answer.json" -w '%{http_code}\n' "$api$path" >"/tmp/$answer.status"
}

# Sends /data/eight.led to the fan with the id given: ask NAME ID.
put_table() {
  ask "$1" PUT "/api/v1/fans/$2/table" -H 'Content-Type: application/vnd.rotalux.led' \
    --data-binary @/data/eight.led
}

# Whether the answer NAME had STATUS; prints its body.
answered() {
  echo "$(cat "/tmp/$1.status") $(cat "/tmp/$1.json" 2>/dev/null)"
  grep -qx "$2" "/tmp/$1.status" || { echo "expected status $2"; return 1; }
}

# The value at PATH (as json-paths.awk writes it) in the JSON text of FILE.
json_value() {
  awk -f /opt/rotalux/json-paths.awk "$1" |
    path=$2 awk 'index($0, ENVIRON["path"] "=") == 1 { print substr($0, length(ENVIRON["path"]) + 2) }'
}

# Whether the JSON text of FILE holds VALUE at PATH, each PATH VALUE pair
# given in turn.
json_holds() {
  json_file=$1
  shift
  while [ "$#" -ge 2 ]; do
    value=$(json_value "$json_file" "$1")
    [ "$value" = "$2" ] || { echo "$1 is '$value' in $json_file, not '$2'"; return 1; }
    shift 2
  done
}

# Waits until the service lists the fan at PORT; its id is then in $fan_id.
service_lists() {
  for _ in $(seq 100); do
    ask fans GET /api/v1/fans >/dev/null || return 1
    awk -f /opt/rotalux/json-paths.awk /tmp/fans.json >/tmp/fans.paths || return 1
    at=$(sed -n "s|^\(\.fans\[[0-9]*\]\)\.port=\"$1\"\$|\1|p" /tmp/fans.paths)
    [ -n "$at" ] && break
    sleep 0.1
  done
  [ -n "$at" ] || { echo "the service never listed the fan at $1: $(cat /tmp/fans.json)"; return 1; }
  fan_id=$(json_value /tmp/fans.json "$at.id" | tr -d '"')
}

# The events the service sent while it ran in the background, each as
# "NAME DATA" in /tmp/events.txt; the stream is read for at most a minute.
read_events() {
  rm -f /tmp/events.head /tmp/events.raw
  curl --silent --no-buffer --max-time 60 -H "Authorization: Bearer $token" \
    -D /tmp/events.head -o /tmp/events.raw "$api/api/v1/events" &
  events_pid=$!
  # Once the answer's head has come, the service has taken the subscriber.
  for _ in $(seq 300); do
    grep -q '^HTTP/1.1 200' /tmp/events.head 2>/dev/null && return 0
    kill -0 "$events_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "the events never began: $(cat /tmp/events.head 2>/dev/null)"
  return 1
}

# Waits until an event of each NAME given has come, then stops reading the
# events.
stop_events_after() {
  for _ in $(seq 300); do
    missing=
    for event in "$@"; do
      grep -qx "event: $event" /tmp/events.raw 2>/dev/null || missing="$missing $event"
    done
    [ -z "$missing" ] && break
    kill -0 "$events_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -TERM "$events_pid" 2>/dev/null
  wait "$events_pid"
  tr -d '\r' </tmp/events.raw |
    awk '/^event: / { name = substr($0, 8) } /^data: / { print name, substr($0, 7) }' \
      >/tmp/events.txt
  [ -z "$missing" ] || { echo "no event$missing came:"; cat /tmp/events.raw; return 1; }
}

# The data of the first event NAME, in /tmp/NAME.json.
event_data() {
  sed -n "s/^$1 //p" /tmp/events.txt | head -n 1 >"/tmp/$1.json"
}

# The service on one fan: its list shows the fan ready at its node, holding
# nothing yet; a PUT of a table is answered 200 once the download has ended,
# with the digest of the image the fan received; the fan then holds it.
service_delivers_the_image() {
  start_fan "$port_a" || return 1
  start_service && service_lists "$port_a" || return 1
  node=$(fan_node "$port_a")
  cat /tmp/fans.json
  awk -f /opt/rotalux/json-paths.awk /tmp/fans.json | sort >/tmp/fans.paths
  sort >/tmp/fans.wanted <<WANTED
.fans[0].holds=null
.fans[0].id="$fan_id"
.fans[0].node="$node"
.fans[0].port="$port_a"
.fans[0].serial="SN-$port_a"
.fans[0].state="ready"
WANTED
  diff /tmp/fans.wanted /tmp/fans.paths || return 1
  put_table put "$fan_id"
  answered put 200 || return 1
  json_holds /tmp/put.json .fan "\"$fan_id\"" .result '"done"' .reports "$reports" \
    .of "$reports" .digest "\"$sha256\"" || return 1
  ask fans GET /api/v1/fans
  cat /tmp/fans.json
  json_holds /tmp/fans.json '.fans[0].holds.digest' "\"$sha256\"" || return 1
  stop_service
  exited 0 || return 1
  # The service's log names the token each request came with.
  grep -qx "rotaluxd: PUT /api/v1/fans/$fan_id/table 200 [0-9]* ms token=vm client=127\.0\.0\.1" \
    /tmp/service.err || { echo "no log line of the PUT:"; cat /tmp/service.err; return 1; }
  stop_fans
  received "$port_a" "$reports" "$sha256" || return 1
  echo "fan $fan_id at $node took $(json_value /tmp/put.json .reports) reports" \
    "in $(json_value /tmp/put.json .elapsed_ms) ms, digest $(json_value /tmp/put.json .digest)"
}

# A fan unplugged mid-download from the service, at a report it must
# answer: the PUT is answered 502 with the result "unplugged", the events
# meanwhile tell the download's end as unplugged and the fan's removal, and
# the service lists no fan after.
service_finds_the_fan_unplugged() {
  start_fan "$port_a" --unplug-at "$unplug_at" || return 1
  start_service && service_lists "$port_a" && read_events || return 1
  put_table put "$fan_id"
  answered put 502 || return 1
  json_holds /tmp/put.json .fan "\"$fan_id\"" .result '"unplugged"' || return 1
  stop_events_after ended fan-removed || return 1
  cat /tmp/events.txt
  event_data ended
  json_holds /tmp/ended.json .fan "\"$fan_id\"" .result '"unplugged"' || return 1
  event_data fan-removed
  json_holds /tmp/fan-removed.json .fan "\"$fan_id\"" || return 1
  ask fans GET /api/v1/fans
  answered fans 200 && json_holds /tmp/fans.json .fans '[]' || return 1
  stop_service
  exited 0 || return 1
  stop_fans
  received "$port_a" "$unplug_at" "$sha256_to_unplug" || return 1
  echo "502 $(json_value /tmp/put.json .result); events:" \
    "$(cut -d' ' -f1 /tmp/events.txt | uniq -c | awk '{ printf "%s%s x %d", sep, $2, $1; sep = ", " }')"
}

# The service and rotalux-cli on one fan: while a send downloads to it, a
# PUT to the service is answered 502 "in-use" with no report sent, and the
# service then holds what the fan holds unknown; the send still delivers
# the whole image. The fan is stopped (SIGSTOP) while the PUT runs, so the
# send cannot end before it: the send waits up to 30 s for the fan's answer.
service_finds_the_fan_in_use() {
  start_fan "$port_a" || return 1
  start_service && service_lists "$port_a" || return 1
  node=$(fan_node "$port_a")
  fan_pid=$(cat "/tmp/fan-$port_a.pid")
  start_send_holding "$node" || return 1
  kill -STOP "$fan_pid"
  put_table put "$fan_id"
  kill -CONT "$fan_pid"
  answered put 502 || return 1
  json_holds /tmp/put.json .fan "\"$fan_id\"" .result '"in-use"' .reports 0 || return 1
  wait "$first"
  status=$?
  cat /tmp/first.out /tmp/first.err
  exited 0 && has_lines /tmp/first.out 1 && has_line_starting /tmp/first.out "$(took_all "$port_a")" ||
    return 1
  ask fans GET /api/v1/fans
  cat /tmp/fans.json
  json_holds /tmp/fans.json '.fans[0].holds' '"unknown"' || return 1
  stop_service
  exited 0 || return 1
  stop_fans
  received "$port_a" "$reports" "$sha256" || return 1
  echo "service: 502 $(json_value /tmp/put.json .result); send: $(joined /tmp/first.out)"
}

check list list_shows_both_fans
check list-json list_json_shows_both_fans
check udev-rule rule_tags_the_fan
check send send_delivers_the_image
check silent-fan send_fails "the fan did not answer." --silent-after 30
check wrong-first-answer send_fails "the fan answered report 1 without the ready mark." \
  --wrong-echo-at 1
check wrong-echo send_fails "the fan answered report $wrong_echo_at with the wrong echo." \
  --wrong-echo-at "$wrong_echo_at"
check unplugged-fan send_fails "the fan was unplugged (reports: " --unplug-at 30
check send-all send_all_reaches_both
check send-fan-port send_reaches_one port "$port_b"
check send-fan-node send_reaches_one node "$port_a"
check send-all-one-unplugged send_all_one_unplugged
check no-rights fans_without_rights
check fan-in-use second_send_finds_the_fan_in_use
check service-send service_delivers_the_image
check service-unplugged-fan service_finds_the_fan_unplugged
check service-fan-in-use service_finds_the_fan_in_use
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

if [ "$failures" -eq 0 ] && [ "$checks" -eq 20 ]; then
  echo "VM-DEVICE-TEST: PASS"
else
  echo "VM-DEVICE-TEST: FAIL ($failures of $checks checks failed)"
fi
poweroff -f
