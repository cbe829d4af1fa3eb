# Sourced by the scripts that run the real tarvik on a private desktop: a temporary home, a
# private Xvfb display, optionally trayer as the notification area, and a private simulated
# keyboard. Everything started is stopped and the temporary home removed on exit.
#   source scripts/private_desktop.sh
#   desktop_need Xvfb xdotool ...   # exits 2 naming the first tool that is missing
#   desktop_begin; desktop_xvfb; desktop_tray; desktop_simkbd "$bin"
# After desktop_begin: $work is the temporary folder and pids holds what was started.

desktop_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
  done
}

desktop_cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work" 2>/dev/null || true
}

desktop_begin() {
  work=$(mktemp -d)
  pids=()
  trap desktop_cleanup EXIT
  export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
  mkdir -p "$HOME/Documents/Tarvik_Q7M" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" &&
    chmod 700 "$XDG_RUNTIME_DIR"
}

desktop_xvfb() {
  Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
  pids+=($!)
  while [ ! -s "$work/display" ]; do sleep 0.01; done
  export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
}

desktop_tray() {
  trayer --edge top --align right --widthtype request --height 28 >/dev/null 2>&1 &
  local tray=$!
  pids+=("$tray")
  until xdotool search --onlyvisible --pid "$tray" >/dev/null 2>&1; do sleep 0.01; done
}

desktop_simkbd() {  # bin folder
  "$1/tarvik-simkbd" --memory "$work/memory.bin" --socket "$work/kb.sock" >/dev/null 2>&1 &
  pids+=($!)
  export QUELLIN_BACKEND=sim QUELLIN_SIM_SOCKET="$work/kb.sock"
  until "$1/tarvikctl" sim status >/dev/null 2>&1; do sleep 0.01; done
}
