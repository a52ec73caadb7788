#!/bin/sh
# Draws the two pictures of the where-is-the-software notice, as 24-bit BMP files, with ImageMagick:
#   where_toolbar.bmp (bitmap 205, 371 x 224): a compose window of a toolbar-based Outlook, with the
#     "Solvane" toolbar below the standard toolbars and its first button highlighted;
#   where_ribbon.bmp (bitmap 206, 422 x 267): an Outlook 2007 compose window with the ribbon's Add-Ins
#     tab open and the three buttons in its group of custom toolbars.
# Usage: make_bitmaps.sh OUTPUT_FOLDER
set -eu

out=${1:?usage: make_bitmaps.sh OUTPUT_FOLDER}
mkdir -p "$out"

# A sans-serif face that ImageMagick knows; the pictures only need it to be legible.
font=Helvetica
if convert -list font | grep -q 'Font: DejaVu-Sans$'; then
  font=DejaVu-Sans
fi

# Each picture is drawn on an opaque background and written without alpha as a plain 24-bit bitmap,
# the form the resource compiler takes.
draw_toolbar_window() {
  convert -size 371x224 xc:'#D4D0C8' -font "$font" -pointsize 10 \
    -fill '#0A246A' -draw 'rectangle 0,0 370,18' \
    -fill white -draw "text 8,13 'Untitled - Message (Plain Text)'" \
    -fill '#D4D0C8' -stroke '#808080' -draw 'rectangle 352,3 366,15' -stroke none \
    -fill black -draw "text 356,13 'x'" \
    -draw "text 6,32 'File   Edit   View   Insert   Format   Tools   Actions   Help'" \
    -stroke '#808080' -draw 'line 0,37 370,37' -stroke none \
    -fill '#D4D0C8' -stroke '#808080' -draw 'rectangle 6,41 48,57' -stroke none \
    -fill black -draw "text 13,53 'Send'" \
    -fill '#7F9DB9' -draw 'rectangle 56,43 67,55' -draw 'rectangle 72,43 83,55' -draw 'rectangle 88,43 99,55' \
    -draw 'rectangle 108,43 119,55' -draw 'rectangle 124,43 135,55' -draw 'rectangle 144,43 155,55' \
    -stroke '#808080' -draw 'line 0,60 370,60' -stroke none \
    -fill white -stroke '#808080' -draw 'rectangle 6,64 96,78' -draw 'rectangle 100,64 124,78' -stroke none \
    -fill black -draw "text 10,75 'Arial'" -draw "text 104,75 '10'" \
    -pointsize 11 -draw "text 134,76 'B'" -draw "text 150,76 'I'" -draw "text 164,76 'U'" -pointsize 10 \
    -fill '#7F9DB9' -draw 'rectangle 184,66 195,77' -draw 'rectangle 200,66 211,77' -draw 'rectangle 216,66 227,77' \
    -stroke '#808080' -draw 'line 0,83 370,83' -stroke none \
    -fill '#A0A0A0' -draw 'rectangle 3,87 4,101' -draw 'rectangle 6,87 7,101' \
    -fill '#B6BDD2' -stroke '#0A246A' -draw 'rectangle 11,86 151,102' -stroke none \
    -fill black -draw "text 16,98 'Send Email to Each Person'" \
    -draw "text 161,98 'Insert Macro Variables...'" \
    -draw "text 298,98 'Options...'" \
    -stroke '#808080' -draw 'line 0,106 370,106' -stroke none \
    -fill '#D4D0C8' -stroke '#808080' \
    -draw 'rectangle 6,112 48,126' -draw 'rectangle 6,131 48,145' -stroke none \
    -fill white -stroke '#808080' \
    -draw 'rectangle 54,112 364,126' -draw 'rectangle 54,131 364,145' -draw 'rectangle 54,150 364,164' -stroke none \
    -fill black -draw "text 16,123 'To...'" -draw "text 16,142 'Cc...'" -draw "text 8,161 'Subject:'" \
    -fill white -stroke '#808080' -draw 'rectangle 4,170 366,219' -stroke none \
    -fill black -draw "text 10,184 'Dear Anna,'" \
    -type TrueColor -alpha off -depth 8 "BMP3:$out/where_toolbar.bmp"
}

draw_ribbon_window() {
  convert -size 422x267 xc:'#C4D7F0' -font "$font" -pointsize 10 \
    -fill '#E3ECF8' -draw 'rectangle 0,0 421,22' \
    -fill '#F5A623' -stroke '#B86E00' -draw 'circle 14,14 14,4' -stroke none \
    -fill '#15428B' -draw "text 140,15 'Untitled - Message (HTML)'" \
    -draw "text 40,38 'Message'" -draw "text 92,38 'Insert'" -draw "text 134,38 'Options'" \
    -draw "text 182,38 'Format Text'" \
    -fill '#F3F7FC' -stroke '#8DB2E3' -draw 'rectangle 250,26 296,43' -stroke none \
    -fill '#15428B' -draw "text 256,38 'Add-Ins'" \
    -fill '#F3F7FC' -stroke '#8DB2E3' -draw 'rectangle 2,43 419,118' -stroke none \
    -fill '#E4EDF9' -stroke '#A9C4E8' -draw 'rectangle 8,48 384,112' -stroke none \
    -fill '#FFE294' -stroke '#C2A54B' -draw 'rectangle 14,54 153,70' -stroke none \
    -fill black -draw "text 19,66 'Send Email to Each Person'" \
    -draw "text 163,66 'Insert Macro Variables...'" \
    -draw "text 300,66 'Options...'" \
    -fill '#C9DBF2' -draw 'rectangle 8,100 384,112' \
    -fill '#15428B' -draw "text 156,110 'Custom Toolbars'" \
    -fill '#F3F7FC' -stroke '#8DB2E3' -draw 'rectangle 2,122 419,264' -stroke none \
    -fill '#E4EDF9' -stroke '#8DB2E3' -draw 'rectangle 8,128 48,174' -stroke none \
    -fill black -draw "text 16,166 'Send'" \
    -fill '#7F9DB9' -draw 'rectangle 18,134 38,152' \
    -fill '#E4EDF9' -stroke '#8DB2E3' \
    -draw 'rectangle 54,128 96,142' -draw 'rectangle 54,145 96,159' -stroke none \
    -fill white -stroke '#A5ACB5' \
    -draw 'rectangle 100,128 414,142' -draw 'rectangle 100,145 414,159' -draw 'rectangle 100,162 414,176' \
    -stroke none \
    -fill black -draw "text 64,139 'To...'" -draw "text 64,156 'Cc...'" -draw "text 54,173 'Subject:'" \
    -fill white -stroke '#A5ACB5' -draw 'rectangle 8,182 414,259' -stroke none \
    -fill black -draw "text 14,198 'Dear Anna,'" \
    -type TrueColor -alpha off -depth 8 "BMP3:$out/where_ribbon.bmp"
}

draw_toolbar_window
draw_ribbon_window
