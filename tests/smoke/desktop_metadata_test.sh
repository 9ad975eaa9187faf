#!/usr/bin/env bash
# What the installation gives a desktop besides the program, checked as
# Debian's tools check it: the manual page renders without a warning and says
# what `vantelo --help` says; the software-centre data validates and names the
# menu entry.
#
#   tests/smoke/desktop_metadata_test.sh BUILD_DIR
set -euo pipefail
BUILD_DIR="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

page="$BUILD_DIR/share/man/man1/vantelo.1.gz"
[[ -f "$page" ]] || fail "no manual page at $page"
warnings="$(LANG=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
[[ -z "$warnings" ]] || fail "man --warnings: $warnings"
rendered="$(LANG=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | col -b | tr -s " ")"
help="$("$BUILD_DIR/bin/vantelo" --help)"
# Every option line of --help is on the page, with its text.
while IFS= read -r line; do
  [[ "$line" =~ ^\ \ (-[^ ].*[^ ])\ \ +([^ ].*)$ ]] || continue
  grep -qF -- "${BASH_REMATCH[1]}" <<<"$rendered" || fail "the page lacks ${BASH_REMATCH[1]}"
  grep -qF -- "${BASH_REMATCH[2]}" <<<"$rendered" || fail "the page lacks '${BASH_REMATCH[2]}'"
done <<<"$help"
grep -qF "Acompanha o nobreak" <<<"$rendered" || fail "the page lacks the description"

shopt -s nullglob
metainfo=("$BUILD_DIR"/share/metainfo/*.metainfo.xml)
[[ ${#metainfo[@]} -eq 1 ]] || fail "expected one metainfo file in $BUILD_DIR/share/metainfo"
appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli validate"
grep -qF '<launchable type="desktop-id">vantelo.desktop</launchable>' "${metainfo[0]}" ||
  fail "the metainfo does not name vantelo.desktop"
[[ "$(basename "${metainfo[0]}")" == "$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[0]}").metainfo.xml" ]] ||
  fail "the metainfo file is not named after its id"
echo "ok: manual page and software-centre data"
