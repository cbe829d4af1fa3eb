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
for tool in Xvfb trayer xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME/Documents/Tarvik_Q7M" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" &&
  chmod 700 "$XDG_RUNTIME_DIR"
printf '[KEYCOLOR]\nDengCheck=1\n' >"$HOME/Documents/Tarvik_Q7M/dadu.ini"

Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
pids+=($!)
while [ ! -s "$work/display" ]; do sleep 0.01; done
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
trayer --edge top --align right --widthtype request --height 28 >/dev/null 2>&1 &
pids+=($!)
until xdotool search --onlyvisible --pid "${pids[1]}" >/dev/null 2>&1; do sleep 0.01; done

"$bin/tarvik-simkbd" --memory "$work/memory.bin" --socket "$work/kb.sock" >/dev/null 2>&1 &
pids+=($!)
export QUELLIN_BACKEND=sim QUELLIN_SIM_SOCKET="$work/kb.sock"
until "$bin/tarvikctl" sim status >/dev/null 2>&1; do sleep 0.01; done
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
