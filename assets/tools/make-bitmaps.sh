#!/usr/bin/env bash
# Draws the default site-type pictures with ImageMagick: each file holds two
# 16 x 16 images side by side, the normal one and the disabled (grey) one, on
# the silver of a button face so that they need no transparency.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

face='#C0C0C0'

draw() { # name, then the drawing arguments of convert
  local name=$1; shift
  convert -size 16x16 "xc:$face" "$@" "$tmp/$name.png"
  convert "$tmp/$name.png" -colorspace Gray -fill white -colorize 45% -colorspace sRGB \
    -fuzz 1% -fill "$face" -opaque '#DCDCDC' "$tmp/$name-off.png"
  convert "$tmp/$name.png" "$tmp/$name-off.png" +append -type TrueColor "BMP3:$name.BMP"
}

# A globe with its meridians.
draw WWW -fill '#1E64DC' -stroke '#002080' -draw 'circle 7.5,7.5 7.5,1' \
  -fill none -stroke '#BFE0FF' -draw 'ellipse 7.5,7.5 3,6.3 0,360' \
  -draw 'line 1.5,7.5 13.5,7.5' -draw 'line 2.5,4.5 12.5,4.5' -draw 'line 2.5,10.5 12.5,10.5'

# An envelope.
draw EMAIL -fill white -stroke '#404040' -draw 'rectangle 1,3 14,12' \
  -fill none -stroke '#B00000' -draw 'polyline 1,3 7.5,8.5 14,3'

# A folder with an arrow down into it.
draw FTP -fill '#F0C020' -stroke '#806000' -draw 'polygon 1,5 5,5 6,4 14,4 14,13 1,13' \
  -fill '#008000' -stroke '#004000' -draw 'polygon 5,0 10,0 10,5 12,5 7.5,10 3,5 5,5'

# A page with a folded corner.
draw FSP -fill white -stroke '#404040' -draw 'polygon 3,1 10,1 13,4 13,14 3,14' \
  -fill '#D0D0D0' -draw 'polygon 10,1 10,4 13,4' \
  -stroke '#2050C0' -draw 'line 5,7 11,7' -draw 'line 5,9 11,9' -draw 'line 5,11 9,11'

# A gopher's face: brown head, ears, eyes and teeth.
draw GOPHER -fill '#8B5A2B' -stroke '#4A2A0A' -draw 'circle 3.5,3.5 3.5,1.5' -draw 'circle 11.5,3.5 11.5,1.5' \
  -draw 'circle 7.5,8.5 7.5,2' -fill black -stroke none -draw 'circle 5.5,7 5.5,6' -draw 'circle 9.5,7 9.5,6' \
  -fill white -stroke '#404040' -draw 'rectangle 6,11 9,14'

# A magnifying glass: the search server.
draw ARCHIE -fill '#E0F0FF' -stroke '#202020' -strokewidth 1.5 -draw 'circle 6,6 6,1.5' \
  -stroke '#7A4A10' -strokewidth 2.5 -draw 'line 9.5,9.5 14,14'

# A terminal with a prompt.
draw TELNET -fill black -stroke '#404040' -draw 'rectangle 1,2 14,12' \
  -fill '#606060' -draw 'rectangle 5,13 10,14' \
  -fill none -stroke '#00E000' -draw 'polyline 3,5 5,7 3,9' -draw 'line 7,9 10,9'
