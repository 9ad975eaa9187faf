#!/usr/bin/env bash
# Checks the Debian package as a user of the same Debian release meets it
# (as root; not part of CI). Builds it with scripts/package.sh unless given
# one, runs lintian, `appstreamcli validate` and `hardening-check` on it,
# then, in a fresh root of this machine's release
# (debootstrap, kept pristine in ROOTFS_DIR/pristine and copied anew to
# ROOTFS_DIR/run for every check):
#   - lists the files under /usr;
#   - `apt install ./vantelo_<version>_amd64.deb`, as the README says, with its
#     dependencies and recommendations;
#   - `vantelo --version`, `vantelo --help` and `man vantelo` there;
#   - starts the installed program from its menu entry's Exec line, headless
#     (QT_QPA_PLATFORM=offscreen), against the UPS simulator on a
#     pseudo-terminal, waits for its status polls and ends it with SIGTERM;
#   - `apt remove vantelo`, then `apt autoremove --purge`, listing /usr after
#     each.
# Writes everything to REPORT: lintian's output, the package's fields and
# files, and the differences of /usr from before; the whole lists of /usr
# beside it (REPORT without .txt, then -usr-<stage>.txt).
#
#   scripts/package-check.sh ROOTFS_DIR REPORT [PACKAGE.deb]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ $# -lt 2 || $# -gt 3 ]]; then
  echo "usage: $0 ROOTFS_DIR REPORT [PACKAGE.deb]" >&2
  exit 2
fi
[[ "$(id -u)" -eq 0 ]] || { echo "package-check.sh: run it as root (debootstrap, chroot)" >&2; exit 2; }
ROOTFS_DIR="$(mkdir -p "$1" && cd "$1" && pwd)"
REPORT="$2"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-package}"
WORK="$(mktemp -d)"
RUN="$ROOTFS_DIR/run"
MOUNTS=()
SIM_PID=""

cleanup() {
  local i
  [[ -n "$SIM_PID" ]] && { kill "$SIM_PID" 2>/dev/null || true; wait "$SIM_PID" 2>/dev/null || true; }
  for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do umount -l "${MOUNTS[$i]}" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

if [[ $# -eq 3 ]]; then
  DEB="$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"
else
  DEB="$("$ROOT/scripts/package.sh" "$WORK" | tail -n 1)"
fi
[[ -f "$DEB" ]] || { echo "package-check.sh: no package at $DEB" >&2; exit 1; }
DEB_NAME="$(basename "$DEB")"
# The simulator is a build tool, not part of the package: it runs outside
# the fresh root, on a pseudo-terminal the root sees through its /dev/pts.
cmake --build "$BUILD_DIR" --target ups-simulator >/dev/null

for tool in debootstrap:debootstrap appstreamcli:appstream hardening-check:devscripts; do
  command -v "${tool%%:*}" >/dev/null ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${tool#*:}"
done
. /etc/os-release
if [[ ! -x "$ROOTFS_DIR/pristine/usr/bin/apt-get" ]]; then
  rm -rf "$ROOTFS_DIR/pristine"
  debootstrap --variant=minbase "$VERSION_CODENAME" "$ROOTFS_DIR/pristine" http://deb.debian.org/debian
fi
rm -rf "$RUN"
cp -a "$ROOTFS_DIR/pristine" "$RUN"
cp /etc/resolv.conf "$RUN/etc/resolv.conf"
for fs in proc dev dev/pts; do
  mount --bind "/$fs" "$RUN/$fs"
  MOUNTS+=("$RUN/$fs")
done
in_root() { chroot "$RUN" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
usr_files() { in_root find /usr -xdev \( -type f -o -type l \) | LC_ALL=C sort; }

{
  echo "# The Debian package, checked $(date -u '+%Y-%m-%d %H:%M UTC') on $PRETTY_NAME"
  echo
  echo "## Package: $DEB_NAME ($(stat -c %s "$DEB") bytes)"
  dpkg-deb --field "$DEB"
  echo
  echo "## Files in the package"
  dpkg-deb --contents "$DEB" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }'
  echo
  echo "## lintian --display-info $DEB_NAME"
  lintian_exit=0
  lintian --display-info "$DEB" >"$WORK/lintian.out" 2>&1 || lintian_exit=$?
  cat "$WORK/lintian.out"
  echo "(lintian exit code $lintian_exit; errors: $(grep -c '^E:' "$WORK/lintian.out" || true)," \
    "warnings: $(grep -c '^W:' "$WORK/lintian.out" || true))"
  echo
  mkdir -p "$WORK/unpacked"
  dpkg-deb -x "$DEB" "$WORK/unpacked"
  echo "## appstreamcli validate --no-net (the software centres' data)"
  appstreamcli validate --no-net "$WORK"/unpacked/usr/share/metainfo/*.metainfo.xml 2>&1 || true
  echo
  # Control-flow protection is left out: this release's compilers and
  # dpkg-buildflags do not build for it, nor do the libraries linked in.
  echo "## hardening-check --nocfprotection (PIE, stack protector, fortify, relro, bindnow)"
  hardening_exit=0
  hardening-check --nocfprotection "$WORK/unpacked/usr/bin/vantelo" "$WORK"/unpacked/usr/lib/*/vantelo/*.so 2>&1 ||
    hardening_exit=$?
  echo "(hardening-check exit code $hardening_exit)"
  echo
} >"$REPORT"

in_root apt-get update -qq
# There before the package is, as on a Debian system installed as usual: the
# manual reader (for `man vantelo` below) and the certificates, which apt
# itself recommends (so `apt autoremove` never takes them once a package's
# recommendation, here libcurl4's, pulled them in).
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq man-db ca-certificates >/dev/null
usr_files >"$WORK/usr-before"
cp "$DEB" "$RUN/tmp/$DEB_NAME"
{
  echo "## In a fresh $VERSION_CODENAME root (debootstrap --variant=minbase): apt install ./$DEB_NAME, as the README says (Recommends too)"
  (cd "$RUN/tmp" && chroot "$RUN" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive sh -c "cd /tmp && apt install -y ./vantelo_*.deb" 2>&1) |
    grep -E '^(The following NEW|Setting up vantelo|Unpacking vantelo|[0-9]+ upgraded)' || true
  echo "installed: $(in_root dpkg-query -W -f='${Package} ${Version} ${Status}' vantelo)"
} >>"$REPORT"
usr_files >"$WORK/usr-installed"
in_root dpkg -L vantelo | LC_ALL=C sort >"$WORK/package-files"

# Started from the menu entry's Exec line: its one quoted argument.
exec_line="$(sed -n 's/^Exec=//p' "$RUN/usr/share/applications/vantelo.desktop")"
program="$(printf '%s' "$exec_line" | sed -e 's/^"\(.*\)"$/\1/' -e 's/\\\(.\)/\1/g')"
mkdir -p "$RUN/tmp/check/home" "$RUN/tmp/check/standin"
mkdir -m 700 "$RUN/tmp/check/runtime"
cp "$ROOT/tests/support/bin/shutdown" "$RUN/tmp/check/standin/shutdown"
mkfifo "$WORK/sim.control"
"$BUILD_DIR/bin/ups-simulator" --link "$RUN/tmp/check/ttyUPS" --log "$WORK/sim.log" \
  <"$WORK/sim.control" >"$WORK/sim.out" 2>&1 &
SIM_PID=$!
exec {sim_fd}>"$WORK/sim.control"
for _ in $(seq 100); do [[ -e "$RUN/tmp/check/ttyUPS" ]] && break; sleep 0.1; done
# The never-real `shutdown` first on PATH; the data and the start-at-login
# entry in a home of its own.
chroot "$RUN" /usr/bin/env -i PATH=/tmp/check/standin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  HOME=/tmp/check/home XDG_RUNTIME_DIR=/tmp/check/runtime QT_QPA_PLATFORM=offscreen \
  VANTELO_SHUTDOWN_LOG=/tmp/check/shutdown.log UPS_SERIAL_EXTRA_PORTS=/tmp/check/ttyUPS=0403:6001 \
  VANTELO_REACHABILITY_ENDPOINTS=http://127.0.0.1:9/ \
  "$program" >"$WORK/program.out" 2>&1 &
PROGRAM_PID=$!
# The command line and the manual page, with the same never-real `shutdown`
# first on PATH.
in_standin() {
  chroot "$RUN" /usr/bin/env -i PATH=/tmp/check/standin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    HOME=/tmp/check/home MANWIDTH=80 "$@"
}
{
  echo
  echo "## vantelo --version; vantelo --help; man vantelo (in the root, no display)"
  code=0; in_standin vantelo --version 2>&1 || code=$?; echo "(exit code $code)"
  code=0; in_standin vantelo --help 2>&1 || code=$?; echo "(exit code $code)"
  code=0; in_standin man -P cat vantelo 2>&1 || code=$?; echo "(exit code $code)"
} >>"$REPORT"
polls=0
for _ in $(seq 300); do
  polls="$(grep -c ' Q1$' "$WORK/sim.log" 2>/dev/null || true)"
  [[ "$polls" -ge 5 ]] && break
  kill -0 "$PROGRAM_PID" 2>/dev/null || break
  sleep 0.1
done
kill -TERM "$PROGRAM_PID" 2>/dev/null || true
program_exit=0
wait "$PROGRAM_PID" || program_exit=$?
echo quit >&"$sim_fd" || true
exec {sim_fd}>&-
wait "$SIM_PID" || true
SIM_PID=""
{
  echo
  echo "## The installed program, started from the menu entry (Exec=$exec_line), offscreen, against the simulator"
  echo "program: $program; Q1 polls answered: $polls; exit code after SIGTERM: $program_exit"
  echo "commands the simulator received: $(awk '{print $2}' "$WORK/sim.log" | sort | uniq -c | tr -s ' ' | tr '\n' ';')"
  echo "shutdown stand-in called: $([[ -e "$RUN/tmp/check/shutdown.log" ]] && echo yes || echo no)"
  echo "start-at-login entry written: $(sed -n 's/^Exec=//p' "$RUN/tmp/check/home/.config/autostart/vantelo.desktop" 2>/dev/null)"
  echo "program output:"
  sed 's/^/  /' "$WORK/program.out"
} >>"$REPORT"

in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y vantelo >"$WORK/remove.out" 2>&1
usr_files >"$WORK/usr-removed"
in_root env DEBIAN_FRONTEND=noninteractive apt-get autoremove --purge -y >"$WORK/autoremove.out" 2>&1
usr_files >"$WORK/usr-autoremoved"

left_of_package() { LC_ALL=C comm -12 <(grep '^/usr/' "$WORK/package-files") "$1"; }
{
  echo
  echo "## Files under /usr (files and links)"
  echo "before: $(wc -l <"$WORK/usr-before"); after apt install: $(wc -l <"$WORK/usr-installed");" \
    "after apt remove vantelo: $(wc -l <"$WORK/usr-removed"); after apt autoremove --purge: $(wc -l <"$WORK/usr-autoremoved")"
  echo "(the whole lists: ${REPORT%.txt}-usr-{before,installed,removed,autoremoved}.txt)"
  echo
  echo "### Added by apt install ./$DEB_NAME, the package's own (dpkg -L vantelo)"
  LC_ALL=C comm -13 "$WORK/usr-before" "$WORK/usr-installed" | LC_ALL=C comm -12 - "$WORK/package-files"
  echo
  echo "### Added by apt install, from its dependencies: $(LC_ALL=C comm -13 "$WORK/usr-before" "$WORK/usr-installed" | LC_ALL=C comm -23 - "$WORK/package-files" | wc -l) files"
  echo
  echo "### apt remove vantelo"
  grep -E '^(Removing|The following packages will be REMOVED)' -A1 "$WORK/remove.out" || true
  echo "package files still under /usr after apt remove: $(left_of_package "$WORK/usr-removed" | wc -l)"
  left_of_package "$WORK/usr-removed"
  echo "files under /usr after apt remove that were not there before:" \
    "$(LC_ALL=C comm -13 "$WORK/usr-before" "$WORK/usr-removed" | wc -l) (the dependencies, until autoremove)"
  echo
  echo "### apt autoremove --purge (the dependencies, and the caches their triggers made)"
  echo "differences of /usr from before the install (< only before, > only after):"
  diff "$WORK/usr-before" "$WORK/usr-autoremoved" | grep '^[<>]' || echo "  none"
} >>"$REPORT"
for list in before installed removed autoremoved; do cp "$WORK/usr-$list" "${REPORT%.txt}-usr-$list.txt"; done
echo "package-check.sh: report in $REPORT"
