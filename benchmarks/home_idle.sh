#!/usr/bin/env bash
# Idle cost of the whole program on its home page: the real window against
# the simulator, polled every second, for SECONDS (default 60) shown on the
# home page after the first-start tutorial was closed, then SECONDS on the
# battery (the mains failed, its dialogs closed), then SECONDS hidden.
# Reachability asks a loopback HTTP server, so nothing leaves the machine.
# The window is drawn on a virtual X server (Xvfb), whose processor time
# counts with the program's; --offscreen draws without one. Beside the
# program run the floors (a bare poll of a simulator of its own: in C,
# benchmarks/idle_floor.c, paced as the program paces its writes, and in
# Python, benchmarks/idle_floor.py), measured over the same spans: each
# figure comes with its ratio to the C floor. Processor time is counted in
# exact nanoseconds of run time (benchmarks/process_time.h). Prints the
# benchmark's own figures (with the simulator's processor time) and
# /usr/bin/time's for the whole process.
# With --route /block_monitoring/ the spans are measured on the block
# diagram, entered after the home page; --rounds N measures both spans N
# times in turn and prints the median round of each (by its ratio to the
# C floor), then every round taken together (the sums over the rounds'
# spans) and the battery-to-mains ratio of the median round and of the
# rounds together.
#
#     benchmarks/home_idle.sh [SECONDS] [--route /block_monitoring/] [--rounds N] [--frames DIR] [--offscreen]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SECONDS_TO_RUN="60"
if [[ $# -gt 0 && "$1" != --* ]]; then SECONDS_TO_RUN="$1"; shift; fi
ARGS=()
OFFSCREEN=0
for arg in "$@"; do
  if [[ "$arg" == --offscreen ]]; then OFFSCREEN=1; else ARGS+=("$arg"); fi
done

cmake --build "$BUILD_DIR" --target home-idle-benchmark ups-simulator ups_serial idle-floor >/dev/null

WORK="$(mktemp -d)"
source "$ROOT/benchmarks/idle_helpers.sh"
trap stop_all EXIT

start_ups_and_floor
if [[ $OFFSCREEN == 1 ]]; then
  export QT_QPA_PLATFORM=offscreen
else
  start_xvfb
  export QT_QPA_PLATFORM=xcb X_SERVER_PID="$XVFB_PID"
fi

# The span on battery: the benchmark fails the mains through the
# simulator's control input, closes what that opens and measures the window
# on battery beside the span on the mains, then brings the mains back.
battery_span() {
  export UPS_SIMULATOR_CONTROL="$WORK/ttyUPS.control"
}
battery_span

# A loopback answer for the reachability check.
PORT="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')"
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$WORK" >"$WORK/http.out" 2>&1 &
STARTED_PIDS+=("$!")

export UPS_SERIAL_EXTRA_PORTS="$WORK/ttyUPS=0403:6001"
export VANTELO_REACHABILITY_ENDPOINTS="http://127.0.0.1:$PORT/"
export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config"
export PATH="$ROOT/tests/support/bin:$PATH" VANTELO_SHUTDOWN_LOG="$WORK/shutdown.log"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/time -f "whole process: %e s wall, %U s user, %S s system, %P of one core, %M KiB peak" \
  "$BUILD_DIR/bin/home-idle-benchmark" "$SECONDS_TO_RUN" "${ARGS[@]}"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
