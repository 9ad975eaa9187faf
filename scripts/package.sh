#!/usr/bin/env bash
# Builds the Debian package: the Debian packages the build needs, a release
# build in build-package/ (build/ and build-release/ are left alone), then
# `cpack -G DEB`. The package installs under /usr; its version is the
# project's (CMakeLists.txt). Prints the package's path at the end.
#
#   scripts/package.sh            # -> vantelo_<version>_amd64.deb here
#   scripts/package.sh OUT_DIR    # -> OUT_DIR/vantelo_<version>_amd64.deb
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT_DIR="${1:-$ROOT}"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-package}"
mkdir -p "$OUT_DIR"
OUT_DIR="$(cd "$OUT_DIR" && pwd)"

"$ROOT/scripts/install-deps.sh" --package

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DVANTELO_DEBIAN_PACKAGE=ON >/dev/null
# The program pulls in its libraries, the serial library and the icons.
cmake --build "$BUILD_DIR" --parallel "${BUILD_JOBS:-$(nproc)}" --target vantelo

rm -rf "$BUILD_DIR/package"
(cd "$BUILD_DIR" && cpack -G DEB)
shopt -s nullglob
packages=("$BUILD_DIR"/package/vantelo_*_amd64.deb)
if [[ ${#packages[@]} -ne 1 ]]; then
  echo "package.sh: expected one vantelo_<version>_amd64.deb in $BUILD_DIR/package" >&2
  exit 1
fi
# Written beside, then renamed: a full disk leaves no half a package.
name="$(basename "${packages[0]}")"
cp "${packages[0]}" "$OUT_DIR/.$name.part"
mv -f "$OUT_DIR/.$name.part" "$OUT_DIR/$name"
echo "$OUT_DIR/$name"
