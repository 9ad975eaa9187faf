#!/usr/bin/env bash
# Configures and builds into build/ (Ninja).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
# Paths relative to the checkout let ccache share hits between checkouts.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# Precompiled headers: hit the cache on the header's contents, not its time.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
# Take the dependencies from the compiler's own -MD output instead of running
# the preprocessor a second time on every miss.
export CCACHE_DEPEND="${CCACHE_DEPEND:-true}"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}"
cmake --build "$BUILD_DIR" --parallel "${BUILD_JOBS:-$(nproc)}"
