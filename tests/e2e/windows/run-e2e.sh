#!/usr/bin/env bash
# Runs one end-to-end test of the Windows build: a virtual X display of its
# own, a Wine prefix apart from the project's (so its wineserver, hot keys
# and clipboard belong to the test), then the driver under Wine. Everything the test started is ended on the way out.
# The tests share one prefix and run one at a time (ctest RESOURCE_LOCK).
# The display's dots per inch (Wine reads LogPixels under HKCU\Control
# Panel\Desktop when a process starts) are set for each test, 96 by default.
# With heads (e.g. "1920x1080 800x600") the display is two monitors side by
# side: Xephyr's screens joined by Xinerama inside an Xvfb, the first one the
# primary unless another is marked with a star ("800x600 *1920x1080": Wine's
# PrimaryMonitor, which puts the primary at (0, 0) and the head left of it
# at negative coordinates). Wine reads such monitors only through Xinerama
# (the run turns its XRandR off, and on again on the way out): Xephyr's
# RandR has one output.
# Usage: run-e2e.sh <driver.exe> <vorneka.exe> <prefix dir> <work dir> <gtest filter> [dpi] [heads]
set -euo pipefail
driver=$1 program=$2 prefix=$3 work=$4 filter=$5 dpi=${6:-96} heads=${7:-}
root=$(cd "$(dirname "$0")/../../.." && pwd)

# scripts/wine-run creates the prefix on first use (about 10 s, once).
export WINEPREFIX="$prefix"
mkdir -p "$(dirname "$WINEPREFIX")"

xephyr_pid=
cleanup() {
  if [ -n "$heads" ]; then
    "$root/scripts/wine-run" reg delete 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /f >/dev/null 2>&1 || true
    "$root/scripts/wine-run" reg delete 'HKCU\Software\Wine\X11 Driver' /v PrimaryMonitor /f >/dev/null 2>&1 || true
  fi
  wineserver -k 2>/dev/null || true
  [ -z "$xephyr_pid" ] || kill "$xephyr_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
if [ -z "$heads" ]; then
  read -r DISPLAY xvfb_pid < <("$root/scripts/xvfb-start")
else
  width=0 height=0 screens=() primary=0
  read -ra head_list <<<"$heads"  # no pathname expansion of a star
  for head in "${head_list[@]}"; do
    if [ "${head#\*}" != "$head" ]; then
      primary=${#screens[@]}
      primary=$((primary / 2))
      head=${head#\*}
    fi
    width=$((width + ${head%x*})) height=$((height > ${head#*x} ? height : ${head#*x}))
    screens+=(-screen "$head")
  done
  read -r DISPLAY xvfb_pid < <("$root/scripts/xvfb-start" "${width}x${height}x24")
  export DISPLAY
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xephyr -displayfd 3 "${screens[@]}" +xinerama +extension XTEST -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xephyr_pid=$!
  read -r -t 20 num <"$fifo" || { rm -f "$fifo"; echo "run-e2e: Xephyr did not start" >&2; exit 1; }
  rm -f "$fifo"
  DISPLAY=":$num"
  "$root/scripts/wine-run" reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null
  "$root/scripts/wine-run" reg add 'HKCU\Software\Wine\X11 Driver' /v PrimaryMonitor /t REG_SZ /d "$primary" /f >/dev/null
  # Wine lists the monitors as its session starts: a new one takes the key.
  wineserver -k
fi
export DISPLAY

"$root/scripts/wine-run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
export VORNEKA_E2E_DPI="$dpi"
VORNEKA_E2E_XDOTOOL=$(command -v xdotool) || { echo "run-e2e: xdotool is missing" >&2; exit 1; }
export VORNEKA_E2E_XDOTOOL
"$root/scripts/wine-run" "$driver" "--gtest_filter=$filter" "$program" "$work"
