#!/usr/bin/env bash
# Runs a Windows build's ctest under Wine with one warm wineserver for the whole run, so each
# test executable starts in a fraction of a second instead of seconds. Call it inside a virtual
# display (xvfb-run). Usage: wine-ctest.sh BUILD_DIR [ctest arguments...]
set -uo pipefail
build=$1
shift
here=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset LC_ALL LC_CTYPE LANGUAGE

# Makes the prefix on first use; then keeps its server running with stdio detached (a server
# that inherits ctest's pipes would keep ctest waiting for ever).
"$here/cmake/wine-run.sh" "$WINEPREFIX" cmd /c exit </dev/null >/dev/null 2>&1
# The tests' windows are not handed to a window manager: a virtual display has none, and Wine
# otherwise waits for one each time a dialog is shown (about two seconds a dialog). The demo and
# the package test keep the default, since they rely on focus moving as it does on a desktop.
LANG=ja_JP.UTF-8 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    </dev/null >/dev/null 2>&1
LANG=ja_JP.UTF-8 wineserver -p </dev/null >/dev/null 2>&1
LANG=ja_JP.UTF-8 wine wineboot </dev/null >/dev/null 2>&1

ctest --test-dir "$build" --output-on-failure --timeout 600 -j 4 "$@"
rc=$?
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
exit $rc
