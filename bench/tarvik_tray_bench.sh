#!/usr/bin/env bash
# The program waiting in the notification area: time from start to its icon, resident memory
# in the tray before and after the window was shown, and what it costs while idle (CPU time
# and voluntary context switches of all its threads over IDLE seconds, default 60). Runs the
# built tarvik against a private simulated keyboard on a private Xvfb display with trayer.
#   bench/tarvik_tray_bench.sh [BUILD_DIR] [IDLE_SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
idle=${2:-60}
bin="$build/bin"
source "$(dirname "$0")/../scripts/private_desktop.sh"
desktop_need Xvfb trayer xdotool

desktop_begin

desktop_xvfb
desktop_tray

desktop_simkbd "$bin"

now_ms() { date +%s%3N; }
icon_shown() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1; }
rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
# "TID COUNT" a line: the voluntary context switches of each thread.
switches() {
  for task in /proc/"$1"/task/*; do
    echo "${task##*/} $(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status" 2>/dev/null)"
  done
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Start to icon, five times (hidden start, keyboard attached); the median is reported.
times=()
for run in 1 2 3 4 5; do
  start=$(now_ms)
  "$bin/tarvik" /Start >/dev/null 2>&1 &
  program=$!
  until [ -n "$(icon_shown "$program")" ]; do sleep 0.002; done
  times+=($(( $(now_ms) - start )))
  if [ "$run" -lt 5 ]; then
    "$bin/tarvik" /Kill >/dev/null 2>&1
    wait "$program" || true
  fi
done
pids+=("$program")
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
echo "start to icon: median ${median} ms (runs: ${times[*]} ms)"

sleep 2
echo "resident memory in the tray: $(( $(rss_kib "$program") / 1024 )) MiB"
"$bin/tarvik" >/dev/null 2>&1  # a second start opens the window
until xdotool search --onlyvisible --name "Gaming Keyboard Settings" >/dev/null 2>&1; do sleep 0.01; done
sleep 1
"$bin/tarvikctl" sim unplug >/dev/null && "$bin/tarvikctl" sim plug >/dev/null  # hides it
sleep 2
echo "resident memory after the window was shown and hidden: $(( $(rss_kib "$program") / 1024 )) MiB"

switches "$program" >"$work/before"
before_ticks=$(cpu_ticks "$program")
sleep "$idle"
switches "$program" >"$work/after"
after_ticks=$(cpu_ticks "$program")
hz=$(getconf CLK_TCK)
# Threads there at the end count from their count at the start (or from 0 when new).
woke=$(awk 'NR == FNR {before[$1] = $2; next} {s += $2 - before[$1]} END {print s + 0}' \
  "$work/before" "$work/after")
echo "idle ${idle} s: ${woke} voluntary context switches of all threads," \
     "CPU $(awk -v t=$(( after_ticks - before_ticks )) -v hz="$hz" -v s="$idle" 'BEGIN {printf "%.2f", 100 * t / hz / s}') %"
"$bin/tarvik" /Kill >/dev/null 2>&1 || true
