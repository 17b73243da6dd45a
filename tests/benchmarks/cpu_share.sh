#!/bin/sh
# cpu_share.sh PID [SECONDS]: the share of one core that a running process
# takes over SECONDS (10 by default), from the user and system time the
# kernel counts for it. Used to check that the window's running preview does
# not load a core: start rotalux, press Start, then run this on its PID.
pid="$1"
seconds="${2:-10}"
[ -n "$pid" ] && [ -r "/proc/$pid/stat" ] || { echo "usage: $0 PID [SECONDS]" >&2; exit 2; }

# Fields 14 and 15 of /proc/PID/stat, counted after the command name, which
# may itself hold blanks and is closed by the last ')'.
cpu_ticks() { sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }

before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
awk -v used=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v pid="$pid" \
  'BEGIN { printf "process %s: %.2f%% of one core over %s s\n", pid, 100 * used / hz / s, s }'
