#!/usr/bin/env bash
# Idle cost of the core: the status poll against the UPS simulator for
# SECONDS (default 60), beside the floors over the same span: the one in C
# (benchmarks/idle_floor.c, a bare poll of a simulator of its own, paced as
# the program paces its writes), which the ratio is taken against, and the
# one in Python (benchmarks/idle_floor.py). Processor time is counted in
# exact nanoseconds of run time (benchmarks/process_time.h). Prints the
# benchmark's own figure (measured from the first reading) beside the
# floors, and /usr/bin/time's for the whole process. With --rounds N the
# poll runs N times in turn beside the same floors, and the median round (by
# its ratio to the C floor) is printed after them.
#
#     benchmarks/idle_cost.sh [SECONDS] [--rounds N]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SECONDS_TO_RUN="60"
ROUNDS=1
while [[ $# -gt 0 ]]; do
  case "$1" in
    --rounds) ROUNDS="$2"; shift 2 ;;
    *) SECONDS_TO_RUN="$1"; shift ;;
  esac
done

cmake --build "$BUILD_DIR" --target idle-poll-benchmark ups-simulator ups_serial idle-floor >/dev/null

WORK="$(mktemp -d)"
source "$ROOT/benchmarks/idle_helpers.sh"
trap stop_all EXIT

start_ups_and_floor

export UPS_SERIAL_EXTRA_PORTS="$WORK/ttyUPS=0403:6001"
export QT_QPA_PLATFORM=offscreen
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
RATIOS=()
for ((round = 1; round <= ROUNDS; round++)); do
  line="$(/usr/bin/time -f "whole process: %e s wall, %U s user, %S s system, %P of one core, %M KiB peak" \
    "$BUILD_DIR/bin/idle-poll-benchmark" "$SECONDS_TO_RUN" 2>&1)"
  echo "round $round: $line"
  ratio="$(grep -o '([0-9.]*x)' <<<"$line" | head -1 | tr -d '()x')"
  [[ -n "$ratio" ]] && RATIOS+=("$ratio")
done
if [[ ${#RATIOS[@]} -gt 1 ]]; then
  echo "median of ${#RATIOS[@]} rounds: $(printf '%s\n' "${RATIOS[@]}" | sort -g | awk '{v[NR]=$1} END {print (NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2) "x the C floor"}')"
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
