#!/usr/bin/env bash
# Export time and peak memory: 1 000 000 status-history rows to CSV and XLSX,
# 20 000 to PDF. Needs a build (scripts/build.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${BUILD_DIR:-$ROOT/build}/bin/export-benchmark"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
export QT_QPA_PLATFORM=offscreen
for run in "csv 1000000" "xlsx 1000000" "pdf 20000"; do
  set -- $run
  "$BIN" "$1" "$2" "$OUT/historico"
  echo "  file: $(du -h "$OUT/historico.$1" | cut -f1)"
done
