#!/usr/bin/env bash
# Installs the program for use: the Debian packages it runs on and those its
# build needs (not the test ones), a release build in build-release/ (build/
# is left alone), then `cmake --install` into PREFIX (default /usr/local): the
# program, its libraries, the menu entry and the icon. Run it again to update.
# A user's settings and history stay in their own folders
# (~/.local/share/vantelo and the desktop keyring) and survive a reinstall.
#
#   scripts/install.sh             # into /usr/local (with sudo when not root)
#   scripts/install.sh ~/.local    # into another prefix
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PREFIX="${1:-/usr/local}"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-release}"
[[ "$PREFIX" = /* ]] || PREFIX="$PWD/$PREFIX"

"$ROOT/scripts/install-deps.sh" --no-tests

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX="$PREFIX" >/dev/null
# The program pulls in its libraries, the serial library and the icons; the
# manual page is written from the built program's --help.
cmake --build "$BUILD_DIR" --parallel "${BUILD_JOBS:-$(nproc)}" --target vantelo vantelo-man

# sudo only when the prefix (or the folder it will be made in) is not ours.
existing="$PREFIX"
while [[ ! -e "$existing" ]]; do existing="$(dirname "$existing")"; done
SUDO=()
if [[ ! -w "$existing" && "$(id -u)" -ne 0 ]]; then SUDO=(sudo); fi
"${SUDO[@]}" cmake --install "$BUILD_DIR" --prefix "$PREFIX"

echo
echo "Vantelo instalado em $PREFIX."
echo "Abra-o pelo menu de aplicativos (Vantelo, em Sistema) ou com: $PREFIX/bin/vantelo"
