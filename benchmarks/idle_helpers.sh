# Shared by the idle benchmarks (sourced): the UPS simulator on a
# pseudo-terminal, the floors beside it on simulators of their own, and an X
# server whose processor time counts with the program's. Each start_* sets
# a *_PID variable; stop_all ends what was started, in reverse order.
# Needs ROOT, BUILD_DIR and WORK.

STARTED_PIDS=()
SIMULATOR_FDS=()

# start_simulator NAME: a simulator linked at $WORK/NAME; sets SIM_PID.
start_simulator() {
  local name="$1" fd
  mkfifo "$WORK/$name.control"
  "$BUILD_DIR/bin/ups-simulator" --link "$WORK/$name" <"$WORK/$name.control" >"$WORK/$name.out" 2>&1 &
  SIM_PID=$!
  # The simulator quits when its control input ends: keep a writer open.
  exec {fd}>"$WORK/$name.control"
  SIMULATOR_FDS+=("$fd")
  STARTED_PIDS+=("$SIM_PID")
  for _ in $(seq 100); do
    [[ -e "$WORK/$name" ]] && return 0
    sleep 0.1
  done
  echo "simulator $name did not start" >&2
  return 1
}

# start_floor: the two floors, each on a simulator of its own: the one in C
# (build/bin/idle-floor, writing one character every 10 ms and waiting with
# poll(2), as the program does), which the figures are set against, and the
# one in Python; each polls at its own phase of the wall-clock second (half
# and a quarter second in), away from the program's whole seconds. Sets
# FLOOR_PID and PYTHON_FLOOR_PID.
start_floor() {
  start_simulator ttyFloor || return 1
  "$BUILD_DIR/bin/idle-floor" "$WORK/ttyFloor" &
  FLOOR_PID=$!
  STARTED_PIDS+=("$FLOOR_PID")
  start_simulator ttyPythonFloor || return 1
  python3 "$ROOT/benchmarks/idle_floor.py" "$WORK/ttyPythonFloor" &
  PYTHON_FLOOR_PID=$!
  STARTED_PIDS+=("$PYTHON_FLOOR_PID")
}

# start_ups_and_floor: the program's simulator at $WORK/ttyUPS and the floors
# beside it, their pids exported for the benchmark program.
start_ups_and_floor() {
  start_simulator ttyUPS || return 1
  export UPS_SIMULATOR_PID="$SIM_PID"
  start_floor || return 1
  export IDLE_FLOOR_PID="$FLOOR_PID" IDLE_PYTHON_FLOOR_PID="$PYTHON_FLOOR_PID"
}

# start_xvfb: a virtual X server for the program; sets XVFB_PID and DISPLAY.
start_xvfb() {
  local displayfd
  # Xvfb writes the display number it took to this descriptor.
  mkfifo "$WORK/display"
  exec {displayfd}<>"$WORK/display"
  Xvfb -displayfd "$displayfd" -screen 0 1920x1080x24 -nolisten tcp >"$WORK/xvfb.out" 2>&1 &
  XVFB_PID=$!
  STARTED_PIDS+=("$XVFB_PID")
  local number=""
  read -r -t 20 number <&"$displayfd" || true
  exec {displayfd}>&-
  [[ -n "$number" ]] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$number"
}

stop_all() {
  local fd pid i
  for fd in "${SIMULATOR_FDS[@]}"; do
    echo quit >&"$fd" 2>/dev/null || true
    exec {fd}>&- || true
  done
  for ((i = ${#STARTED_PIDS[@]} - 1; i >= 0; i--)); do
    pid="${STARTED_PIDS[$i]}"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$WORK"
}
