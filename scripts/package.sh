#!/usr/bin/env bash
# Builds the Debian package: the Debian packages the build needs, a release
# build in build-package/ (build/ and build-release/ are left alone), then
# `cpack -G DEB`. The package installs under /usr; its version is the
# project's (CMakeLists.txt). Prints the package's path at the end.
#
#   scripts/package.sh            # -> vantelo_<version>_amd64.deb at the clone's root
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
# The same sources give the same package: every time stamp in it is the last
# commit's (or SOURCE_DATE_EPOCH, when the caller sets one).
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
  SOURCE_DATE_EPOCH="$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null || stat -c %Y "$ROOT/CMakeLists.txt")"
fi
export SOURCE_DATE_EPOCH
# Debian's hardening flags (fortify, stack protector, relro and bindnow) and
# its reproducible-build flags, as a Debian package build takes them.
eval "$(cd "$ROOT" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# Fortify at level 3: at level 2 the compiler proves every call of the two
# libraries safe as written and checks none, so hardening-check finds no
# checked call in them; level 3 also checks sizes known only at run time.
CPPFLAGS="${CPPFLAGS/-D_FORTIFY_SOURCE=2/-D_FORTIFY_SOURCE=3}"
# No debug information: the package is stripped, and the build id the linker
# computes over it would change with the paths the compiler cache rewrites.
CFLAGS="${CFLAGS/-g /}"
CXXFLAGS="${CXXFLAGS/-g /}"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DVANTELO_DEBIAN_PACKAGE=ON \
  -DCMAKE_C_FLAGS="$CPPFLAGS $CFLAGS" -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" \
  -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS" >/dev/null
# The program pulls in its libraries, the serial library and the icons; the
# manual page is written from the built program's --help.
cmake --build "$BUILD_DIR" --parallel "${BUILD_JOBS:-$(nproc)}" --target vantelo vantelo-man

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
