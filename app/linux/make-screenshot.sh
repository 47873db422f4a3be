#!/bin/sh
# SPDX-License-Identifier: MIT
# Retakes docs/screenshot-linux.png: the window with page 12 of male names,
# under Xvfb with a window manager for the frame.
# Needs xvfb, xauth, openbox, xdotool, imagemagick and a built ludrin2:
#   app/linux/make-screenshot.sh [path/to/ludrin2]
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=$(realpath "${1:-$root/build/default/app/ludrin2}")
if [ -z "$LUDRIN_SHOT_INNER" ]; then
    exec env LUDRIN_SHOT_INNER=1 xvfb-run -a -s "-screen 0 640x480x24" "$0" "$exe"
fi

openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $app $wm 2>/dev/null' EXIT
sleep 1
QT_QPA_PLATFORM=xcb "$exe" &
app=$!
win=$(xdotool search --sync --name 'ルドリン２' | head -n 1)
xdotool windowactivate --sync "$win"
xdotool windowmove --sync "$win" 16 16
sleep 0.5
# The page box has the focus with its text selected: type over it, then
# confirm with the next control in the tab order, "←確定".
xdotool mousemove 630 470  # no tooltip in the picture
xdotool type --delay 50 12
xdotool key Tab space
sleep 1
import -window root -trim +repage "$root/docs/screenshot-linux.png"
