#!/usr/bin/env bash
# Runs the latency measurement of the Windows build (not a test) on its own
# virtual X display and the end-to-end tests' Wine prefix, and prints its
# figures. Usage: tests/e2e/windows/measure-latency.sh [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
exec "$root/scripts/wine-measure" "${1:-$root/build/windows}" tests/e2e/windows/vorneka_e2e_latency.exe
