#!/usr/bin/env bash
# Export time and peak memory, read from a database file: 1 000 000
# status-history rows to CSV and XLSX, 20 000 to PDF. Needs a build
# (scripts/build.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${BUILD_DIR:-$ROOT/build}/bin/export-benchmark"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
export QT_QPA_PLATFORM=offscreen
"$BIN" fill 1000000 "$OUT/milhao.db"
"$BIN" fill 20000 "$OUT/vinte_mil.db"
for run in "csv milhao" "xlsx milhao" "pdf vinte_mil"; do
  set -- $run
  echo "$2.db ($(du -h "$OUT/$2.db" | cut -f1)):"
  "$BIN" "$1" "$OUT/$2.db" "$OUT/historico"
  echo "  file: $(du -h "$OUT/historico.$1" | cut -f1)"
done
