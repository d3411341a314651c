#!/usr/bin/env bash
# Runs the editor end-to-end test under an Xvfb of its own, with a window manager where one is installed, and
# checks that the screenshot it keeps shows a page rather than an empty window. Further arguments go to the app
# (--background-cost measures instead of testing); LUMAVEIL_E2E_SCREEN sets the screen's size (1280x1024;
# 2560x1440 fits the largest editor).
# Usage: run-editor-e2e.sh E2E_APP OUTPUT_FOLDER [APP_ARGUMENTS...]
set -euo pipefail
app=$1
out=$2
shift 2
mkdir -p "$out"
rm -f "$out/editor.png"

source "$(dirname "$0")/xvfb.sh"
for tool in import identify; do
  command -v "$tool" >/dev/null || { echo "run-editor-e2e: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

wm_config=$(mktemp)
wm_pid=""
cleanup() {
  if [[ -n "$wm_pid" ]]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  stop_xvfb
  rm -f "$wm_config"
}
trap cleanup EXIT

start_xvfb "$out/xvfb.log" "${LUMAVEIL_E2E_SCREEN:-1280x1024}x24"

# A window manager, so that minimising the editor's window really iconifies it (twm unmaps it). It places windows
# where they ask to be and draws no frames, so the screenshots show the editor alone. Xvfb has only its built-in
# "fixed" font, without which twm stops at once.
if command -v twm >/dev/null; then
  printf '%s\n' RandomPlacement 'UsePPosition "on"' NoTitle >"$wm_config"
  for font in TitleFont ResizeFont MenuFont IconFont IconManagerFont; do echo "$font \"fixed\"" >>"$wm_config"; done
  LC_ALL=C twm -f "$wm_config" 2>"$out/wm.log" &
  wm_pid=$!
fi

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
