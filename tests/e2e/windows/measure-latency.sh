#!/usr/bin/env bash
# Runs the latency measurement of the Windows build (not a test) on its own
# virtual X display and the end-to-end tests' Wine prefix, and prints its
# figures. Usage: tests/e2e/windows/measure-latency.sh [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build/windows}
here=$build/tests/e2e/windows
export WINEPREFIX="$here/wineprefix"
mkdir -p "$here/work"
read -r DISPLAY xvfb_pid < <("$root/scripts/xvfb-start")
export DISPLAY
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
VORNEKA_E2E_XDOTOOL=$(command -v xdotool)
export VORNEKA_E2E_XDOTOOL
"$root/scripts/wine-run" "$here/vorneka_e2e_latency.exe" "$build/src/platform/win32/vorneka.exe" "$here/work"
