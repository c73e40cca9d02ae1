#!/usr/bin/env bash
# Runs a Windows build's ctest under Wine with one warm wineserver for the whole run, so each
# test executable starts in a fraction of a second instead of seconds. The build's architecture
# picks the loader (32-bit builds under 32-bit Wine); the prefix is the build's own. Call it on a
# virtual display (wine_display in scripts/lib/wine.sh, or xvfb-run).
# Usage: wine-ctest.sh BUILD_DIR [ctest arguments...]
set -uo pipefail
build=$1
shift
# shellcheck source=wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
arch=$(wine_build_arch "$build") || exit 2
wine_use "$arch" "$build/wineprefix" || exit 2
wine_prefix || exit 2

# The tests' windows are not handed to a window manager. The demo and the package test keep
# one, since they rely on focus moving as it does on a desktop.
wine_unmanaged
wine_server_warm

# ctest itself speaks the build machine's language, not the tests' Japanese locale. As many
# suites at once as the machine has cores: the two runs of the window's tests share the
# display's pointer and take turns by their own lock, the rest are independent processes.
LANG=C.UTF-8 ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)" "$@"
rc=$?
wine_server_stop
exit $rc
