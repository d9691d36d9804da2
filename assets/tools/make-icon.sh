#!/usr/bin/env bash
# Draws the program's icon with ImageMagick (scripts/install-deps.sh --assets
# installs it): a globe of meridians with three waves running across it, on a
# transparent ground. It is drawn once large and scaled down to the sizes of
# the icon theme, which the install copies into the hicolor theme folders.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Three waves across the globe, each a row of four crests.
waves=""
for y in 88 128 168; do
  waves+="M 16,$y"
  for k in 0 1 2 3; do
    x=$((16 + k * 56))
    waves+=" C $((x + 18)),$((y - 18)) $((x + 38)),$((y + 18)) $((x + 56)),$y"
  done
  waves+=" "
done

convert -size 256x256 radial-gradient:'#5AAAFF-#002896' -colorspace sRGB -type TrueColor "$tmp/gradient.png"
convert -size 256x256 xc:black -fill white -draw 'circle 128,128 128,14' "$tmp/mask.png"
convert "$tmp/gradient.png" "$tmp/mask.png" -alpha off -compose CopyOpacity -composite "PNG32:$tmp/sea.png"
convert "$tmp/sea.png" \
  -fill none -stroke '#000080' -strokewidth 6 -draw 'circle 128,128 128,15' \
  -stroke '#C8E6FF' -strokewidth 3 \
  -draw 'ellipse 128,128 48,112 0,360' -draw 'line 128,16 128,240' \
  -draw 'line 16,128 240,128' -draw 'ellipse 128,128 112,48 0,360' \
  -stroke white -strokewidth 9 -draw "stroke-linecap round path '$waves'" \
  "$tmp/icon.png"

for size in 16 22 24 32 48 64 128 256; do
  folder="icons/hicolor/${size}x${size}/apps"
  mkdir -p "$folder"
  convert "$tmp/icon.png" -filter Lanczos -resize "${size}x${size}" -strip "PNG32:$folder/wavenest.png"
done
