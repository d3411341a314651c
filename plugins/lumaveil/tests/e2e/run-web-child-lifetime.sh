#!/usr/bin/env bash
# The web view's processes and the process that holds the editor must not outlive each other badly:
# - its web child killed, the process holding the editor lives on and does not spin;
# - the process holding the editor killed with SIGKILL, as a crashing host dies, none of the web view's processes
#   (the framework's --juce-gtkwebkitfork-child and the WebKit processes below it) is left two seconds later.
# Runs under an Xvfb of its own.
# Usage: run-web-child-lifetime.sh HELD_EDITOR_APP OUTPUT_FOLDER
set -euo pipefail
app=$1
out=$2
mkdir -p "$out"

source "$(dirname "$0")/xvfb.sh"
app_pid=""
cleanup() {
  [[ -z "$app_pid" ]] || kill -KILL "$app_pid" 2>/dev/null || true
  stop_xvfb
}
trap cleanup EXIT
start_xvfb "$out/xvfb.log" 1280x1024x24

# The state letter and CPU ticks of a process, from /proc; the state is empty once the process has gone.
read_proc() {
  local line fields
  state="" ticks=0
  read -r line 2>/dev/null <"/proc/$1/stat" || return 0
  line=${line##*) }
  read -r -a fields <<<"$line"
  state=${fields[0]}
  ticks=$((fields[11] + fields[12]))
}

# Every process below the given one.
tree_of() {
  local -A parent_of=()
  local stat line pid next queue=("$1")
  for stat in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$stat" || continue
    pid=${line%% *}
    line=${line##*) }
    line=${line#* }
    parent_of[$pid]=${line%% *}
  done
  while ((${#queue[@]})); do
    next=${queue[0]}
    queue=("${queue[@]:1}")
    for pid in "${!parent_of[@]}"; do
      if [[ ${parent_of[$pid]} == "$next" ]]; then
        echo "$pid"
        queue+=("$pid")
      fi
    done
  done
}

# Starts the app and waits for its page: app_pid, web (every process below it) and child (the framework's).
start_editor() {
  local ready="" pid
  coproc held { exec "$app" 2>>"$out/app.log"; }
  app_pid=$held_PID
  read -r -t 60 ready <&"${held[0]}" || true
  if [[ "$ready" != ready ]]; then
    echo "web-child-lifetime: the editor did not come up" >&2
    tail -n 20 "$out/app.log" >&2
    exit 1
  fi
  web=($(tree_of "$app_pid"))
  child=""
  for pid in "${web[@]}"; do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -- '--juce-gtkwebkitfork-child' && child=$pid
  done
  if [[ -z "$child" ]]; then
    echo "web-child-lifetime: no --juce-gtkwebkitfork-child below the editor's process" >&2
    exit 1
  fi
}

# CPU ticks a live process uses in one second (the kernel counts 100 a second for a busy core).
ticks_in_a_second() {
  read_proc "$1"
  local before=$ticks
  sleep 1
  read_proc "$1"
  echo $((ticks - before))
}

: >"$out/app.log"
start_editor
kill -KILL "$child"
sleep 2
read_proc "$app_pid"
if [[ -z "$state" || "$state" == Z ]]; then
  echo "web-child-lifetime: the process holding the editor died with its web child" >&2
  exit 1
fi
busy=$(ticks_in_a_second "$app_pid")
if ((busy > 50)); then
  echo "web-child-lifetime: with its web child gone, the process holding the editor spins ($busy ticks in 1 s)" >&2
  exit 1
fi
echo "web child killed: the process holding the editor lives on ($busy CPU ticks in 1 s)"
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true

start_editor
echo "web processes of the editor: ${#web[@]} (the framework's child: $child)"
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
sleep 2

left=0
for pid in "${web[@]}"; do
  read_proc "$pid"
  [[ -n "$state" && "$state" != Z ]] || continue
  left=$((left + 1))
  echo "left behind: $pid ($(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | cut -c1-100)), state $state," \
       "$(ticks_in_a_second "$pid") CPU ticks in 1 s" >&2
  kill -KILL "$pid" 2>/dev/null || true
done
if ((left > 0)); then
  echo "web-child-lifetime: $left web process(es) outlived the killed editor process" >&2
  exit 1
fi
echo "editor's process killed: every web process ended within 2 s"
