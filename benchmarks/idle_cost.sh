#!/usr/bin/env bash
# Idle cost of the core: the status poll against the UPS simulator for
# SECONDS (default 60). Prints the benchmark's own figure (measured from the
# first reading) and /usr/bin/time's for the whole process.
#
#     benchmarks/idle_cost.sh [SECONDS]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SECONDS_TO_RUN="${1:-60}"

cmake --build "$BUILD_DIR" --target idle-poll-benchmark ups-simulator ups_serial >/dev/null

WORK="$(mktemp -d)"
SIM_PID=""
cleanup() {
  if [[ -n "$SIM_PID" ]]; then
    echo quit >&3 2>/dev/null || true
    exec 3>&- || true
    wait "$SIM_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# The simulator quits when its control input ends: keep a writer open on a fifo.
mkfifo "$WORK/control"
"$BUILD_DIR/bin/ups-simulator" --link "$WORK/ttyUPS" <"$WORK/control" >"$WORK/simulator.out" 2>&1 &
SIM_PID=$!
exec 3>"$WORK/control"
for _ in $(seq 100); do
  [[ -e "$WORK/ttyUPS" ]] && break
  sleep 0.1
done
[[ -e "$WORK/ttyUPS" ]] || { echo "simulator did not start" >&2; exit 1; }

export UPS_SERIAL_EXTRA_PORTS="$WORK/ttyUPS=0403:6001"
export QT_QPA_PLATFORM=offscreen
/usr/bin/time -f "whole process: %e s wall, %U s user, %S s system, %P of one core, %M KiB peak" \
  "$BUILD_DIR/bin/idle-poll-benchmark" "$SECONDS_TO_RUN"
