#!/bin/sh
# Makes vandrel.ico from vandrel.svg: images of 16, 20, 24, 32, 40, 48 and 64 pixels in 32-bit
# colour with alpha, and one of 256 pixels stored as PNG, so that every scale Windows draws the
# icon at (the small and large icons at 100 % to 200 %, Explorer's views) has an image of its own.
#
#   res/make_icon.sh [OUTPUT]     (default: vandrel.ico beside this script)
#   res/make_icon.sh --check      remakes the icon and compares it with the committed one
#
# Needs ImageMagick and icoutils (scripts/deps.sh demo). The PNGs carry no time or date, and the
# icon file none either. The .ico is committed, so a build never needs these tools. The check
# compares the decoded images, their sizes and every pixel's colour and alpha, not the bytes:
# another ImageMagick may compress the same pixels differently. It exits 1 when they differ.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "${1:-}" = --check ]; then
    # One line an image: its size and ImageMagick's signature, a SHA-256 of its decoded pixels.
    decoded() { identify -format '%wx%h %#\n' "$1"; }
    sh "$0" "$work/remade.ico"
    decoded "$here/vandrel.ico" >"$work/committed.txt"
    decoded "$work/remade.ico" >"$work/remade.txt"
    if ! diff -u "$work/committed.txt" "$work/remade.txt"; then
        echo "make_icon.sh: res/vandrel.ico is not what res/vandrel.svg makes; run res/make_icon.sh" >&2
        exit 1
    fi
    echo "make_icon.sh: res/vandrel.ico has the images res/vandrel.svg makes ($(wc -l <"$work/remade.txt") sizes)"
    exit 0
fi
out=${1:-$here/vandrel.ico}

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
