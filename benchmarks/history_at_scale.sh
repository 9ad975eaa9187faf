#!/usr/bin/env bash
# The exports of a large status history, each beside its floor in the same
# run, read from one file as the program reads a period (both time bounds,
# as the automatic export does): CSV of the newest month and of the year
# (floor: `sqlite3 -csv` of the same columns, rows and order), XLSX of the
# month (floor: xlsx_floor.py, python3-xlsxwriter in constant-memory mode)
# and PDF of the month; with YEAR_XLSX=1 the year's XLSX too (the floor's
# alone takes some forty minutes). Each line gives wall and processor time;
# the load average is printed before and after. Pinned to one processor
# (CPU, default 9). Needs a build (scripts/build.sh), sqlite3 and
# python3-xlsxwriter.
#
#   benchmarks/history_at_scale.sh ROWS DATABASE-FILE
#
# The file is filled on first use (`export-benchmark fill`) and kept.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${BUILD_DIR:-$ROOT/build}/bin/export-benchmark"
ROWS="$1"
DB="$2"
PIN="taskset -c ${CPU:-9}"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
export QT_QPA_PLATFORM=offscreen

[[ "$(sqlite3 "$DB" 'SELECT COUNT(*) FROM status_history' 2>/dev/null || echo 0)" == "$ROWS" ]] \
  || "$BIN" fill "$ROWS" "$DB"
NEWEST="$(sqlite3 "$DB" 'SELECT MAX(created_at) FROM status_history')"
echo "file: $(du -h "$DB" | cut -f1) for $ROWS rows; load before: $(cut -d' ' -f1-3 /proc/loadavg)"

floor_csv() { # days output
  sqlite3 -csv "$DB" "SELECT created_at, input_voltage, output_voltage, frequency, temperature, power, battery_charge \
    FROM status_history WHERE created_at <= '$NEWEST' AND created_at >= datetime('$NEWEST', '-$1 days') \
    ORDER BY created_at DESC, id DESC" >"$2"
}
timed() { # runs "$@" pinned, prints wall and processor time
  /usr/bin/time -f "%e s, cpu %U+%S s, peak %M KiB" $PIN "$@" 2>&1 >/dev/null | tail -1
}
rows_in() { sqlite3 "$DB" "SELECT COUNT(*) FROM status_history WHERE created_at <= '$NEWEST' \
  AND created_at >= datetime('$NEWEST', '-$1 days')"; }

for days in 30 366; do
  echo "newest $days days ($(rows_in "$days") rows):"
  echo "  csv  vantelo: $($PIN "$BIN" csv "$DB" "$OUT/novo" "$days" 2>/dev/null)"
  echo "       file $(du -h "$OUT/novo.csv" | cut -f1)"
  echo "       floor, sqlite3 -csv: $(timed bash -c "DB='$DB' NEWEST='$NEWEST'; $(declare -f floor_csv); floor_csv $days '$OUT/floor.csv'")"
  rm -f "$OUT"/novo.* "$OUT"/floor.*
  if [[ "$days" == 30 || "${YEAR_XLSX:-}" == 1 ]]; then
    echo "  xlsx vantelo: $($PIN "$BIN" xlsx "$DB" "$OUT/novo" "$days" 2>/dev/null)"
    if [[ "$days" == 30 ]]; then
      echo "       floor, xlsx_floor.py: $(timed /usr/bin/python3 "$ROOT/benchmarks/xlsx_floor.py" "$DB" "$OUT/floor.xlsx" "$days")"
    fi
    rm -f "$OUT"/novo.* "$OUT"/floor.*
  fi
  if [[ "$days" == 30 ]]; then
    echo "  pdf  vantelo: $($PIN "$BIN" pdf "$DB" "$OUT/novo" "$days" 2>/dev/null)"
    echo "       file $(du -h "$OUT/novo.pdf" | cut -f1)"
    rm -f "$OUT"/novo.*
  fi
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
