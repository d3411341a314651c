# Sourced by the end-to-end scripts: start_xvfb LOG_FILE SCREEN starts an Xvfb of the script's own and exports its
# DISPLAY; stop_xvfb ends it. The display is taken from :64 up, never :0: the framework falls back to :0 when
# DISPLAY is unset, and tests that run beside these ones without a display must not find a server there that
# vanishes under them.
xvfb_pid=""

start_xvfb() {
  local log=$1 screen=$2 number ready
  command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/setup installs it)" >&2; return 1; }
  ready=$(mktemp)
  for number in $(seq 64 191); do
    [[ -e "/tmp/.X11-unix/X$number" || -e "/tmp/.X$number-lock" ]] && continue
    : >"$ready"
    # Xvfb writes the display number to the descriptor once it is ready, and exits if the number is taken.
    Xvfb ":$number" -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$ready" 2>"$log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
      if [[ -s "$ready" ]]; then
        rm -f "$ready"
        export DISPLAY=":$number"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    stop_xvfb
  done
  rm -f "$ready"
  echo "Xvfb did not start:" >&2
  cat "$log" >&2
  return 1
}

stop_xvfb() {
  [[ -n "$xvfb_pid" ]] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}
