#!/usr/bin/env bash
# Draws the add-in module's icon, cursor and status pictures with ImageMagick into the folder named by
# its one argument (the notice's pictures are make_bitmaps.sh's):
#   addin.ico         the add-in's icon (32 and 16 pixels), resource 128
#   hand.cur          the pointer over a link, resource 144
#   status_strip.bmp  128 x 16: the send report's eight status pictures, white for transparent, 24 bits
#                     per pixel without alpha, as the image list takes it
set -euo pipefail

out=$1
mkdir -p "$out"
# bmp ARGUMENT... FILE: draws with the arguments and writes FILE as a 24-bit bitmap.
bmp() {
  local file=${*: -1}
  convert "${@:1:$#-1}" -alpha off -type TrueColor "BMP3:$file"
}

# The icon: a blue tile with a white envelope fanning out to three small ones.
icon() {
  local size=$1 file=$2
  convert -size 32x32 xc:none \
    -fill '#1F5FAF' -draw 'roundrectangle 0,0 31,31 6,6' \
    -fill white -draw 'rectangle 5,9 21,21' \
    -stroke '#1F5FAF' -strokewidth 1.5 -fill none -draw 'polyline 5,9 13,16 21,9' \
    -stroke none -fill '#FFD54A' -draw 'rectangle 24,7 28,10' -draw 'rectangle 24,14 28,17' -draw 'rectangle 24,21 28,24' \
    -resize "${size}x${size}" "$file"
}
icon 32 "$out/icon32.png"
icon 16 "$out/icon16.png"
convert "$out/icon32.png" "$out/icon16.png" "$out/addin.ico"
rm -f "$out/icon32.png" "$out/icon16.png"

# The hand: a pointing finger whose tip is the cursor's hot spot at the top left.
convert -size 32x32 xc:none -fill white -stroke black -strokewidth 1 \
  -draw 'polygon 0,0 4,0 5,9 9,8 13,9 17,10 18,20 14,26 5,26 1,18 0,12' \
  -draw 'line 5,9 5,15' -draw 'line 9,8 9,14' -draw 'line 13,9 13,14' \
  "$out/hand.cur"
# ImageMagick writes the file as an icon: mark it a cursor (type 2) whose one image has its hot spot at
# 0,0 (the fields an icon uses for planes and bits per pixel).
printf '\002\000' | dd of="$out/hand.cur" bs=1 seek=2 conv=notrunc status=none
printf '\000\000\000\000' | dd of="$out/hand.cur" bs=1 seek=10 conv=notrunc status=none

# The status strip, one 16 by 16 cell per status in value order: SUCCEEDED, FAILED, ERROR, FOLDER,
# WARNING, FINISH, USER CANCEL, FOLDER_SKIPPED.
bmp -size 128x16 xc:white -stroke none \
  -fill '#2E9E3E' -draw 'circle 7,7 7,1' -stroke white -strokewidth 2 -fill none -draw 'polyline 4,8 6,10 10,5' -stroke none \
  -fill '#2E9E3E' -draw 'circle 23,7 23,1' -fill '#D03030' -draw 'rectangle 23,0 30,15' -fill white -draw 'rectangle 24,0 31,15' \
  -fill '#D03030' -draw 'path "M 23,1 A 6,6 0 0,1 23,13 Z"' -fill '#FFD800' -draw 'rectangle 22,3 24,9' -draw 'rectangle 22,11 24,12' \
  -fill '#D03030' -draw 'circle 39,7 39,1' -stroke white -strokewidth 2 -draw 'line 36,4 42,10' -draw 'line 42,4 36,10' -stroke none \
  -fill '#E8B020' -draw 'rectangle 49,4 62,13' -draw 'rectangle 49,2 54,4' \
  -fill '#D03030' -draw 'polygon 72,1 79,14 65,14' -fill white -draw 'rectangle 71,5 72,10' -draw 'rectangle 71,12 72,13' \
  -stroke '#2E9E3E' -strokewidth 2 -fill none -draw 'polyline 83,8 86,11 92,4' -stroke none \
  -fill '#D03030' -draw 'circle 103,7 103,1' -fill white -draw 'rectangle 99,6 107,8' \
  -fill '#A0A0A0' -draw 'rectangle 113,4 126,13' -draw 'rectangle 113,2 118,4' \
  "$out/status_strip.bmp"
