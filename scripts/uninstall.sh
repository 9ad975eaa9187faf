#!/usr/bin/env bash
# Removes what scripts/install.sh installed into PREFIX (default /usr/local),
# by the list that the installation keeps there
# (PREFIX/lib/vantelo/installed_files.txt, or PREFIX/share/vantelo/ for an
# installation made before the list moved); no build folder needed. Runs
# as root or as a user: sudo only where the prefix is not the user's own.
# Also removes this user's start-at-login entry when it starts the program
# removed. What stays, and how to remove it, is in the README.
#
#   scripts/uninstall.sh             # from /usr/local
#   scripts/uninstall.sh ~/.local    # from another prefix
set -euo pipefail
PREFIX="${1:-/usr/local}"
[[ "$PREFIX" = /* ]] || PREFIX="$PWD/$PREFIX"
PREFIX="${PREFIX%/}"
LIST="$PREFIX/lib/vantelo/installed_files.txt"
PROGRAM="$PREFIX/bin/vantelo"
# Installations made before the list moved kept it under share/.
[[ -f "$LIST" || ! -f "$PREFIX/share/vantelo/installed_files.txt" ]] || LIST="$PREFIX/share/vantelo/installed_files.txt"

if [[ ! -f "$LIST" ]]; then
  echo "Nenhuma instalação do Vantelo em $PREFIX (falta $LIST)." >&2
  exit 1
fi

SUDO=()
if [[ ! -w "$(dirname "$LIST")" && "$(id -u)" -ne 0 ]]; then SUDO=(sudo); fi

# Only what lies inside the prefix, whatever the list says.
files=()
while IFS= read -r file; do
  [[ -n "$file" && "$file" == "$PREFIX"/* && "$file" != */../* ]] && files+=("$file")
done <"$LIST"
"${SUDO[@]}" rm -f -- "${files[@]}"
# The program's own folders, once empty.
"${SUDO[@]}" rmdir --ignore-fail-on-non-empty -- "$PREFIX/lib/vantelo" "$PREFIX/share/vantelo" 2>/dev/null || true

# This user's start-at-login entry, when it starts the program just removed.
config="${XDG_CONFIG_HOME:-}"
[[ "$config" = /* ]] || config="$HOME/.config"
entry="$config/autostart/vantelo.desktop"
if [[ -f "$entry" ]]; then
  exec_line="$(sed -n 's/^Exec=//p' "$entry" | head -n 1)"
  started="$(printf '%s' "$exec_line" |
    sed -e 's/^"\(.*\)"$/\1/' -e 's/%%/%/g' -e 's/\\\\/\\/g' -e 's/\\\(.\)/\1/g')"
  if [[ "$started" == "$PROGRAM" ]]; then
    rm -f -- "$entry"
    echo "Removido o início com a sessão: $entry"
  fi
fi

echo "Vantelo removido de $PREFIX."
echo "Ficam os seus dados (${XDG_DATA_HOME:-$HOME/.local/share}/vantelo) e os itens \"vantelo\" do chaveiro;"
echo "como apagá-los está no README, em \"Onde ficam os seus dados\"."
