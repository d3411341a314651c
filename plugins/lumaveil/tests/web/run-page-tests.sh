#!/usr/bin/env bash
# Runs one of the page's test suites for CTest: "unit" (Vitest over the page's own code) or "browser" (the built page
# in Debian's chromium, driven by playwright-core). Exits 77, which CTest counts as skipped, with the reason when
# what the suite needs is missing.
# Usage: run-page-tests.sh unit|browser WEBUI_DIR JUCE_DIR [PAGE_DIST_DIR OUTPUT_DIR]
set -euo pipefail
suite=$1
webui=$2
export LUMAVEIL_JUCE_DIR=$3
skip() { echo "page.$suite skipped: $*"; exit 77; }

command -v npm >/dev/null || skip "no Node.js/npm on this machine"
[[ -f "$webui/node_modules/.package-lock.json" ]] || skip "the page's packages are not installed (scripts/setup runs npm ci)"
if [[ $suite == browser ]]; then
  [[ -f "${4:-}/index.html" ]] || skip "this build made no page"
  [[ -n "${CHROMIUM:-}" ]] || command -v chromium >/dev/null || skip "no chromium (scripts/setup installs Debian's)"
  export LUMAVEIL_PAGE_DIST=$4 LUMAVEIL_PAGE_TEST_OUTPUT=$5
fi
cd "$webui"
NO_COLOR=1 exec npx --no-install vitest run --project "$suite"
