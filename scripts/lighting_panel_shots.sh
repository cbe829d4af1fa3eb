#!/usr/bin/env bash
# Pictures of the lighting panel: the real tarvik against a private simulated keyboard on a
# private Xvfb display, shown in lighting mode with each effect given, captured with xwd.
#   scripts/lighting_panel_shots.sh BUILD_DIR OUT_DIR EFFECT...
# Writes OUT_DIR/lighting-effect-N.png for every effect N.
set -euo pipefail
build=${1:?build folder}
out=${2:?output folder}
shift 2
bin="$build/bin"
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME/Documents/Tarvik_Q7M" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf '[KEYCOLOR]\nDengCheck=1\n' >"$HOME/Documents/Tarvik_Q7M/dadu.ini"

Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
pids+=($!)
while [ ! -s "$work/display" ]; do sleep 0.01; done
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb

"$bin/tarvik-simkbd" --memory "$work/memory.bin" --socket "$work/kb.sock" >/dev/null 2>&1 &
pids+=($!)
export QUELLIN_BACKEND=sim QUELLIN_SIM_SOCKET="$work/kb.sock"
until "$bin/tarvikctl" sim status >/dev/null 2>&1; do sleep 0.01; done

for effect in "$@"; do
  "$bin/tarvikctl" lighting effect "$effect" >/dev/null
  "$bin/tarvik" >/dev/null 2>&1 &
  program=$!
  until window=$(xdotool search --onlyvisible --name "Gaming Keyboard Settings" 2>/dev/null | head -n1) &&
    [ -n "$window" ]; do sleep 0.05; done
  sleep 1  # a few preview ticks
  xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$out/lighting-effect-$effect.png"
  "$bin/tarvik" /Kill >/dev/null 2>&1
  wait "$program" || true
done
