#!/usr/bin/env bash
# Runs the editor end-to-end test under an Xvfb of its own, on a free display number, and checks that the
# screenshot it keeps shows a page rather than an empty window. Further arguments go to the app (--background-cost
# measures instead of testing); LUMAVEIL_E2E_SCREEN sets the screen's size (1280x1024; 2560x1440 fits the largest
# editor).
# Usage: run-editor-e2e.sh E2E_APP OUTPUT_FOLDER [APP_ARGUMENTS...]
set -euo pipefail
app=$1
out=$2
shift 2
mkdir -p "$out"
rm -f "$out/editor.png"

for tool in Xvfb import identify; do
  command -v "$tool" >/dev/null || { echo "run-editor-e2e: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${LUMAVEIL_E2E_SCREEN:-1280x1024}x24" -nolisten tcp 3>"$display_file" 2>"$out/xvfb.log" &
xvfb_pid=$!
cleanup() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -f "$display_file"
}
trap cleanup EXIT

for _ in $(seq 100); do
  [[ -s "$display_file" ]] && break
  sleep 0.1
done
if [[ ! -s "$display_file" ]]; then
  echo "run-editor-e2e: Xvfb did not start" >&2
  cat "$out/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$display_file")"

if ! "$app" "$out" "$@" 2>"$out/app.log"; then
  tail -n 40 "$out/app.log" >&2
  exit 1
fi
(($# == 0)) || exit 0

# The built-in page is dark with light text: a blank or black window has only a colour or two.
colours=$(identify -format %k "$out/editor.png")
echo "screenshot colours: $colours"
if ((colours < 16)); then
  echo "run-editor-e2e: the screenshot shows no page" >&2
  exit 1
fi
