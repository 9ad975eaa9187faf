#!/usr/bin/env bash
# Every sort of the status history at 5 000 000 rows (or ROWS) beside the
# filters' figures (benchmarks/status_history_filters.sh): page 1 and the
# last page of each reading column, both ways, under every kind of filter,
# read as the screen reads it (median of 3); then the file's size and what
# one stored reading costs with and without the sort indexes. Prints the
# load average before and after.
#
#   benchmarks/status_history_sorts.sh [ROWS] [DATABASE-FILE]
#
# The file is the filters benchmark's (filled on first use and kept, by
# default under /tmp); one of an older version is upgraded first, and the
# time that took is printed.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${BUILD_DIR:-$ROOT/build}/bin/status-history-sort-benchmark"
ROWS="${1:-5000000}"
DB="${2:-/tmp/vantelo-status-history-$ROWS.db}"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$BIN" "$ROWS" "$DB"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
