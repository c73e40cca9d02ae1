#!/bin/sh
# Runs a Windows test executable under Wine at another display scale:
#   run-at-dpi.sh DPI PREFIX PROGRAM [ARGS...]
# The scale (Wine's LogPixels) belongs to the whole prefix and is read when a process starts,
# so the run gets a prefix of its own, made on first use and kept, and its own wineserver,
# started with its standard streams detached (a server holding ctest's pipes would keep ctest
# waiting) and ended afterwards. The program learns the scale it must see from
# VANDREL_EXPECT_DPI. Call it inside a virtual display (xvfb-run).
set -u
dpi=$1
prefix=$2
shift 2
root=$(cd "$(dirname "$0")/../.." && pwd)

"$root/cmake/wine-run.sh" "$prefix" cmd /c exit </dev/null >/dev/null 2>&1
unset LC_ALL LC_CTYPE LANGUAGE
export LANG=ja_JP.UTF-8 WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export VANDREL_EXPECT_DPI="$dpi"
timeout 60 wineserver -p </dev/null >/dev/null 2>&1
# As in the other test runs, the test windows are not handed to a window manager.
for setting in "Control Panel\\Desktop|LogPixels|REG_DWORD|$dpi" \
    "Software\\Wine\\X11 Driver|Managed|REG_SZ|N"; do
    IFS='|' read -r key name type value <<EOS
$setting
EOS
    timeout 60 wine reg add "HKCU\\$key" /v "$name" /t "$type" /d "$value" /f \
        </dev/null >/dev/null 2>&1
done
timeout 60 wine wineboot </dev/null >/dev/null 2>&1

timeout 600 wine "$@"
status=$?
wineserver -k 2>/dev/null
timeout 60 wineserver -w 2>/dev/null
exit $status
