#!/usr/bin/env bash
# The lighting preview in the real program: tarvik shown under Xvfb in lighting mode with
# effect 15 (rain) and random colours, 20 preview ticks a second over the keyboard picture;
# then hidden. Reports the process's CPU time (all threads, from /proc) over SECONDS each
# (default 30), and the voluntary context switches while hidden. Budgets: shown at most 3 %
# of one core; hidden 0 % and no wake-ups.
#   bench/lighting_panel_bench.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-30}
bin="$build/bin"
source "$(dirname "$0")/../scripts/private_desktop.sh"
desktop_need Xvfb trayer xdotool

desktop_begin
printf '[KEYCOLOR]\nDengCheck=1\n' >"$HOME/Documents/Tarvik_Q7M/dadu.ini"

desktop_xvfb
desktop_tray

desktop_simkbd "$bin"
"$bin/tarvikctl" lighting effect 15 >/dev/null
"$bin/tarvikctl" lighting random on >/dev/null

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() {
  for task in /proc/"$1"/task/*; do
    echo "${task##*/} $(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status" 2>/dev/null)"
  done
}
cpu_percent() {  # ticks seconds
  awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v s="$2" 'BEGIN {printf "%.2f", 100 * t / hz / s}'
}

# The first attach opens the window.
"$bin/tarvik" >/dev/null 2>&1 &
program=$!
pids+=("$program")
until xdotool search --onlyvisible --name "Gaming Keyboard Settings" >/dev/null 2>&1; do
  sleep 0.05
done
sleep 2  # settled: the attach's reads are done and the preview runs

before=$(cpu_ticks "$program")
sleep "$seconds"
after=$(cpu_ticks "$program")
echo "shown in lighting mode, effect 15 with random colours, ${seconds} s:" \
     "CPU $(cpu_percent $(( after - before )) "$seconds") % of one core (budget 3 %)"

# A new attach hides the window, as closing it does.
"$bin/tarvikctl" sim unplug >/dev/null && "$bin/tarvikctl" sim plug >/dev/null
while xdotool search --onlyvisible --name "Gaming Keyboard Settings" >/dev/null 2>&1; do
  sleep 0.05
done
sleep 2
switches "$program" >"$work/before"
before=$(cpu_ticks "$program")
sleep "$seconds"
after=$(cpu_ticks "$program")
switches "$program" >"$work/after"
woke=$(awk 'NR == FNR {before[$1] = $2; next} {s += $2 - before[$1]} END {print s + 0}' \
  "$work/before" "$work/after")
echo "hidden, ${seconds} s: CPU $(cpu_percent $(( after - before )) "$seconds") %," \
     "${woke} voluntary context switches of all threads (budget 0 % and none)"
"$bin/tarvik" /Kill >/dev/null 2>&1 || true
