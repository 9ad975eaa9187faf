#!/usr/bin/env bash
# Rewrites the tutorials' pictures (src/app/core/ui/tutorial/assets/images)
# from the program's own pages: the screenshot tool enters each page against
# the UPS simulator, in a private D-Bus session with a keyring (the e-mail,
# Telegram and Oberix steps store their settings there), offscreen, with its
# settings and database in a temporary folder. Run from anywhere; builds the
# tool first. Re-run it after a page or the tutorial content changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake --build "$build" --parallel "${BUILD_JOBS:-3}" --target vantelo-screenshots
export QT_QPA_PLATFORM=offscreen
exec dbus-run-session -- "$root/scripts/with-keyring.sh" \
  "$build/bin/vantelo-screenshots" --tutorial-pictures "$root/src/app/core/ui/tutorial"
