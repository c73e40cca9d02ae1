#!/usr/bin/env bash
# Runs one Windows program under Wine: wine-run.sh [--arch=win64|win32] PREFIX PROGRAM [ARGS...]
# The prefix belongs to the build tree and is made on first use. Without --arch the architecture
# is the program's own when it is an executable file, else the prefix's when it exists, else
# that of the build whose folder holds the prefix, else win64. scripts/lib/wine.sh owns the
# environment.
# shellcheck source=../scripts/lib/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/wine.sh"
arch=
if [[ ${1:-} == --arch=* ]]; then
    arch=${1#--arch=}
    shift
fi
prefix=$1
shift
if [[ -z $arch && -f $1 ]]; then
    arch=$(wine_exe_arch "$1") || exit 2
fi
[[ -n $arch ]] || arch=$(wine_prefix_arch "$prefix") ||
    arch=$(wine_build_arch "$(dirname "$prefix")" 2>/dev/null) || arch=win64
wine_use "$arch" "$prefix" || exit 2
wine_prefix || exit 2
exec "$WINE" "$@"
