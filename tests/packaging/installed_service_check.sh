#!/bin/sh
# Runs as root in a fresh root of the Debian release the package was built
# for, where rotalux-service has just been installed (systemd installed, not
# running):
#   sh installed_service_check.sh VERSION
# The service's user and group, its unit (verified, enabled, rated 2.0 or
# lower by systemd-analyze security, as service_files_test.py rates it in the
# tree), its udev rule, its settings file, its program, its web page and its
# manual page.
set -eu
version=$1
most_exposure=2.0
unit=/usr/lib/systemd/system/rotaluxd.service
rule=/usr/lib/udev/rules.d/71-rotalux-service.rules
settings=/etc/rotalux/rotaluxd.conf
failures=0
check() {
  name=$1
  shift
  if "$@"; then
    echo "installed-service-check: PASS $name"
  else
    echo "installed-service-check: FAIL $name" >&2
    failures=$((failures + 1))
  fi
}

check "user rotalux, home /var/lib/rotalux, no login" \
  sh -c 'getent passwd rotalux | grep -qx "rotalux:x:[0-9]*:[0-9]*:[^:]*:/var/lib/rotalux:/usr/sbin/nologin"'
check "group rotalux, the user's own" \
  sh -c '[ "$(getent group rotalux | cut -d: -f3)" = "$(id -g rotalux)" ]'
check "systemd-analyze verify $unit" systemd-analyze verify "$unit"
check "the unit is enabled" [ -L /etc/systemd/system/multi-user.target.wants/rotaluxd.service ]
exposure=$(systemd-analyze security --offline=true --no-pager "$unit" |
  sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
echo "installed-service-check: systemd-analyze security rates the unit ${exposure:-nothing}"
check "exposure ${exposure:-none} <= $most_exposure" \
  awk -v e="${exposure:-99}" -v most="$most_exposure" 'BEGIN { exit !(e <= most) }'
check "the udev rule opens the fan to group rotalux" grep -q 'GROUP="rotalux"' "$rule"
check "$settings is a conffile" \
  sh -c "dpkg-query -W -f='\${Conffiles}' rotalux-service | grep -q ' $settings '"
check "$settings is all comments" sh -c "! grep -qv -e '^#' -e '^\$' $settings"
check "rotaluxd --version" [ "$(rotaluxd --version)" = "rotaluxd $version" ]
for file in index.html kvr.ttf icon.svg js/main.js; do
  check "the web page's $file" [ -s "/usr/share/rotalux/web/$file" ]
done
check "man rotaluxd" sh -c "man -w rotaluxd >/dev/null && man 8 rotaluxd 2>&1 | grep -q ."

[ "$failures" -eq 0 ] || {
  echo "installed-service-check: $failures check(s) failed" >&2
  exit 1
}
echo "installed-service-check: every check passed"
