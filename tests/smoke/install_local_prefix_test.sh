#!/usr/bin/env bash
# A user's own installation, as the README tells it: `scripts/install.sh
# ~/.local`, then "Para apagar tudo" (the data folder and the start-at-login
# entry deleted), then `scripts/uninstall.sh ~/.local`. Nothing of the program
# may be left under ~/.local, and the uninstall must not say that there is no
# installation.
#
#   tests/smoke/install_local_prefix_test.sh SOURCE_DIR RELEASE_BUILD_DIR
set -euo pipefail
SOURCE_DIR="$1"
export BUILD_DIR="$2"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
export HOME="$SCRATCH/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$HOME"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$SOURCE_DIR/scripts/install.sh" "$HOME/.local" >"$SCRATCH/install.out" 2>&1 ||
  { cat "$SCRATCH/install.out" >&2; fail "install.sh ~/.local failed"; }
[[ -x "$HOME/.local/bin/vantelo" ]] || fail "no program in ~/.local/bin"

# What the program leaves of its own when it has run: its data and its
# start-at-login entry.
mkdir -p "$XDG_DATA_HOME/vantelo" "$XDG_CONFIG_HOME/autostart"
echo '{}' >"$XDG_DATA_HOME/vantelo/preferences.json"
printf '[Desktop Entry]\nType=Application\nName=Vantelo\nExec="%s"\n' "$HOME/.local/bin/vantelo" \
  >"$XDG_CONFIG_HOME/autostart/vantelo.desktop"

# The README's "Para apagar tudo".
rm -rf "$HOME/.local/share/vantelo" "$HOME/.config/autostart/vantelo.desktop"

"$SOURCE_DIR/scripts/uninstall.sh" "$HOME/.local" >"$SCRATCH/uninstall.out" 2>&1 ||
  { cat "$SCRATCH/uninstall.out" >&2; fail "uninstall.sh ~/.local failed"; }
left="$(find "$HOME/.local" -mindepth 1 \( -type f -o -type l \) | sort)"
[[ -z "$left" ]] || fail "left under ~/.local after uninstall.sh:"$'\n'"$left"
echo "ok: install.sh ~/.local, the data deleted, uninstall.sh ~/.local: nothing left"
