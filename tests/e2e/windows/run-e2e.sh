#!/usr/bin/env bash
# Runs one end-to-end test of the Windows build: a virtual X display of its
# own, a Wine prefix apart from the project's (so its wineserver, hot keys
# and clipboard belong to the test), then the driver under Wine. Everything the test started is ended on the way out.
# The tests share one prefix and run one at a time (ctest RESOURCE_LOCK).
# The display's dots per inch (Wine reads LogPixels under HKCU\Control
# Panel\Desktop when a process starts) are set for each test, 96 by default.
# Usage: run-e2e.sh <driver.exe> <vorneka.exe> <prefix dir> <work dir> <gtest filter> [dpi]
set -euo pipefail
driver=$1 program=$2 prefix=$3 work=$4 filter=$5 dpi=${6:-96}
root=$(cd "$(dirname "$0")/../../.." && pwd)

# scripts/wine-run creates the prefix on first use (about 10 s, once).
export WINEPREFIX="$prefix"
mkdir -p "$(dirname "$WINEPREFIX")"

read -r DISPLAY xvfb_pid < <("$root/scripts/xvfb-start")
export DISPLAY
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

"$root/scripts/wine-run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
export VORNEKA_E2E_DPI="$dpi"
VORNEKA_E2E_XDOTOOL=$(command -v xdotool) || { echo "run-e2e: xdotool is missing" >&2; exit 1; }
export VORNEKA_E2E_XDOTOOL
"$root/scripts/wine-run" "$driver" "--gtest_filter=$filter" "$program" "$work"
