#!/usr/bin/env bash
# Runs the program under AddressSanitizer against the UPS simulator: builds
# `vantelo` with -fsanitize=address into build-asan/ (separate from the normal
# build), starts it headless, waits until it has found the simulator, polled
# it and stored a status row, then sends SIGTERM and fails on any sanitizer
# report, a non-zero exit, a UPS command other than polling or a `shutdown`
# call. Halfway through, the mains fail and return at the simulator, so the
# events of both must be in the database too.
#
#     scripts/asan-check.sh [SECONDS]   # run time before SIGTERM (default 20)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ASAN_DIR="${ASAN_DIR:-$ROOT/build-asan}"
RUN_SECONDS="${1:-20}"

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
cmake -S "$ROOT" -B "$ASAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address -fno-omit-frame-pointer" \
  -DCMAKE_C_FLAGS="-fsanitize=address -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address" >/dev/null
cmake --build "$ASAN_DIR" --parallel "${BUILD_JOBS:-4}" --target vantelo ups-simulator ups_serial

WORK="$(mktemp -d)"
SIM_PID=""
APP_PID=""
cleanup() {
  if [[ -n "$APP_PID" ]]; then kill "$APP_PID" 2>/dev/null || true; wait "$APP_PID" 2>/dev/null || true; fi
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
"$ASAN_DIR/bin/ups-simulator" --link "$WORK/ttyUPS" --log "$WORK/ups.log" <"$WORK/control" >"$WORK/simulator.out" 2>&1 &
SIM_PID=$!
exec 3>"$WORK/control"
for _ in $(seq 100); do
  [[ -e "$WORK/ttyUPS" ]] && break
  sleep 0.1
done
[[ -e "$WORK/ttyUPS" ]] || { echo "simulator did not start" >&2; exit 1; }

mkdir -p "$WORK/data" "$WORK/config" "$WORK/home" "$WORK/runtime"
chmod 700 "$WORK/runtime"
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
export UPS_SERIAL_EXTRA_PORTS="$WORK/ttyUPS=0403:6001"
export QT_QPA_PLATFORM=offscreen
export PATH="$ROOT/tests/support/bin:$PATH"
# Refuse to go on when `shutdown` would still be anything but the stand-in.
[ "$(command -v shutdown)" = "$ROOT/tests/support/bin/shutdown" ] \
  || { echo "refusing to run: shutdown resolves to '$(command -v shutdown)', not the recording stand-in" >&2; exit 1; }
export VANTELO_SHUTDOWN_LOG="$WORK/shutdown.log"
# Leaks of the toolkit's own one-time allocations are not ours to judge here.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:exitcode=86"
# The sanitizer's own dlopen is the caller the loader sees, so the program's
# run path does not lead to the serial library: name its folder.
export LD_LIBRARY_PATH="$ASAN_DIR/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
# Record every few seconds so one run sees rows arrive.
mkdir -p "$XDG_DATA_HOME/vantelo"
cat >"$XDG_DATA_HOME/vantelo/preferences.json" <<'JSON'
{"is_data_recording_enabled": true,
 "status_recording_key": "{\"recordingInterval\":\"day\",\"maxRecordingPeriod\":1,\"recordingToDatabasePeriod\":2,\"databaseSize\":null}"}
JSON

"$ASAN_DIR/bin/vantelo" >"$WORK/vantelo.out" 2>&1 &
APP_PID=$!
sleep $((RUN_SECONDS / 2))
echo "mains fail" >&3
sleep 4
echo "mains return" >&3
sleep $((RUN_SECONDS - RUN_SECONDS / 2))
kill -TERM "$APP_PID"
status=0
wait "$APP_PID" || status=$?
APP_PID=""

DB="$XDG_DATA_HOME/vantelo/corvane_nobreak_management_service.db"
rows=$(sqlite3 "$DB" "SELECT COUNT(*) FROM status_history" 2>/dev/null || echo 0)
events=$(sqlite3 "$DB" "SELECT COUNT(*) FROM events_and_failures" 2>/dev/null || echo 0)
polls=$(grep -c ' Q1$' "$WORK/ups.log" || true)
others=$(grep -v -E ' (Q1|I|F)$' "$WORK/ups.log" || true)

failed=0
if grep -q "AddressSanitizer" "$WORK/vantelo.out"; then
  echo "AddressSanitizer report:" >&2
  cat "$WORK/vantelo.out" >&2
  failed=1
fi
[[ "$status" -eq 0 ]] || { echo "exit status $status" >&2; tail -40 "$WORK/vantelo.out" >&2; failed=1; }
[[ "$polls" -gt 0 ]] || { echo "the simulator was never polled" >&2; failed=1; }
[[ "$rows" -gt 0 ]] || { echo "no status row was recorded" >&2; failed=1; }
[[ "$events" -ge 2 ]] || { echo "the mains failure and return were not both recorded ($events events)" >&2; failed=1; }
[[ -z "$others" ]] || { echo "unexpected UPS commands: $others" >&2; failed=1; }
[[ ! -s "$WORK/shutdown.log" ]] || { echo "shutdown was called: $(cat "$WORK/shutdown.log")" >&2; failed=1; }
echo "polls: $polls, status rows: $rows, events: $events, exit status: $status"
exit "$failed"
