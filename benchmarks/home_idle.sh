#!/usr/bin/env bash
# Idle cost of the whole program on its home page: the real window against
# the simulator, polled every second, for SECONDS (default 60) shown on the
# home page after the first-start tutorial was closed, then SECONDS hidden.
# Reachability asks a loopback HTTP server, so nothing leaves the machine.
# Prints the benchmark's own figures (with the simulator's processor time
# over the same spans) and /usr/bin/time's for the whole process. With
# --route /block_monitoring/ the spans are measured on the block diagram,
# entered after the home page.
#
#     benchmarks/home_idle.sh [SECONDS] [--route /block_monitoring/]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SECONDS_TO_RUN="60"
if [[ $# -gt 0 && "$1" != --* ]]; then SECONDS_TO_RUN="$1"; shift; fi

cmake --build "$BUILD_DIR" --target home-idle-benchmark ups-simulator ups_serial >/dev/null

WORK="$(mktemp -d)"
SIM_PID=""
HTTP_PID=""
cleanup() {
  if [[ -n "$SIM_PID" ]]; then
    echo quit >&3 2>/dev/null || true
    exec 3>&- || true
    wait "$SIM_PID" 2>/dev/null || true
  fi
  if [[ -n "$HTTP_PID" ]]; then
    kill "$HTTP_PID" 2>/dev/null || true
    wait "$HTTP_PID" 2>/dev/null || true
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

# A loopback answer for the reachability check.
PORT="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')"
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$WORK" >"$WORK/http.out" 2>&1 &
HTTP_PID=$!

export UPS_SIMULATOR_PID="$SIM_PID"
export UPS_SERIAL_EXTRA_PORTS="$WORK/ttyUPS=0403:6001"
export VANTELO_REACHABILITY_ENDPOINTS="http://127.0.0.1:$PORT/"
export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config"
export PATH="$ROOT/tests/support/bin:$PATH" VANTELO_SHUTDOWN_LOG="$WORK/shutdown.log"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
/usr/bin/time -f "whole process: %e s wall, %U s user, %S s system, %P of one core, %M KiB peak" \
  "$BUILD_DIR/bin/home-idle-benchmark" "$SECONDS_TO_RUN" "$@"
