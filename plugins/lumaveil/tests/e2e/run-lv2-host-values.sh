#!/usr/bin/env bash
# Checks what an LV2 host learns of the parameter values, once on insertion and once restoring a saved state with
# mix at 1 and dimension at 3: each time all 31 parameters must reach the host, with their values. The host is
# jalv's GTK front end with its generic controls (its console shows no plug-in parameter), under an Xvfb and on a
# JACK dummy server of its own.
# Usage: run-lv2-host-values.sh LV2_BUNDLE PLUGIN_URI STATE_TOOL OUTPUT_FOLDER
set -euo pipefail
bundle=$1
uri=$2
state_tool=$3
out=$4
mkdir -p "$out"

source "$(dirname "$0")/xvfb.sh"
for tool in jackd jack_wait jalv.gtk3; do
  command -v "$tool" >/dev/null || { echo "run-lv2-host-values: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  stop_xvfb
}
trap cleanup EXIT

start_xvfb "$out/xvfb.log" 1024x768x24

export JACK_DEFAULT_SERVER="lumaveil-lv2-$$"
jackd -n "$JACK_DEFAULT_SERVER" -r -d dummy -r 48000 -p 512 >"$out/jackd.log" 2>&1 &
pids+=($!)
jack_wait -w -t 10 >/dev/null || { echo "run-lv2-host-values: jackd did not start" >&2; cat "$out/jackd.log" >&2; exit 1; }

export LV2_PATH=$(dirname "$bundle")
"$state_tool" "$out/state" "$uri"

# Runs jalv until the plug-in has told it 31 values (or 15 s pass) and prints them as "id value", one a line.
host_values() {
  local log=$1
  shift
  stdbuf -o0 jalv.gtk3 -g -d "$@" "$uri" >"$log" 2>&1 &
  local jalv=$!
  for _ in $(seq 150); do
    (($(grep -c 'patch:value' "$log") >= 31)) && break
    sleep 0.1
  done
  kill -INT "$jalv" 2>/dev/null || true
  wait "$jalv" 2>/dev/null || true
  awk '/Plugin => UI/ { told = 1 }
       told && /patch:property/ { match ($0, /:[a-z_]+>/); id = substr ($0, RSTART + 1, RLENGTH - 2) }
       told && /patch:value/ { match ($0, /"[^"]+"/); print id, substr ($0, RSTART + 1, RLENGTH - 2); told = 0 }' "$log" |
    sort -u
}

check() {
  local what=$1 values=$2
  shift 2
  local count
  count=$(cut -d ' ' -f 1 <<<"$values" | sort -u | grep -c . || true)
  echo "$what: the host was told $count values"
  if ((count != 31)); then
    echo "run-lv2-host-values: $what: the host learnt $count of the 31 values" >&2
    exit 1
  fi
  for expected in "$@"; do
    grep -qx "$expected" <<<"$values" || { echo "run-lv2-host-values: $what: no \"$expected\"" >&2; exit 1; }
  done
}

check "on insertion" "$(host_values "$out/insertion.log")" "mix 0.164" "dimension 2.0" "shimmer_path 1.0" "gate -81.0"
check "after a restore" "$(host_values "$out/restore.log" -l "$out/state")" "mix 1.0" "dimension 3.0" "lpf_freq 4000.0"
