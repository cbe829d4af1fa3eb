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
source "$(dirname "$0")/private_desktop.sh"
desktop_need Xvfb xdotool xwd xwdtopnm pnmtopng
mkdir -p "$out"
out=$(cd "$out" && pwd)

desktop_begin
printf '[KEYCOLOR]\nDengCheck=1\n' >"$HOME/Documents/Tarvik_Q7M/dadu.ini"

desktop_xvfb

desktop_simkbd "$bin"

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
