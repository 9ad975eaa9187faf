#!/usr/bin/env bash
# Runs the real program (build/bin/vantelo, headless) against the UPS
# simulator with bad files and bad replies, and checks that it starts, keeps
# polling, tells each failure once and keeps every event record it can.
# Needs root for the read-only mounts and the small tmpfs (a full disk).
#
#     scripts/reliability-check.sh [SCENARIO...]
#
# Scenarios (all by default): readonly-folder readonly-parent damaged-settings
# reset-settings-history garbage-database newer-database full-disk full-disk-settings bad-replies
# refused-replies refused-recording damaged-database-start link-lost-countdown
# crash-countdown damaged-settings-restore silent-smtp cold-big-file-start upgrade-start
# foreign-lock-start small-disk-wal mains-back-after-ups-command oberix-late-network memory.
# The four from cold-big-file-start to small-disk-wal run the program pinned to CPU PINNED_CPU
# (default 0); run the whole script under taskset to pin the others.
# BIG_FILE_ROWS=N is the history of the two big-file starts (default 5000000, about 1 GB each).
# KEEP_WORK=1 keeps the scenarios' folders (logs, files) for a look afterwards.
# SILENT_SMTP_CPUS=LIST (taskset's form, default 0) is what silent-smtp pins the program to.
# BAD_REPLY_ROUNDS=N sends 4N bad replies (default 10). `memory` takes about 20 minutes: 150 mains flaps and 600 bad replies with
# nobody at the screen, resident memory sampled before and after.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${BIN:-$ROOT/build/bin}"
SCENARIOS=("$@")
[[ ${#SCENARIOS[@]} -gt 0 ]] || SCENARIOS=(readonly-folder readonly-parent damaged-settings reset-settings-history garbage-database
  newer-database full-disk full-disk-settings bad-replies refused-replies refused-recording
  damaged-database-start link-lost-countdown crash-countdown damaged-settings-restore silent-smtp
  cold-big-file-start upgrade-start foreign-lock-start small-disk-wal
  mains-back-after-ups-command oberix-late-network memory)

WORK="$(mktemp -d)"
SIM_PID=""
APP_PID=""
MOUNTS=()
FAILED=0

stop_app() {
  if [[ -n "$APP_PID" ]]; then
    kill -TERM "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
  fi
}
# A session bus with an unlocked keyring, for a scenario whose settings live
# in the secure store; stop_keyring ends both.
KEYRING_PIDS=()
start_keyring() {
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
  export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p <<<"$bus")"
  KEYRING_PIDS+=("$(sed -n 2p <<<"$bus")")
  eval "$(printf 'vantelo-test\n' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null | sed 's/^/export /')"
  local keyring
  keyring=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID org.freedesktop.secrets 2>/dev/null | tr -dc '0-9')
  [[ -n "$keyring" ]] && KEYRING_PIDS=("$keyring" "${KEYRING_PIDS[@]}")
}
stop_keyring() {
  for pid in "${KEYRING_PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  KEYRING_PIDS=()
  unset DBUS_SESSION_BUS_ADDRESS
}
stop_simulator() {
  if [[ -n "$SIM_PID" ]]; then
    echo quit >&3 2>/dev/null || true
    exec 3>&- || true
    wait "$SIM_PID" 2>/dev/null || true
    SIM_PID=""
  fi
}
cleanup() {
  stop_app
  stop_simulator
  stop_keyring
  [[ -n "${SILENT_PID:-}" ]] && kill -TERM "$SILENT_PID" 2>/dev/null
  [[ -n "${OBERIX_PID:-}" ]] && kill -TERM "$OBERIX_PID" 2>/dev/null
  for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do umount "${MOUNTS[$i]}" 2>/dev/null || true; done
  if [[ -n "${KEEP_WORK:-}" ]]; then echo "scenario folders kept in $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

fail() { echo "  FAIL: $*"; FAILED=1; }
pass() { echo "  ok: $*"; }

# One scenario's folders, the simulator and the environment.
setup() {
  S="$WORK/$1"
  mkdir -p "$S/data" "$S/config" "$S/home" "$S/runtime"
  chmod 700 "$S/runtime"
  mkfifo "$S/control"
  "$BIN/ups-simulator" --link "$S/ttyUPS" --log "$S/ups.log" <"$S/control" >"$S/simulator.out" 2>&1 &
  SIM_PID=$!
  exec 3>"$S/control"
  for _ in $(seq 100); do [[ -e "$S/ttyUPS" ]] && break; sleep 0.1; done
  export HOME="$S/home" XDG_DATA_HOME="$S/data" XDG_CONFIG_HOME="$S/config" XDG_RUNTIME_DIR="$S/runtime"
  export UPS_SERIAL_EXTRA_PORTS="$S/ttyUPS=0403:6001"
  export QT_QPA_PLATFORM=offscreen
  export PATH="$ROOT/tests/support/bin:${PATH}"
  export VANTELO_SHUTDOWN_LOG="$S/shutdown.log"
  export VANTELO_REACHABILITY_ENDPOINTS="http://127.0.0.1:9/"
  DB="$S/data/vantelo/corvane_nobreak_management_service.db"
  PREFS="$S/data/vantelo/preferences.json"
}
# Settings with the automatic shutdown on (one minute) and recording every 2 s.
write_settings() {
  mkdir -p "$(dirname "$1")"
  cat >"$1" <<'JSON'
{"is_shutdown_enabled_key": true, "awake_time_key": 1, "shutdown_timer": 1, "shutdown_popup": 5,
 "is_data_recording_enabled": true,
 "status_recording_key": "{\"recordingInterval\":\"day\",\"maxRecordingPeriod\":1,\"recordingToDatabasePeriod\":2,\"databaseSize\":null}"}
JSON
}
start_app() {
  "$BIN/vantelo" >>"$S/vantelo.out" 2>&1 &
  APP_PID=$!
  sleep "${1:-6}"
}
# The program dies without a word (no clean-up of its own).
crash_app() {
  kill -KILL "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
}
now() { date +%s.%N; }
# Seconds from epoch time $1 to the first line of the UPS log with command $2.
command_after() {
  local line
  line=$(grep -m1 " $2\$" "$S/ups.log" 2>/dev/null | cut -d' ' -f1)
  [[ -n "$line" ]] || { echo "never"; return; }
  echo "$(date -d "$line" +%s.%N) $1" | awk '{printf "%.1f", $1 - $2}'
}
# A scenario's program on the simulator, the mains failed 20 s ago (at T0).
outage_of_20s() {
  setup "$1"
  write_settings "$PREFS"
  start_app 6
  T0=$(now)
  echo "mains fail" >&3
  sleep 20
}
sql() { sqlite3 "$DB" "$1" 2>/dev/null || echo "?"; }
events() { sql "SELECT COUNT(*) FROM events_and_failures WHERE event_description = '$1' AND alert_description = '$2'"; }
count() { local n; n=$(grep -c "$1" "$2" 2>/dev/null); echo "${n:-0}"; }
polls() { count ' Q1$' "$S/ups.log"; }
told() { count "storage failure: " "$S/vantelo.out"; }
told_kinds() { grep 'storage failure: ' "$S/vantelo.out" | cut -c1-140 | sort -u | tr '\n' '|'; }
# At least one failure told.
check_told() { [[ "$(told)" -ge 1 ]] && pass "told: $(told_kinds)" || fail "nothing told"; }
# Exactly one failure told.
check_told_once() {
  [[ "$(told)" -eq 1 ]] && pass "told once: $(grep 'storage failure: ' "$S/vantelo.out" | cut -c1-120)" ||
    fail "told $(told) times"
}
database_sum() { sha256sum "$DB" | cut -d' ' -f1; }
# At least one failure told, and none of them twice.
check_told_once_each() {
  check_told
  local kinds
  kinds=$(grep 'storage failure: ' "$S/vantelo.out" | sed 's/(.*//' | sort | uniq -d)
  [[ -z "$kinds" ]] && pass "each failure told once" || fail "told more than once: $kinds"
}
rss_kb() { awk '/VmRSS/ {print $2}' "/proc/$APP_PID/status"; }
# A mains failure long enough for the automatic shutdown to start, and back.
mains_flap() {
  echo "mains fail" >&3
  sleep "${1:-4}"
  echo "mains return" >&3
  sleep "${2:-4}"
}
check_common() {
  local before_polls=$1
  local now
  now=$(polls)
  [[ "$now" -gt "$before_polls" ]] && pass "keeps polling ($now polls)" || fail "no polling after the failure"
  kill -0 "$APP_PID" 2>/dev/null && pass "still running" || fail "the program ended: $(tail -5 "$S/vantelo.out")"
}
finish() {
  stop_app
  stop_simulator
}

scenario_readonly_folder() {
  echo "read-only data folder (settings readable, nothing writable):"
  setup readonly-folder
  write_settings "$PREFS"
  mount --bind "$S/data/vantelo" "$S/data/vantelo" && MOUNTS+=("$S/data/vantelo")
  mount -o remount,ro,bind "$S/data/vantelo"
  start_app 6
  local p
  p=$(polls)
  mains_flap 8 4
  check_common "$p"
  check_told_once_each
  grep -q '^+1' "$S/shutdown.log" 2>/dev/null && pass "automatic shutdown ran from the settings read (shutdown $(tr '\n' ' ' <"$S/shutdown.log"))" ||
    fail "the automatic shutdown did not run"
  finish
}

scenario_readonly_parent() {
  echo "read-only parent folder (no data folder can be made):"
  setup readonly-parent
  mount --bind "$S/data" "$S/data" && MOUNTS+=("$S/data")
  mount -o remount,ro,bind "$S/data"
  start_app 6
  check_common 0
  grep -q 'cannot take the single-instance lock' "$S/vantelo.out" && pass "lock failure logged, the program runs on" ||
    fail "no lock failure logged"
  check_told
  finish
}

scenario_damaged_settings() {
  echo "damaged settings file:"
  setup damaged-settings
  mkdir -p "$(dirname "$PREFS")"
  printf '{"is_shutdown_enabled_key": tr' >"$PREFS"
  start_app 6
  check_common 0
  [[ -f "$PREFS.damaged" ]] && pass "kept as $(basename "$PREFS.damaged")" || fail "no kept copy"
  [[ "$(grep -c 'settings file .* is damaged' "$S/vantelo.out")" -eq 1 ]] && pass "told once" || fail "not told once"
  finish
}

scenario_reset_settings_history() {
  echo "both settings files damaged over ten days of history:"
  setup reset-settings-history
  write_settings "$PREFS"
  start_app 6
  stop_app
  # Ten days of readings, one a minute, the newest an hour old.
  sql "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 14400)
       INSERT INTO status_history (input_voltage, output_voltage, power, frequency, battery_charge,
         battery_voltage, temperature, status, created_at)
       SELECT 220, 220, 30, 60, 100, 27, 30, 0, datetime('now', 'localtime', '-1 hour', '-' || i || ' minutes')
       FROM n" >/dev/null
  local history
  history=$(sql "SELECT COUNT(*) FROM status_history")
  printf '{"is_shutdown_enabled_key": tr' >"$PREFS"
  printf '{"is_shut' >"$PREFS.last-good"
  local run
  for run in first restart; do
    # The defaults store a row a minute and would keep one day.
    start_app 75
    check_common 0
    local stored total
    stored=$(sql "SELECT COUNT(*) FROM status_history WHERE created_at > datetime('now', 'localtime', '-10 minutes')")
    total=$(sql "SELECT COUNT(*) FROM status_history")
    [[ "$total" -ge $((history + 1)) ]] && pass "$run: no row deleted ($total rows, $stored of the last minutes)" ||
      fail "$run: $total rows of $history and more"
    stop_app
  done
  [[ "$(grep -c 'settings file .* is damaged' "$S/vantelo.out")" -eq 1 ]] && pass "the reset told once" ||
    fail "the reset not told once"
  grep -q '"recording_settings_lost_key": true' "$PREFS" && pass "the history is kept until recording is set again" ||
    fail "no mark of the lost settings in $(cat "$PREFS")"
  finish
}

scenario_garbage_database() {
  echo "garbage database file:"
  setup garbage-database
  write_settings "$PREFS"
  head -c 65536 /dev/urandom >"$DB"
  local sum
  sum=$(database_sum)
  start_app 6
  mains_flap 3 3
  check_common 0
  check_told_once
  [[ "$(database_sum)" == "$sum" ]] && pass "the file is untouched" || fail "the file was changed"
  finish
}

scenario_newer_database() {
  echo "database of a newer version:"
  setup newer-database
  write_settings "$PREFS"
  mkdir -p "$(dirname "$DB")"
  sqlite3 "$DB" "CREATE TABLE events_and_failures (id INTEGER PRIMARY KEY, event_description TEXT, alert_description TEXT, is_failure BOOLEAN, created_at DATETIME); PRAGMA user_version = 1000;"
  local sum
  sum=$(database_sum)
  start_app 6
  mains_flap 3 3
  check_common 0
  check_told_once
  stop_app
  [[ "$(database_sum)" == "$sum" ]] && pass "nothing written into it" || fail "the file was written"
  finish
}

scenario_full_disk() {
  echo "full disk (a 2 MB tmpfs):"
  setup full-disk
  mount -t tmpfs -o size=2m tmpfs "$S/data" && MOUNTS+=("$S/data")
  write_settings "$PREFS"
  start_app 6
  # Fill the disk, then fail and return the mains: their records cannot be written.
  dd if=/dev/zero of="$S/data/filler" bs=64k 2>/dev/null
  sleep 3
  local p
  p=$(polls)
  mains_flap 3 3
  check_common "$p"
  check_told_once_each
  # Space again: the kept records reach the database at the next record.
  rm -f "$S/data/filler"
  echo "mains fail" >&3
  sleep 3
  echo "mains return" >&3
  sleep 3
  stop_app
  local kept
  kept=$(sqlite3 "$DB" "SELECT COUNT(*) FROM events_and_failures WHERE alert_description LIKE '%' " 2>/dev/null || echo 0)
  [[ "$kept" -ge 4 ]] && pass "$kept event records stored, those made while the disk was full included" ||
    fail "only $kept event records stored"
  finish
}

scenario_bad_replies() {
  local rounds=${BAD_REPLY_ROUNDS:-10}
  echo "bad replies ($((rounds * 4)): two lines, stray CR, oversized numbers):"
  setup bad-replies
  write_settings "$PREFS"
  start_app 6
  local normal
  normal="(215.0 215.0 220.0 023 60.0 13.6 25.0 00000000"
  for i in $(seq 1 "$rounds"); do
    echo "next $normal\\r(000.0 000.0 220.0 023 00.0 12.1 25.0 10000000" >&3; sleep 1
    echo "next $normal\\r" >&3; sleep 1
    echo "next (215.0 215.0 100000000000000000000.0 023 60.0 13.6 25.0 00000000" >&3; sleep 1
    echo "next (215.0 215.0 220.0 023 60.0 13.6 1000000000000000000000000000000.0 00000000" >&3; sleep 1
  done
  sleep 3
  stop_app
  local mains absurd
  mains=$(sqlite3 "$DB" "SELECT COUNT(*) FROM events_and_failures WHERE alert_description LIKE '%Falha%rede%' OR event_description LIKE '%Shutdown%'" 2>/dev/null || echo 0)
  absurd=$(sqlite3 "$DB" "SELECT COUNT(*) FROM status_history WHERE input_voltage > 1000 OR output_voltage > 1000 OR temperature > 1000" 2>/dev/null || echo 0)
  local temp
  temp=$(sqlite3 "$DB" "SELECT COUNT(*) FROM events_and_failures WHERE alert_description LIKE '%-%'" 2>/dev/null || echo 0)
  [[ "$mains" -eq 0 ]] && pass "no false mains failure or shutdown" || fail "$mains false mains/shutdown records"
  [[ "$absurd" -eq 0 ]] && pass "no stored row with an absurd value" || fail "$absurd absurd rows"
  [[ "$temp" -eq 0 ]] && pass "no event with a negative value" || fail "$temp events with negative values"
  [[ ! -s "$S/shutdown.log" ]] && pass "no shutdown called" || fail "shutdown called: $(tr '\n' ' ' <"$S/shutdown.log")"
  finish
}

scenario_refused_replies() {
  echo "refused replies (a reading below zero, then replies the link refuses):"
  setup refused-replies
  write_settings "$PREFS"
  echo "set temperature -5" >&3
  start_app 6
  local t0 failed_at
  t0=$(now)
  # Rows of the second the mains failed may still carry the reading before it.
  failed_at=$(date -d '+2 seconds' '+%Y-%m-%d %H:%M:%S')
  echo "mains fail" >&3
  sleep 8
  grep -qx '+1' "$S/shutdown.log" 2>/dev/null && pass "a reading at -5.0 °C on battery started the shutdown (shutdown +1)" ||
    fail "no shutdown from the readings at -5.0 °C: $(tr '\n' ' ' <"$S/shutdown.log" 2>/dev/null)"
  local cold
  cold=$(sql "SELECT COUNT(*) FROM status_history WHERE temperature < 0 AND CAST(input_voltage AS REAL) = 0")
  [[ "$cold" != "?" && "$cold" -ge 1 ]] && pass "$cold rows stored at 0 V and -5.0 °C" || fail "no row at 0 V and -5.0 °C ($cold)"
  # Replies the link refuses (a temperature too wide): after the seventh the
  # link is down, and nothing is stored until a valid reply.
  echo "set temperature 1000" >&3
  sleep 12
  local before after
  before=$(sql "SELECT COUNT(*) FROM status_history")
  sleep 20
  after=$(sql "SELECT COUNT(*) FROM status_history")
  [[ "$before" == "$after" ]] && pass "no row stored over 20 s of refused replies ($after rows)" ||
    fail "$((after - before)) rows stored from refused replies"
  local stale
  stale=$(sql "SELECT COUNT(*) FROM status_history WHERE CAST(input_voltage AS REAL) > 0 AND created_at > '$failed_at'")
  [[ "$stale" == "0" ]] && pass "no stale mains reading stored after the failure" || fail "$stale rows of a stale mains reading"
  echo "set temperature -5" >&3
  sleep 8
  after=$(sql "SELECT COUNT(*) FROM status_history")
  [[ "$after" -gt "$before" ]] && pass "recording again after a valid reply ($((after - before)) rows)" ||
    fail "no recording after a valid reply"
  # The UPS command falls due a minute after the mains failed.
  sleep 20
  local s01
  s01=$(command_after "$t0" S01)
  [[ "$s01" != "never" ]] && pass "UPS command S01 ${s01} s after the mains failed" || fail "S01 never sent"
  [[ "$(events Shutdown 'Shutdown iniciado')" == "1" ]] && pass "one \"Shutdown iniciado\"" ||
    fail "$(events Shutdown 'Shutdown iniciado') \"Shutdown iniciado\" records"
  finish
}

scenario_refused_recording() {
  echo "refused replies while recording every second:"
  setup refused-recording
  mkdir -p "$(dirname "$PREFS")"
  cat >"$PREFS" <<'JSON'
{"is_data_recording_enabled": true,
 "status_recording_key": "{\"recordingInterval\":\"day\",\"maxRecordingPeriod\":1,\"recordingToDatabasePeriod\":1,\"databaseSize\":null}"}
JSON
  start_app 8
  local valid
  valid=$(sql "SELECT COUNT(*) FROM status_history")
  [[ "$valid" != "?" && "$valid" -ge 3 ]] && pass "$valid rows in the first seconds of valid replies" ||
    fail "no recording before the refused replies ($valid rows)"
  # The tick right after the change may still store the last valid reading.
  local refused_from p
  refused_from=$(date -d '+2 seconds' '+%Y-%m-%d %H:%M:%S')
  p=$(polls)
  echo "set load 1000" >&3
  sleep 8
  local early
  early=$(sql "SELECT COUNT(*) FROM status_history WHERE created_at >= '$refused_from'")
  [[ "$early" == "0" ]] && pass "no row over the first 8 s of refused replies, while the link holds" ||
    fail "$early rows stored from refused replies while the link held"
  sleep 12
  local stored polled
  stored=$(sql "SELECT COUNT(*) FROM status_history WHERE created_at >= '$refused_from'")
  polled=$(($(polls) - p))
  [[ "$stored" == "0" && "$polled" -ge 7 ]] && pass "no row over 20 s of refused replies ($polled polls answered)" ||
    fail "$stored rows stored over 20 s of refused replies ($polled polls)"
  echo "set load 045" >&3
  sleep 8
  local again
  again=$(sql "SELECT COUNT(*) FROM status_history WHERE created_at >= '$refused_from' AND power = 45")
  [[ "$again" != "?" && "$again" -ge 1 ]] && pass "recording again after valid replies ($again rows)" ||
    fail "no recording after valid replies ($again)"
  check_common "$p"
  finish
}

# Starts the program and waits (15 s at most) until it tells a storage
# failure; sets TOLD_AFTER to the seconds it took, or "never".
start_app_until_told() {
  local started
  started=$(now)
  start_app 0
  TOLD_AFTER=never
  for _ in $(seq 150); do
    if [[ "$(told)" -ge 1 ]]; then
      TOLD_AFTER=$(echo "$(now) $started" | awk '{printf "%.1f", $1 - $2}')
      break
    fi
    sleep 0.1
  done
}

scenario_damaged_database_start() {
  local kind
  for kind in garbage failing-check; do
    echo "damaged database at start ($kind), no UPS attached:"
    setup "damaged-database-start-$kind"
    write_settings "$PREFS"
    mkdir -p "$(dirname "$DB")"
    if [[ "$kind" == garbage ]]; then
      head -c 65536 /dev/urandom >"$DB"
    else
      {
        echo "PRAGMA page_size = 4096; CREATE TABLE kept (x TEXT); PRAGMA user_version = 1;"
        for i in $(seq 200); do echo "INSERT INTO kept VALUES ('$(printf 'a%.0s' $(seq 100))$i');"; done
      } | sqlite3 "$DB"
      head -c 64 /dev/zero | tr '\0' '\377' | dd of="$DB" bs=1 seek=$((2 * 4096 + 8)) conv=notrunc 2>/dev/null
      [[ "$(sqlite3 "$DB" 'PRAGMA quick_check(1)' 2>&1)" != ok ]] || fail "the spoilt file still passes its check"
    fi
    local sum
    sum=$(database_sum)
    echo "unplug" >&3
    start_app_until_told
    [[ "$TOLD_AFTER" != never ]] && pass "told ${TOLD_AFTER} s after the start, with no UPS" ||
      fail "not told within 15 s of the start"
    sleep 5
    check_told_once
    grep -A8 'storage failure: ' "$S/vantelo.out" | grep -q "$(basename "$DB")" && pass "the message names the database" ||
      fail "the message does not name the database"
    kill -0 "$APP_PID" 2>/dev/null && pass "still running" || fail "the program ended: $(tail -5 "$S/vantelo.out")"
    stop_app
    [[ "$(database_sum)" == "$sum" ]] && pass "the file is untouched" || fail "the file was changed"
    finish
  done
}

scenario_link_lost_countdown() {
  echo "UPS link lost during the countdown (unplugged at +20 s, back at +120 s, mains still failed):"
  outage_of_20s link-lost-countdown
  echo "unplug" >&3
  sleep 70
  local failures
  failures=$(sql "SELECT COUNT(*) FROM events_and_failures WHERE event_description = 'Shutdown' AND alert_description = 'Falha no evento' AND is_failure IN (1, 'true')")
  [[ "$failures" == "1" ]] && pass "the unsent UPS command recorded once as a failure" ||
    fail "$failures \"Falha no evento\" records"
  [[ "$(count ' S01$' "$S/ups.log")" == "0" ]] && pass "nothing sent while unplugged" || fail "S01 sent while unplugged?"
  sleep 30
  echo "replug" >&3
  sleep 10
  local s01
  s01=$(command_after "$T0" S01)
  [[ "$s01" != "never" ]] && pass "S01 sent after the link came back (${s01} s after the mains failed)" ||
    fail "S01 never sent"
  [[ "$(count ' S01$' "$S/ups.log")" == "1" ]] && pass "sent once" || fail "sent $(count ' S01$' "$S/ups.log") times"
  [[ "$(tr '\n' ' ' <"$S/shutdown.log")" == "+1 " ]] && pass "shutdown called once: +1" ||
    fail "shutdown calls: $(tr '\n' ' ' <"$S/shutdown.log")"
  finish
}

scenario_crash_countdown() {
  echo "the program killed during the countdown, mains back meanwhile:"
  outage_of_20s crash-countdown-back
  crash_app
  echo "mains return" >&3
  start_app 10
  [[ "$(tr '\n' ' ' <"$S/shutdown.log")" == "+1 -c " ]] && pass "the pending shutdown taken back: +1 -c" ||
    fail "shutdown calls: $(tr '\n' ' ' <"$S/shutdown.log")"
  [[ "$(events Shutdown 'Shutdown não executado')" == "1" ]] && pass "\"Shutdown não executado\" recorded" ||
    fail "no \"Shutdown não executado\""
  [[ "$(events 'Atualização em tempo real' 'Rede elétrica reestabelecida')" == "1" ]] && pass "the return of the mains recorded" ||
    fail "the outage never ended in the history"
  finish

  echo "the program killed twice during the countdown, mains still failed:"
  outage_of_20s crash-countdown-failed
  crash_app
  start_app 6
  sleep 14
  crash_app
  start_app 6
  sleep 34
  local s01
  s01=$(command_after "$T0" S01)
  [[ "$s01" != "never" ]] && awk "BEGIN {exit !($s01 >= 59 && $s01 <= 63)}" &&
    pass "S01 at the first deadline, ${s01} s after the mains failed" || fail "S01 at ${s01} s, not at the 60 s deadline"
  [[ "$(tr '\n' ' ' <"$S/shutdown.log")" == "+1 " ]] && pass "shutdown called once: +1" ||
    fail "shutdown calls: $(tr '\n' ' ' <"$S/shutdown.log")"
  [[ "$(events Shutdown 'Shutdown iniciado')" == "1" ]] && pass "one \"Shutdown iniciado\"" ||
    fail "$(events Shutdown 'Shutdown iniciado') \"Shutdown iniciado\" records"
  finish
}

scenario_mains_back_after_ups_command() {
  echo "mains back after the UPS command (S01 at +60 s, mains back at +65 s):"
  outage_of_20s mains-back-after-ups-command
  sleep 45
  local s01
  s01=$(command_after "$T0" S01)
  [[ "$s01" != "never" ]] && pass "S01 sent ${s01} s after the mains failed" || fail "S01 never sent"
  echo "mains return" >&3
  sleep 8
  local c
  c=$(command_after "$T0" C)
  [[ "$c" != "never" ]] && pass "C sent ${c} s after the mains failed" || fail "the UPS command was not cancelled"
  [[ "$(tr '\n' ' ' <"$S/shutdown.log")" == "+1 -c " ]] && pass "the computer's shutdown taken back: +1 -c" ||
    fail "shutdown calls: $(tr '\n' ' ' <"$S/shutdown.log")"
  [[ "$(events Shutdown 'Shutdown não executado')" == "1" ]] && pass "\"Shutdown não executado\" recorded" ||
    fail "no \"Shutdown não executado\""
  # Past the UPS's own minute: its output is still on.
  sleep 60
  echo "status" >&3
  sleep 1
  local output
  output=$(grep '^ok (' "$S/simulator.out" | tail -1 | cut -d' ' -f4)
  awk "BEGIN {exit !(${output:-0} > 100)}" && pass "the UPS output still on (${output} V) a minute later" ||
    fail "the UPS output is off (${output:-?} V) with the mains back"
  finish
}

# A mail server that accepts every connection and never says a word; one
# line per connection in $S/silent.log. Sets SILENT_PID and SILENT_PORT.
start_silent_server() {
  python3 -c '
import socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(64)
print(server.getsockname()[1], flush=True)
held = []
with open(sys.argv[1], "a", buffering=1) as log:
    while True:
        connection, _ = server.accept()
        held.append(connection)
        log.write("connection\n")
' "$S/silent.log" >"$S/silent.port" &
  SILENT_PID=$!
  for _ in $(seq 50); do [[ -s "$S/silent.port" ]] && break; sleep 0.1; done
  SILENT_PORT=$(cat "$S/silent.port")
}
# Seconds between consecutive status polls in the UPS log after epoch time $1:
# "COUNT LARGEST".
poll_gaps() {
  python3 -c '
import datetime, sys
start = float(sys.argv[2])
times = [datetime.datetime.fromisoformat(line.split()[0]).timestamp()
         for line in open(sys.argv[1]) if line.rstrip().endswith(" Q1")]
times = [t for t in times if t >= start]
gaps = [b - a for a, b in zip(times, times[1:])]
print(len(times), "%.1f" % max(gaps, default=0))
' "$S/ups.log" "$1"
}

scenario_silent_smtp() {
  local cpus=${SILENT_SMTP_CPUS:-0}
  echo "e-mail alerts toward a server that never answers, the program on CPU(s) $cpus (shutdown 1 min / 1 min / 10 s, mains back after 50 s):"
  setup silent-smtp
  start_silent_server
  start_keyring || { fail "no session bus for the keyring"; finish; return; }
  "$ROOT/tests/support/keyring_store.py" vantelo email_server_key \
    "{\"server\":\"127.0.0.1\",\"port\":$SILENT_PORT,\"username\":\"alarm@loopback.test\",\"password\":\"pw\",\"ssl\":false,\"recipients\":[\"ana@loopback.test\"]}" ||
    fail "the server record could not be stored in the keyring"
  mkdir -p "$(dirname "$PREFS")"
  cat >"$PREFS" <<'JSON'
{"is_shutdown_enabled_key": true, "awake_time_key": 1, "shutdown_timer": 1, "shutdown_popup": 10,
 "email_alerts_enabled_key": true,
 "email_selected_fields": ["gridFailure", "gridReestablished", "shutdownInitiated", "shutdownSuspended"]}
JSON
  taskset -c "$cpus" "$BIN/vantelo" >>"$S/vantelo.out" 2>&1 &
  APP_PID=$!
  sleep 8
  local t0 back cancelled=""
  t0=$(now)
  echo "mains fail" >&3
  sleep 50
  echo "mains return" >&3
  back=$(now)
  for _ in $(seq 300); do
    grep -qx -- '-c' "$S/shutdown.log" 2>/dev/null && { cancelled=$(echo "$(now) $back" | awk '{printf "%.1f", $1 - $2}'); break; }
    sleep 0.1
  done
  # On past both deadlines (the computer's and the UPS command's, at +60 s), to +90 s.
  sleep "$(echo "$t0 $(now)" | awk '{left = $1 + 90 - $2; printf "%d", (left > 0 ? left : 0)}')"
  local gaps mails
  read -r -a gaps <<<"$(poll_gaps "$t0")"
  mails=$(count connection "$S/silent.log")
  [[ "$mails" -ge 1 ]] && pass "$mails mails held by the silent server" || fail "no mail reached the silent server"
  [[ "$(tr '\n' ' ' <"$S/shutdown.log" 2>/dev/null)" == "+1 -c " ]] && pass "shutdown calls: +1 -c" ||
    fail "shutdown calls: $(tr '\n' ' ' <"$S/shutdown.log" 2>/dev/null)"
  [[ -n "$cancelled" ]] && awk "BEGIN {exit !($cancelled < 10)}" &&
    pass "the return seen and the shutdown taken back ${cancelled} s after it, before the deadline" ||
    fail "the shutdown taken back ${cancelled:-never} s after the return (deadline 10 s after it)"
  [[ "$(count ' S01$' "$S/ups.log")" == "0" ]] && pass "no S01 sent to the UPS" || fail "S01 sent to the UPS"
  awk "BEGIN {exit !(${gaps[1]} <= 2.5)}" && pass "${gaps[0]} polls, at most ${gaps[1]} s apart" ||
    fail "${gaps[0]} polls, up to ${gaps[1]} s apart"
  check_common 0
  finish
  stop_keyring
  kill -TERM "$SILENT_PID" 2>/dev/null
  SILENT_PID=""
}

# The settings file is one whole JSON object (python3 reads it).
whole_json() { python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); sys.exit(0 if isinstance(d, dict) else 1)' "$1" 2>/dev/null; }
json_value() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2]))' "$1" "$2" 2>/dev/null || echo "?"; }
check_whole_settings() {
  if whole_json "$PREFS"; then
    pass "$1: $(basename "$PREFS") whole ($(stat -c %s "$PREFS") bytes, automatic shutdown $(json_value "$PREFS" is_shutdown_enabled_key))"
  else
    fail "$1: $(basename "$PREFS") not a whole document ($(stat -c %s "$PREFS" 2>/dev/null || echo no) bytes)"
  fi
}
# Waits (at most $3 s) until the UPS log holds command $1 $2 times; then
# SINCE is the seconds from epoch time $4 to that moment.
wait_for_command() {
  local i
  for ((i = 0; i < $3; i++)); do
    if [[ "$(count " $1\$" "$S/ups.log")" -ge "$2" ]]; then
      SINCE=$(echo "$(now) $4" | awk '{printf "%.1f", $1 - $2}')
      return 0
    fi
    sleep 1
  done
  SINCE=never
  return 1
}

scenario_full_disk_settings() {
  echo "full disk during the settings writes (start, mains failure, UPS command, return, quit), then a restart:"
  setup full-disk-settings
  mount -t tmpfs -o size=2m tmpfs "$S/data" && MOUNTS+=("$S/data")
  write_settings "$PREFS"
  start_app 6
  check_whole_settings "before"
  dd if=/dev/zero of="$S/data/filler" bs=64k 2>/dev/null
  dd if=/dev/zero of="$S/data/filler" bs=1 oflag=append conv=notrunc 2>/dev/null
  # The shutdown under way is written when it starts, at the UPS command and at the return.
  local t0
  t0=$(now)
  echo "mains fail" >&3
  if wait_for_command S01 1 75 "$t0"; then pass "UPS command S01 about ${SINCE} s after the mains failed, disk full"; else fail "no S01 on a full disk"; fi
  echo "mains return" >&3
  sleep 4
  check_whole_settings "after the failure's writes"
  [[ "$(count 'settings file cannot be written' "$S/vantelo.out")" == "1" ]] && pass "the refused write told once" ||
    fail "the refused write told $(count 'settings file cannot be written' "$S/vantelo.out") times"
  stop_app
  check_whole_settings "after quitting on the full disk"
  [[ -z "$(ls "$S/data/vantelo" | grep '\.tmp-')" ]] && pass "no partly written file left" || fail "left: $(ls "$S/data/vantelo")"
  # Started again on the still full disk: the start's writes fail too.
  : >"$S/shutdown.log"
  start_app 6
  check_whole_settings "after the restart's writes"
  grep -q 'settings file .* is damaged' "$S/vantelo.out" && fail "read as damaged at the restart" || pass "read whole at the restart"
  t0=$(now)
  echo "mains fail" >&3
  if wait_for_command S01 2 75 "$t0"; then pass "after the restart: S01 about ${SINCE} s after the mains failed"; else fail "no S01 after the restart"; fi
  grep -qx '+1' "$S/shutdown.log" && pass "after the restart: shutdown $(tr '\n' ' ' <"$S/shutdown.log")" ||
    fail "after the restart: shutdown calls: $(tr '\n' ' ' <"$S/shutdown.log")"
  # Room again: the kept settings reach the file at the next retry.
  rm -f "$S/data/filler"
  local i
  for ((i = 0; i < 20; i++)); do
    [[ "$(json_value "$PREFS" running_shutdown_key)" != "None" ]] && break
    sleep 1
  done
  [[ "$(json_value "$PREFS" running_shutdown_key)" != "None" ]] && pass "written ${i} s after room came back" ||
    fail "not written within 20 s of room coming back"
  cmp -s "$PREFS" "$PREFS.last-good" && pass "last good copy equal to the file" || fail "last good copy differs"
  echo "mains return" >&3
  sleep 3
  finish
}

scenario_damaged_settings_restore() {
  echo "settings file cut in half while the program is down, then a 70 s outage:"
  setup damaged-settings-restore-start
  write_settings "$PREFS"
  start_app 6
  stop_app
  truncate -s $(($(stat -c %s "$PREFS") / 2)) "$PREFS"
  start_app 6
  [[ "$(count 'restored from the last good copy' "$S/vantelo.out")" == "1" ]] && pass "restored from the last good copy, told once" ||
    fail "told $(count 'restored from the last good copy' "$S/vantelo.out") times"
  local t0
  t0=$(now)
  echo "mains fail" >&3
  if wait_for_command S01 1 75 "$t0"; then pass "S01 $(command_after "$t0" S01) s after the mains failed"; else fail "no S01"; fi
  [[ "$(tr '\n' ' ' <"$S/shutdown.log")" == "+1 " ]] && pass "shutdown called once: +1" ||
    fail "shutdown calls: $(tr '\n' ' ' <"$S/shutdown.log")"
  finish

  echo "settings file cut in half just before the UPS command, the program killed and started again:"
  outage_of_20s damaged-settings-restore-countdown
  sleep 27
  truncate -s $(($(stat -c %s "$PREFS") / 2)) "$PREFS"
  crash_app
  start_app 6
  wait_for_command S01 1 30 "$T0"
  local s01
  s01=$(command_after "$T0" S01)
  [[ "$s01" != "never" ]] && awk "BEGIN {exit !($s01 >= 59 && $s01 <= 63)}" &&
    pass "S01 at the deadline, ${s01} s after the mains failed" || fail "S01 at ${s01} s, not at the 60 s deadline"
  [[ "$(tr '\n' ' ' <"$S/shutdown.log")" == "+1 " ]] && pass "shutdown called once: +1" ||
    fail "shutdown calls: $(tr '\n' ' ' <"$S/shutdown.log")"
  [[ "$(events Shutdown 'Shutdown iniciado')" == "1" ]] && pass "one \"Shutdown iniciado\"" ||
    fail "$(events Shutdown 'Shutdown iniciado') \"Shutdown iniciado\" records"
  [[ "$(count 'restored from the last good copy' "$S/vantelo.out")" == "1" ]] && pass "restored, told once" ||
    fail "told $(count 'restored from the last good copy' "$S/vantelo.out") times"
  finish

  echo "settings file cut in half just before the UPS command, killed, the mains back meanwhile:"
  outage_of_20s damaged-settings-restore-back
  sleep 27
  truncate -s $(($(stat -c %s "$PREFS") / 2)) "$PREFS"
  crash_app
  echo "mains return" >&3
  start_app 10
  [[ "$(tr '\n' ' ' <"$S/shutdown.log")" == "+1 -c " ]] && pass "the pending shutdown taken back: +1 -c" ||
    fail "shutdown calls: $(tr '\n' ' ' <"$S/shutdown.log")"
  [[ "$(events Shutdown 'Shutdown não executado')" == "1" ]] && pass "\"Shutdown não executado\" recorded" ||
    fail "no \"Shutdown não executado\""
  [[ "$(count ' S01$' "$S/ups.log")" == "0" ]] && pass "no UPS command" || fail "S01 sent with the mains back"
  finish
}

# A fake of the Oberix server on port 80 of loopback address $1 that signs
# every access in; one line per request path in $S/oberix.log. Sets OBERIX_PID.
start_oberix_server() {
  python3 -c '
import http.server, json, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length") or 0))
        with open(sys.argv[2], "a") as log:
            log.write(self.path + "\n")
        reply = {"code": 1000, "desc": "ok"}
        if self.path.endswith("/account/authorize") or self.path.endswith("/account/token/update"):
            reply["data"] = {"token": "late-token", "duration": "1200"}
        body = json.dumps(reply).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
http.server.HTTPServer((sys.argv[1], 80), Handler).serve_forever()
' "$1" "$S/oberix.log" &
  OBERIX_PID=$!
}

scenario_oberix_late_network() {
  echo "Oberix on, its server refusing at start and reachable 30 s later:"
  setup oberix-late-network
  start_keyring || { fail "no session bus for the keyring"; finish; return; }
  # An address of the loopback network of this run's own, so that no other
  # run's server on port 80 answers for it.
  local address="127.0.$((RANDOM % 200 + 20)).$((RANDOM % 200 + 20))"
  local key value
  for pair in "is_oberix_enabled_key=true" "oberix_domain_key=$address" "oberix_access_key=access-1" \
    "oberix_secret_key=secret-1" "oberix_trigger_key=T42" "oberix_source_key=7"; do
    key=${pair%%=*}
    value=${pair#*=}
    "$ROOT/tests/support/keyring_store.py" vantelo "$key" "$value" || fail "$key could not be stored in the keyring"
  done
  start_app 30
  [[ ! -s "$S/oberix.log" ]] && pass "nothing reached the server before it was up" || fail "requests before the server was up?"
  start_oberix_server "$address"
  local signed=""
  for _ in $(seq 80); do
    grep -q '/account/authorize$' "$S/oberix.log" 2>/dev/null && { signed=1; break; }
    sleep 1
  done
  [[ -n "$signed" ]] && pass "signed in without the user, once the server was up" || fail "never signed in"
  echo "mains fail" >&3
  sleep 8
  [[ "$(count '/bridge/event/push$' "$S/oberix.log")" -ge 1 ]] && pass "the mains failure pushed to the server" ||
    fail "no event reached the server"
  kill -0 "$APP_PID" 2>/dev/null && pass "still running" || fail "the program ended: $(tail -5 "$S/vantelo.out")"
  finish
  stop_keyring
  kill -TERM "$OBERIX_PID" 2>/dev/null
  wait "$OBERIX_PID" 2>/dev/null
  OBERIX_PID=""
}

scenario_memory() {
  echo "memory over 150 mains flaps and 600 bad replies, nobody at the screen:"
  setup memory
  start_app 8
  for _ in $(seq 10); do mains_flap 2 2; done
  local start
  start=$(rss_kb)
  for _ in $(seq 140); do mains_flap 2 2; done
  local flaps
  flaps=$(rss_kb)
  for i in $(seq 1 600); do
    if ((i % 2)); then
      echo "next (215.0 215.0 100000000000000000000.0 023 60.0 13.6 25.0 00000000" >&3
    else
      echo "next #garbage$i" >&3
    fi
    sleep 1
  done
  sleep 5
  local end
  end=$(rss_kb)
  echo "  resident: ${start} kB after 10 flaps, ${flaps} kB after 150, ${end} kB after 600 bad replies"
  [[ $((flaps - start)) -le 5120 ]] && pass "flat over the flaps ($(((flaps - start) / 1024)) MB)" ||
    fail "grew $(((flaps - start) / 1024)) MB over the flaps"
  [[ $((end - flaps)) -le 5120 ]] && pass "flat over the bad replies ($(((end - flaps) / 1024)) MB)" ||
    fail "grew $(((end - flaps) / 1024)) MB over the bad replies"
  finish
}

# The program pinned to CPU ${PINNED_CPU:-0}, as on a machine of one CPU.
start_pinned() {
  taskset -c "${PINNED_CPU:-0}" "$BIN/vantelo" >>"$S/vantelo.out" 2>&1 &
  APP_PID=$!
  STARTED=$(now)
}
# Settings that record every second and keep five years.
write_recording_settings() {
  mkdir -p "$(dirname "$PREFS")"
  cat >"$PREFS" <<'JSON'
{"is_data_recording_enabled": true,
 "status_recording_key": "{\"recordingInterval\":\"year\",\"maxRecordingPeriod\":5,\"recordingToDatabasePeriod\":1,\"databaseSize\":null}"}
JSON
}
# The program's own empty file, made by one short run.
make_database() {
  start_app 4
  stop_app
  : >"$S/vantelo.out"
  [[ -f "$DB" ]] || fail "no database made by the first run"
}
# $1 readings, $2 seconds apart, the newest a minute ago; the status-history
# indexes made again after the rows (a sorted build, several times faster).
fill_history() {
  local step=${2:-1} indexes
  indexes=$(sqlite3 "$DB" "SELECT group_concat(sql, ';') FROM sqlite_master WHERE type = 'index'
    AND tbl_name = 'status_history' AND sql IS NOT NULL")
  sqlite3 "$DB" "SELECT 'DROP INDEX ' || name || ';' FROM sqlite_master WHERE type = 'index'
    AND tbl_name = 'status_history' AND sql IS NOT NULL" | sqlite3 "$DB"
  sqlite3 "$DB" "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $1 - 1)
    INSERT INTO status_history (input_voltage, output_voltage, power, frequency, battery_charge, battery_voltage,
      temperature, status, created_at)
    SELECT 220 + i % 10, 220, 20 + i % 70, 60, 100, 27, 30 + i % 20, 0,
      datetime(strftime('%s', 'now') - 60 - ($1 - 1 - i) * $step, 'unixepoch', 'localtime') FROM n;"
  sqlite3 "$DB" "BEGIN; $indexes; COMMIT;"
}
history_rows() { sql "SELECT COUNT(*) FROM status_history"; }
# The file as the version-2 program left it: no sort indexes, the task table
# of that version.
downgrade_to_version_two() {
  local index
  for index in $(sqlite3 "$DB" "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'status_history_sort_%'"); do
    sqlite3 "$DB" "DROP INDEX $index"
  done
  sqlite3 "$DB" "DROP TABLE scheduled_tasks;
    CREATE TABLE scheduled_tasks (id INTEGER PRIMARY KEY AUTOINCREMENT, date_time DATETIME NOT NULL UNIQUE,
      events TEXT NOT NULL, frequency TEXT NOT NULL,
      created_at DATETIME DEFAULT (datetime('now','localtime')) NOT NULL);
    PRAGMA user_version = 2;"
}
# A one-off "Desligar PC" at the next whole minute at least 10 s away;
# TASK_DUE is its epoch time.
add_shutdown_task() {
  TASK_DUE=$(( ($(date +%s) + 10 + 59) / 60 * 60 ))
  sqlite3 "$DB" "INSERT INTO scheduled_tasks (date_time, events, frequency)
    VALUES ('$(date -d "@$TASK_DUE" '+%Y-%m-%d %H:%M:%S').000', 'Desligar PC', 'Uma vez')"
}
# Sleeps until epoch time $1.
sleep_until() { sleep "$(echo "$1 $(now)" | awk '{left = $1 - $2; printf "%.2f", (left > 0 ? left : 0)}')"; }
# Drops the database's pages from the page cache, as after a reboot.
drop_from_cache() {
  sync
  python3 -c 'import os, sys
for path in sys.argv[1:]:
    if os.path.exists(path):
        fd = os.open(path, os.O_RDONLY)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        os.close(fd)' "$DB" "$DB-wal"
}
# Waits (at most $1 s) for the first reading stored after the start;
# FIRST_ROW is the seconds from the start to when it was seen, or "never".
wait_first_row() {
  local since i
  since=$(date -d "@${STARTED%.*}" '+%Y-%m-%d %H:%M:%S')
  FIRST_ROW=never
  for ((i = 0; i < $1 * 5; i++)); do
    if [[ "$(sql "SELECT COUNT(*) FROM status_history WHERE created_at >= '$since'")" =~ ^[1-9] ]]; then
      FIRST_ROW=$(echo "$(now) $STARTED" | awk '{printf "%.1f", $1 - $2}')
      return
    fi
    sleep 0.2
  done
}
# Waits (at most $1 s) for the task's `shutdown` call; TASK_RAN is the
# seconds from its due time, or "never".
wait_task_ran() {
  local i
  TASK_RAN=never
  for ((i = 0; i < $1 * 5; i++)); do
    if grep -qx '+1' "$S/shutdown.log" 2>/dev/null; then
      TASK_RAN=$(echo "$(now) $TASK_DUE" | awk '{printf "%.1f", $1 - $2}')
      return
    fi
    sleep 0.2
  done
}
# The mains fail at epoch time $1; then no reading dated after the failure
# shows the mains present, and the failure is recorded within 2 s of it.
check_dated_readings() {
  local failed_at late record
  failed_at=$(date -d "@$(( ${1%.*} + 1 ))" '+%Y-%m-%d %H:%M:%S')
  late=$(sql "SELECT COUNT(*) FROM status_history WHERE CAST(input_voltage AS REAL) > 0 AND created_at > '$failed_at'")
  [[ "$late" == "0" ]] && pass "no on-mains reading dated after the failure" ||
    fail "$late on-mains readings dated after the failure"
  record=$(sql "SELECT created_at FROM events_and_failures WHERE alert_description = 'Falha na rede elétrica' ORDER BY id LIMIT 1")
  if [[ "$record" == "?" || -z "$record" ]]; then
    fail "the mains failure never recorded"
  else
    local off
    off=$(echo "$(date -d "$record" +%s) ${1%.*}" | awk '{d = $1 - $2; printf "%d", (d < 0 ? -d : d)}')
    [[ "$off" -le 2 ]] && pass "the failure recorded with its own time ($record)" ||
      fail "the failure recorded at $record, ${off} s from when it happened"
  fi
}
# A start over a big file, pinned to one CPU: the task due 3 s after the
# start runs at its time, the first reading is stored at once, the mains
# failure 2 s after the start is recorded with its time.
big_file_start() {
  add_shutdown_task
  local rows
  rows=$(history_rows)
  sleep_until $((TASK_DUE - 3))
  [[ "${COLD:-}" == 1 ]] && drop_from_cache
  start_pinned
  sleep 2
  local failed
  failed=$(now)
  echo "mains fail" >&3
  wait_first_row 30
  [[ "$FIRST_ROW" != never ]] && awk "BEGIN {exit !($FIRST_ROW <= 10)}" &&
    pass "first reading stored ${FIRST_ROW} s after the start" || fail "first reading stored ${FIRST_ROW} s after the start"
  wait_task_ran 60
  [[ "$TASK_RAN" != never ]] && awk "BEGIN {exit !($TASK_RAN <= 5)}" &&
    pass "the task ran ${TASK_RAN} s after its time" || fail "the task ran ${TASK_RAN} s after its time"
  sleep 5
  check_dated_readings "$failed"
  BIG_ROWS_BEFORE=$rows
}

scenario_cold_big_file_start() {
  local rows=${BIG_FILE_ROWS:-5000000}
  echo "start over a cold file of $rows readings, on CPU ${PINNED_CPU:-0}:"
  setup cold-big-file-start
  make_database
  write_recording_settings
  fill_history "$rows"
  COLD=1 big_file_start
  stop_app
  local kept
  kept=$(sqlite3 "$DB" "SELECT COUNT(*) FROM status_history WHERE created_at < datetime(${STARTED%.*}, 'unixepoch', 'localtime')")
  [[ "$kept" == "$BIG_ROWS_BEFORE" ]] && pass "every one of the $kept old readings kept" ||
    fail "$kept of $BIG_ROWS_BEFORE old readings kept"
  finish
}

scenario_upgrade_start() {
  local rows=${BIG_FILE_ROWS:-5000000}
  echo "start over a version-2 file of $rows readings, on CPU ${PINNED_CPU:-0}:"
  setup upgrade-start
  make_database
  local version
  version=$(sql "PRAGMA user_version")
  write_recording_settings
  fill_history "$rows"
  downgrade_to_version_two
  COLD=1 big_file_start
  local i
  for ((i = 0; i < 300; i++)); do
    [[ "$(sql 'PRAGMA user_version')" == "$version" ]] && break
    sleep 1
  done
  [[ "$(sql 'PRAGMA user_version')" == "$version" ]] &&
    pass "upgraded to version $version $(echo "$(now) $STARTED" | awk '{printf "%.0f", $1 - $2}') s after the start" ||
    fail "still at version $(sql 'PRAGMA user_version') after 5 minutes"
  stop_app
  local kept
  kept=$(sqlite3 "$DB" "SELECT COUNT(*) FROM status_history WHERE created_at < datetime(${STARTED%.*}, 'unixepoch', 'localtime')")
  [[ "$kept" == "$BIG_ROWS_BEFORE" ]] && pass "every one of the $kept old readings kept" ||
    fail "$kept of $BIG_ROWS_BEFORE old readings kept"
  local tasks
  tasks=$(sql "SELECT COUNT(*) FROM scheduled_tasks WHERE events = 'Desligar PC'")
  [[ "$tasks" == "1" ]] && pass "the task row read back" || fail "$tasks task rows"
  finish
}

scenario_foreign_lock_start() {
  echo "start while another process holds the database for 5 s, on CPU ${PINNED_CPU:-0}:"
  setup foreign-lock-start
  make_database
  write_recording_settings
  fill_history 1000
  add_shutdown_task
  sleep_until $((TASK_DUE - 3))
  python3 -c 'import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("PRAGMA locking_mode = EXCLUSIVE")
db.execute("BEGIN EXCLUSIVE")
db.execute("UPDATE status_history SET power = power WHERE id = 1")
open(sys.argv[2], "w").close()
time.sleep(5)
db.execute("COMMIT")
db.close()' "$DB" "$S/held" &
  local holder=$!
  for _ in $(seq 50); do [[ -e "$S/held" ]] && break; sleep 0.1; done
  start_pinned
  wait "$holder"
  local released
  released=$(now)
  wait_task_ran 60
  [[ "$TASK_RAN" != never ]] && awk "BEGIN {exit !($TASK_RAN <= 5)}" &&
    pass "the task ran ${TASK_RAN} s after its time (the lock let go $(echo "$released $TASK_DUE" | awk '{printf "%.1f", $1 - $2}') s after it)" ||
    fail "the task ran ${TASK_RAN} s after its time"
  wait_first_row 30
  [[ "$FIRST_ROW" != never ]] && pass "readings stored once the lock went (the first seen ${FIRST_ROW} s after the start)" ||
    fail "no reading stored after the lock went"
  check_common 0
  finish
}

scenario_small_disk_wal() {
  echo "recording every second on a 2 MB disk for 120 s, on CPU ${PINNED_CPU:-0}:"
  setup small-disk-wal
  mount -t tmpfs -o size=2m tmpfs "$S/data" && MOUNTS+=("$S/data")
  write_recording_settings
  start_pinned
  local largest=0 size i
  for ((i = 0; i < 120; i++)); do
    size=$(stat -c %s "$DB-wal" 2>/dev/null || echo 0)
    ((size > largest)) && largest=$size
    sleep 1
  done
  local rows
  rows=$(history_rows)
  # 128 pages between checkpoints, cut back to 512 KB: a little over 512 KB at most.
  [[ "$largest" -le $((1024 * 1024)) ]] && pass "the log at most $((largest / 1024)) kB" ||
    fail "the log grew to $((largest / 1024)) kB"
  [[ "$rows" != "?" && "$rows" -ge 100 ]] && pass "$rows readings stored over 120 s" || fail "only $rows readings stored"
  [[ "$(told)" == "0" ]] && pass "no storage failure told" || fail "told: $(told_kinds)"
  stop_app
  start_pinned
  sleep 6
  grep -q 'cannot take the single-instance lock' "$S/vantelo.out" && fail "the next start could not make its lock file" ||
    pass "the next start took its lock"
  local again
  again=$(history_rows)
  [[ "$again" -gt "$rows" ]] && pass "recording again after the restart" || fail "no recording after the restart"
  finish
}


for scenario in "${SCENARIOS[@]}"; do
  "scenario_${scenario//-/_}"
done
exit "$FAILED"
