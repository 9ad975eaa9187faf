#!/usr/bin/env bash
# Idle cost of the core: the status poll against the UPS simulator for
# SECONDS (default 60), beside the floors over the same span: the one in C
# (benchmarks/idle_floor.c, a bare poll of a simulator of its own, paced as
# the program paces its writes), which the ratio is taken against, and the
# one in Python (benchmarks/idle_floor.py). Processor time is counted in
# exact nanoseconds of run time (benchmarks/process_time.h). Prints the
# benchmark's own figure (measured from the first reading) beside the
# floors, and /usr/bin/time's for the whole process.
#
#     benchmarks/idle_cost.sh [SECONDS]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SECONDS_TO_RUN="${1:-60}"

cmake --build "$BUILD_DIR" --target idle-poll-benchmark ups-simulator ups_serial idle-floor >/dev/null

WORK="$(mktemp -d)"
source "$ROOT/benchmarks/idle_helpers.sh"
trap stop_all EXIT

start_ups_and_floor

export UPS_SERIAL_EXTRA_PORTS="$WORK/ttyUPS=0403:6001"
export QT_QPA_PLATFORM=offscreen
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/time -f "whole process: %e s wall, %U s user, %S s system, %P of one core, %M KiB peak" \
  "$BUILD_DIR/bin/idle-poll-benchmark" "$SECONDS_TO_RUN"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
