#!/usr/bin/env bash
# Every status-history filter at 5 000 000 rows, in one run: through the
# screen (status-history-screen-benchmark: its state holder and page, page 1
# and the count of each new filter, median of 3) and, beside it, the bare SQL
# of the same filter in the sqlite3 shell on the same file: the ten newest
# rows and the count, with the filter's conditions written out plainly
# (median of 3). Prints the load average before and after.
#
#   benchmarks/status_history_filters.sh [ROWS] [DATABASE-FILE]
#
# The file is filled on first use and kept (by default under /tmp), so later
# runs skip the filling. Needs a build (scripts/build.sh) and sqlite3.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${BUILD_DIR:-$ROOT/build}/bin/status-history-screen-benchmark"
ROWS="${1:-5000000}"
DB="${2:-/tmp/vantelo-status-history-$ROWS.db}"
export QT_QPA_PLATFORM=offscreen

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$BIN" "$ROWS" "$DB" 10

# The history filter's conditions, plainly.
declare -A AREA=(
  [inputVoltage,none]="(status & 96) = 0" [inputVoltage,alert]="(status & 32) <> 0"
  [inputVoltage,danger]="(status & 128) <> 0"
  [frequency,none]="ROUND(frequency) BETWEEN 59 AND 61" [frequency,alert]="ROUND(frequency) IN (58, 62)"
  [frequency,danger]="(ROUND(frequency) <= 57 OR ROUND(frequency) >= 63)"
  [temperature,none]="temperature < 75" [temperature,alert]="(temperature >= 75 AND temperature < 95)"
  [temperature,danger]="temperature >= 95"
  [power,none]="power < 80" [power,alert]="(power >= 80 AND power < 100)" [power,danger]="power >= 100"
  [batteryCharge,none]="battery_charge >= 50" [batteryCharge,alert]="(battery_charge > 15 AND battery_charge < 50)"
  [batteryCharge,danger]="battery_charge <= 15"
)
AREAS="inputVoltage temperature batteryCharge frequency power"
whole() { # the grade without an area
  local joiner=" OR " parts=() a
  [[ "$1" == none ]] && joiner=" AND "
  for a in power frequency inputVoltage batteryCharge temperature; do parts+=("(${AREA[$a,$1]})"); done
  local IFS=$'\x1f'; local text="${parts[*]}"; echo "${text//$'\x1f'/$joiner}"
}
read -r OLDEST NEWEST < <(sqlite3 -separator ' ' "$DB" \
  "SELECT replace(MIN(created_at), ' ', 'T'), replace(MAX(created_at), ' ', 'T') FROM status_history")
RANGE="created_at >= '${OLDEST/T/ }' AND created_at <= '${NEWEST/T/ }'"

shell_time() { # WHERE text -> median ms of page + count, 3 runs
  local where="$1" runs=()
  for _ in 1 2 3; do
    local total
    total=$(printf '.timer on\nSELECT * FROM status_history WHERE %s ORDER BY created_at DESC, id DESC LIMIT 10;\nSELECT COUNT(*) FROM status_history WHERE %s;\n' \
        "$where" "$where" | sqlite3 "$DB" | awk '/^Run Time/ { s += $4 } END { printf "%.2f", s * 1000 }')
    runs+=("$total")
  done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p
}

echo "the bare SQL in the sqlite3 shell, page of 10 and count (median of 3):"
for ranged in none all; do
  for state in - none alert danger; do
    for area in - $AREAS; do
      [[ "$state" == - && "$area" != - ]] && continue
      [[ "$state" == - && "$ranged" == none ]] && continue
      conds=()
      [[ "$ranged" == all ]] && conds+=("$RANGE")
      if [[ "$state" != - ]]; then
        if [[ "$area" == - ]]; then conds+=("($(whole "$state"))"); else conds+=("(${AREA[$area,$state]})"); fi
      fi
      where="${conds[0]}"
      [[ ${#conds[@]} -gt 1 ]] && where="${conds[0]} AND ${conds[1]}"
      printf '  SHELL range=%-5s state=%-6s area=%-13s median %8.2f ms\n' "$ranged" "$state" "$area" "$(shell_time "$where")"
    done
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
