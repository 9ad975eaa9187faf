#!/usr/bin/env bash
# Export time and peak memory, read from a database file, each beside its
# floor in the same run: 1 000 000 status-history rows to CSV (floor:
# `sqlite3 -csv` of the same columns in the same order), 1 200 000 rows to
# XLSX (floor: a Python xlsxwriter script in constant-memory mode,
# xlsx_floor.py; more rows than a sheet holds, so both go on in a second
# sheet, and both files are read back against the database: every row of
# both sheets, xlsx_read_back.py), the CSV also at 100 000 rows (peak memory
# must not grow with the rows), and 20 000 rows to PDF. With OLD_BENCHMARK=path/to/an/earlier/export-benchmark the
# earlier build exports the same files too, and the files are compared (CSV
# byte for byte; XLSX by its sheet and styles, the rest of the package
# carrying the time it was made). Needs a build (scripts/build.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${BUILD_DIR:-$ROOT/build}/bin/export-benchmark"
OLD="${OLD_BENCHMARK:-}"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
export QT_QPA_PLATFORM=offscreen

"$BIN" fill 1000000 "$OUT/milhao.db"
"$BIN" fill 1200000 "$OUT/milhao_e_200_mil.db"
"$BIN" fill 100000 "$OUT/cem_mil.db"
"$BIN" fill 20000 "$OUT/vinte_mil.db"

seconds() { # runs "$@", prints its wall time and peak RSS
  /usr/bin/time -f "%e s, peak %M KiB" "$@" 2>&1 >/dev/null | tail -1
}
floor_csv() {
  sqlite3 -csv "$1" "SELECT created_at, input_voltage, output_voltage, frequency, temperature, power, battery_charge \
    FROM status_history ORDER BY created_at DESC, id DESC" >"$2"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in "csv cem_mil" "csv milhao" "xlsx milhao_e_200_mil" "pdf vinte_mil"; do
  set -- $run
  echo "$1 of $2.db ($(du -h "$OUT/$2.db" | cut -f1)):"
  echo -n "  vantelo:      "; "$BIN" "$1" "$OUT/$2.db" "$OUT/$2_novo"
  echo "                file $(du -h "$OUT/$2_novo.$1" | cut -f1)"
  if [[ "$1" == csv ]]; then
    echo "  floor, sqlite3 -csv: $(seconds bash -c "$(declare -f floor_csv); floor_csv '$OUT/$2.db' '$OUT/$2_floor.csv'")"
  elif [[ "$1" == xlsx ]]; then
    echo "  floor, xlsx_floor.py: $(seconds /usr/bin/python3 "$ROOT/benchmarks/xlsx_floor.py" "$OUT/$2.db" "$OUT/$2_floor.xlsx")"
    echo "  vantelo's file read back:"
    /usr/bin/python3 "$ROOT/benchmarks/xlsx_read_back.py" "$OUT/$2_novo.xlsx" "$OUT/$2.db"
    echo "  the floor's file read back:"
    /usr/bin/python3 "$ROOT/benchmarks/xlsx_read_back.py" "$OUT/$2_floor.xlsx" "$OUT/$2.db"
  fi
  if [[ -n "$OLD" ]]; then
    echo -n "  earlier build: "; "$OLD" "$1" "$OUT/$2.db" "$OUT/$2_antes"
    case "$1" in
      csv) cmp -s "$OUT/$2_novo.csv" "$OUT/$2_antes.csv" && echo "  files: byte-identical" || echo "  files: DIFFER" ;;
      xlsx)
        if cmp -s <(unzip -p "$OUT/$2_novo.xlsx" xl/worksheets/sheet1.xml xl/styles.xml) \
                  <(unzip -p "$OUT/$2_antes.xlsx" xl/worksheets/sheet1.xml xl/styles.xml); then
          echo "  sheet and styles: byte-identical"
        else
          echo "  sheet and styles: DIFFER"
        fi ;;
      pdf)
        cmp -s <(pdftotext -layout "$OUT/$2_novo.pdf" -) <(pdftotext -layout "$OUT/$2_antes.pdf" -) \
          && echo "  text of every page: identical" || echo "  text: DIFFERS" ;;
    esac
    rm -f "$OUT/$2_antes."*
  fi
  rm -f "$OUT/$2_novo."* "$OUT/$2_floor."*
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
