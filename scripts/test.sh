#!/usr/bin/env bash
# Installs dependencies, builds and runs every test. Exits non-zero on any
# failure. The tests run in a private D-Bus session with an unlocked keyring
# and HOME/XDG folders inside a temporary directory, so nothing touches the
# user's own settings or secrets.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/check-doc-links.py"
"$ROOT/scripts/build.sh"

SANDBOX="$(mktemp -d)"
trap 'rm -rf "$SANDBOX"' EXIT
mkdir -p "$SANDBOX/home" "$SANDBOX/data" "$SANDBOX/config" "$SANDBOX/cache" "$SANDBOX/runtime"
chmod 700 "$SANDBOX/runtime"
export HOME="$SANDBOX/home"
export XDG_DATA_HOME="$SANDBOX/data"
export XDG_CONFIG_HOME="$SANDBOX/config"
export XDG_CACHE_HOME="$SANDBOX/cache"
export XDG_RUNTIME_DIR="$SANDBOX/runtime"
export QT_QPA_PLATFORM=offscreen

exec dbus-run-session -- "$ROOT/scripts/with-keyring.sh" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "${TEST_JOBS:-$(nproc)}" "$@"
