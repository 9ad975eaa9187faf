#!/usr/bin/env bash
# Installs every Debian package the project needs; does nothing when all are
# already installed.
#
#   scripts/install-deps.sh             # run, build and test (developers, CI)
#   scripts/install-deps.sh --no-tests  # run and build only (scripts/install.sh)
#   scripts/install-deps.sh --package   # run, build and package (scripts/package.sh)
set -euo pipefail

# What the installed program runs on. The -dev packages below pull these in
# too; naming them keeps them when the build packages are removed later.
RUNTIME_PACKAGES=(
  libqt6widgets6 libqt6svg6 libqt6network6 libqt6concurrent6 qt6-qpa-plugins qt6-translations-l10n
  libqcoro6core0 libqcoro6network0 libqt6keychain1 libsecret-1-0 dbus
  libsqlite3-0 libxlsxwriter4 libcurl4 libxcb1 libxcb-sync1 fontconfig fonts-dejavu-core hicolor-icon-theme
)
# What building it needs.
BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld
  qt6-base-dev qt6-svg-dev qcoro-qt6-dev
  libsqlite3-dev libsqlitecpp-dev libxlsxwriter-dev zlib1g-dev
  libcurl4-openssl-dev qtkeychain-qt6-dev libxcb1-dev libxcb-sync-dev
)
# What making the Debian package needs on top (scripts/package.sh): the
# dependency list from the linked libraries, and the package's checker.
PACKAGE_PACKAGES=(dpkg-dev file lintian)
# What the tests, the demo and the screenshots need on top.
TEST_PACKAGES=(
  gnome-keyring xvfb xauth fonts-inter desktop-file-utils
  libgtest-dev libgmock-dev poppler-utils unzip sqlite3 python3-aiosmtpd python3-xlsxwriter openssl zbar-tools
  man-db appstream openbox xdotool x11-utils
)

PACKAGES=("${RUNTIME_PACKAGES[@]}" "${BUILD_PACKAGES[@]}")
case "${1:-}" in
  "") PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  --no-tests) ;;
  --package) PACKAGES+=("${PACKAGE_PACKAGES[@]}") ;;
  *) echo "usage: $0 [--no-tests | --package]" >&2; exit 2 ;;
esac

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
  # Without sudo only root can install them: say what to run, and stop.
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Faltam pacotes do Debian e não há sudo para instalá-los. Como root, rode:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    echo "e depois rode este comando de novo." >&2
    exit 1
  fi
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
