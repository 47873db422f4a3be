#!/bin/sh
# SPDX-License-Identifier: MIT
# Redraws the application icon, app/icons/ludrin2-32.png and ludrin2.ico (32 x
# 32, 256 colours): a name card with "ル".
# Needs imagemagick and fonts-noto-cjk.
set -e
cd "$(dirname "$0")/../app/icons"
tmp=$(mktemp --suffix=.png)
convert -size 128x128 xc:none -fill '#1f4e8c' -draw "roundrectangle 4,4 123,123 22,22" \
    -fill '#f4e9c8' -draw "roundrectangle 22,18 106,110 10,10" \
    -fill '#c0392b' -draw "rectangle 22,18 106,34" \
    -font /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc -fill '#1f2a44' \
    -pointsize 72 -gravity center -annotate +0+10 'ル' "$tmp"
convert "$tmp" -resize 32x32 -colors 256 PNG8:ludrin2-32.png
convert ludrin2-32.png -alpha on -colors 255 -define icon:auto-resize=32 ico:ludrin2.ico
rm -f "$tmp"
