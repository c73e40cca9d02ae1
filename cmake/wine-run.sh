#!/usr/bin/env bash
# Runs one Windows program under Wine: wine-run.sh [--arch=win64|win32] PREFIX PROGRAM [ARGS...]
# The prefix belongs to the build tree and is made on first use for the architecture given
# (default win64); scripts/lib/wine.sh owns the environment.
arch=win64
if [[ ${1:-} == --arch=* ]]; then
    arch=${1#--arch=}
    shift
fi
prefix=$1
shift
# shellcheck source=../scripts/lib/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/wine.sh"
wine_use "$arch" "$prefix" || exit 2
wine_prefix || exit 2
exec "$WINE" "$@"
