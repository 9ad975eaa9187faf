#!/usr/bin/env bash
# Runs a command with an unlocked gnome-keyring secrets service on the current
# D-Bus session. An empty password would prompt, so a throwaway one is fed.
set -euo pipefail
eval "$(printf 'vantelo-test\n' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null | sed 's/^/export /')" || true
exec "$@"
