#!/usr/bin/env bash
# Installs every Debian package the project needs; does nothing when all are
# already installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld
  qt6-base-dev qt6-svg-dev qcoro-qt6-dev
  libsqlite3-dev libsqlitecpp-dev libxlsxwriter-dev zlib1g-dev
  libcurl4-openssl-dev qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus
  xvfb xauth fonts-dejavu-core fonts-inter fontconfig desktop-file-utils
  libgtest-dev libgmock-dev poppler-utils unzip sqlite3 python3-aiosmtpd python3-xlsxwriter openssl zbar-tools
  qt6-translations-l10n
)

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
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
