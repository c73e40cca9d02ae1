#!/bin/sh
# Makes vandrel.ico from vandrel.svg: images of 16, 20, 24, 32, 40, 48 and 64 pixels in 32-bit
# colour with alpha, and one of 256 pixels stored as PNG, so that every scale Windows draws the
# icon at (the small and large icons at 100 % to 200 %, Explorer's views) has an image of its own.
#
#   res/make_icon.sh [OUTPUT]     (default: vandrel.ico beside this script)
#
# Needs ImageMagick and icoutils (scripts/deps.sh demo). The same source and tools give the same
# bytes: the PNGs carry no time or date, and the icon file none either. The .ico is committed,
# so a build never needs these tools.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/vandrel.ico}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One rendering at 1024 pixels (the source is 256 units at 96 dpi), shrunk to each size: small
# images come out smoother than the renderer draws them at their own size.
convert -background none -density 384 "$here/vandrel.svg" "png32:$work/1024.png"
images=
for size in 16 20 24 32 40 48 64 256; do
    convert "$work/1024.png" -filter Lanczos -resize "${size}x${size}" -strip \
        -define png:exclude-chunks=date,time "png32:$work/$size.png"
    if [ "$size" -lt 256 ]; then
        images="$images $work/$size.png"
    fi
done
# shellcheck disable=SC2086  # the list of images is meant to split
icotool --create --bit-depth=32 --output="$out" $images --raw="$work/256.png"
