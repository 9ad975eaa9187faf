#!/usr/bin/env bash
# A fresh build and test run as CI meets it: a new build folder, an empty
# compiler cache (ccache off), then the whole suite. Prints the build time,
# the test time, their sum and the size of the build folder, with the load
# of the machine before it started (other work on the machine skews both).
#   benchmarks/build.sh [build folder, default a temporary one]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$(mktemp -d)/build}"
rm -rf "$BUILD"
mkdir -p "$(dirname "$BUILD")"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
start=$(date +%s)
CCACHE_DISABLE=1 BUILD_DIR="$BUILD" "$ROOT/scripts/build.sh" >"$BUILD.log" 2>&1 \
  || { tail -20 "$BUILD.log"; exit 1; }
built=$(date +%s)
BUILD_DIR="$BUILD" "$ROOT/scripts/test.sh" >"$BUILD.tests.log" 2>&1 \
  || { grep -E "tests passed|Failed|\*\*\*" "$BUILD.tests.log" | tail -20; exit 1; }
tested=$(date +%s)
echo "build: $((built - start)) s"
echo "tests: $((tested - built)) s ($(grep -E 'tests passed' "$BUILD.tests.log"))"
echo "fresh scripts/test.sh: $((tested - start)) s"
echo "build folder: $(du -sh "$BUILD" | cut -f1)"
