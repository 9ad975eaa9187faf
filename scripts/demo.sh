#!/usr/bin/env bash
# Installs dependencies, builds, starts the UPS simulator on a pseudo-terminal
# and the program's window against it (on a virtual X server when there is no
# display). The recording stand-in for `shutdown` comes first
# on PATH, so the demo can never power the machine off (its calls land in
# $DEMO_DIR/shutdown.log).
#
#   DEMO_PROGRAM=build/bin/ups-monitor scripts/demo.sh   # the console monitor instead
#   DEMO_SECONDS=10 scripts/demo.sh                   # stop on its own
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
DEMO_PROGRAM="${DEMO_PROGRAM:-$BUILD_DIR/bin/vantelo}"
DEMO_SECONDS="${DEMO_SECONDS:-}"

"$ROOT/scripts/install-deps.sh"
# The first build takes minutes: its progress shows, a line at a time.
echo "Compilando o Vantelo (na primeira vez leva alguns minutos)..."
"$ROOT/scripts/build.sh" | { grep --line-buffered -E '^\[[0-9]+/[0-9]+\]|error|warning|FAILED' || true; }

DEMO_DIR="$(mktemp -d)"
CONTROL="$DEMO_DIR/control"
mkfifo "$CONTROL"
SIM_PID=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  if [ -n "$SIM_PID" ]; then kill "$SIM_PID" 2>/dev/null || true; wait "$SIM_PID" 2>/dev/null || true; fi
  rm -rf "$DEMO_DIR"
}
trap cleanup EXIT

# The simulator reads control lines from the fifo; write to fd 3 to script it,
# e.g. `echo "mains fail" >&3`.
"$BUILD_DIR/bin/ups-simulator" --link "$DEMO_DIR/ttyUPS" --log "$DEMO_DIR/ups.log" <"$CONTROL" >"$DEMO_DIR/simulator.out" &
SIM_PID=$!
exec 3>"$CONTROL"
for _ in $(seq 100); do
  [ -L "$DEMO_DIR/ttyUPS" ] && break
  sleep 0.05
done
[ -L "$DEMO_DIR/ttyUPS" ] || { echo "the simulator did not start" >&2; exit 1; }
echo "UPS simulator on $DEMO_DIR/ttyUPS (commands logged to $DEMO_DIR/ups.log)"

export PATH="$ROOT/tests/support/bin:$PATH"
# Refuse to go on when `shutdown` would still be anything but the stand-in.
[ "$(command -v shutdown)" = "$ROOT/tests/support/bin/shutdown" ] \
  || { echo "refusing to run: shutdown resolves to '$(command -v shutdown)', not the recording stand-in" >&2; exit 1; }
export VANTELO_SHUTDOWN_LOG="$DEMO_DIR/shutdown.log"
export UPS_SERIAL_EXTRA_PORTS="$DEMO_DIR/ttyUPS=0403:6001"

# Its own settings and database, so the demo leaves the user's alone.
export XDG_DATA_HOME="$DEMO_DIR/data" XDG_CONFIG_HOME="$DEMO_DIR/config"
RUN=("$DEMO_PROGRAM")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  echo "no display: running on a virtual X server (xvfb-run)"
  RUN=(xvfb-run -a -s "-screen 0 1920x1080x24" "$DEMO_PROGRAM")
fi
if [ -n "$DEMO_SECONDS" ]; then
  timeout --signal=TERM "$DEMO_SECONDS" "${RUN[@]}" || [ $? -eq 124 ]
else
  "${RUN[@]}"
fi
