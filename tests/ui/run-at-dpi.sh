#!/usr/bin/env bash
# Runs a Windows test executable under Wine at another display scale:
#   run-at-dpi.sh DPI PREFIX PROGRAM [ARGS...]
# The scale (Wine's LogPixels) belongs to the whole prefix and is read when a process starts,
# so the run gets a prefix of its own, made on first use and kept, and its own wineserver, ended
# afterwards. The program's own architecture picks the loader. The program learns the scale it
# must see from VANDREL_EXPECT_DPI. Call it inside a virtual display (xvfb-run).
set -u
dpi=$1
prefix=$2
shift 2
# shellcheck source=../../scripts/lib/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wine.sh"
arch=$(wine_exe_arch "$1") || exit 2
wine_use "$arch" "$prefix" || exit 2
wine_prefix || exit 2
export VANDREL_EXPECT_DPI="$dpi"
# As in the other test runs, the test windows are not handed to a window manager.
wine_reg_set 'Control Panel\Desktop' LogPixels REG_DWORD "$dpi" && wine_unmanaged || exit 2
wine_server_warm

timeout 600 "$WINE" "$@"
status=$?
wine_server_stop
exit $status
