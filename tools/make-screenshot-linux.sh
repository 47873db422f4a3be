#!/bin/sh
# SPDX-License-Identifier: MIT
# Retakes docs/screenshot-linux.png: the window with page 12 of male names,
# under Xvfb with a window manager for the frame. With --features, retakes
# instead the pictures of the writers' features: a cell's hint
# (docs/screenshot-linux-tooltip.png), the grid's context menu
# (docs/screenshot-linux-menu.png) and the shortlist window with a few kept
# names and a note (docs/screenshot-linux-shortlist.png). With --find,
# retakes docs/screenshot-linux-find.png: the find panel beside the window,
# with the cells of a found page marked. With --romaji, takes
# docs/screenshot-linux-romaji.png: the same page in Latin letters (Ctrl+R).
# With --menubar, takes docs/screenshot-linux-menubar.png: the window with
# its Edit menu open.
# With --english first, the same pictures of the window in English, as
# docs/screenshot-linux-en*.png.
# Needs xvfb, xauth, openbox, xdotool, imagemagick and a built ludrin2:
#   tools/make-screenshot-linux.sh [--english] [--features | --find | --romaji | --menubar] [path/to/ludrin2]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
lang=ja
if [ "$1" = --english ]; then
    lang=en
    shift
fi
mode=window
case "$1" in
    --features) mode=features; shift ;;
    --find) mode=find; shift ;;
    --romaji) mode=romaji; shift ;;
    --menubar) mode=menubar; shift ;;
esac
exe=$(realpath "${1:-$root/build/default/app/ludrin2}")
if [ -z "$LUDRIN_SHOT_INNER" ]; then
    screen=640x480x24
    if [ $mode = window ]; then
        set -- "$exe"
    elif [ $mode = romaji ] || [ $mode = menubar ]; then
        set -- --$mode "$exe"
    else
        set -- --$mode "$exe"
        screen=1024x768x24  # room for the shortlist or the find panel beside the window
    fi
    exec env LUDRIN_SHOT_INNER=1 LUDRIN_SHOT_LANG=$lang xvfb-run -a -s "-screen 0 $screen" "$0" "$@"
fi

# The windows' titles and the pictures' names in the language shown.
lang=${LUDRIN_SHOT_LANG:-ja}
if [ "$lang" = en ]; then
    title='Ludrin 2' find_title='^Find$' list_title='Shortlist' suffix=-en
else
    title='ルドリン２' find_title='^検索$' list_title='候補リスト' suffix=
fi
png() {  # NAME -> the picture's path: screenshot-linux-NAME.png, in English -en-NAME
    case "$1" in
        '') echo "$root/docs/screenshot-linux$suffix.png" ;;
        *) echo "$root/docs/screenshot-linux$suffix-$1.png" ;;
    esac
}

# The shortlist and the settings of the pictures, not the user's.
data=$(mktemp -d)
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $app $wm 2>/dev/null; rm -rf "$data"' EXIT
sleep 1
XDG_DATA_HOME=$data XDG_CONFIG_HOME=$data QT_QPA_PLATFORM=xcb "$exe" --lang "$lang" &
app=$!
# Only the visible one: Qt also makes a hidden 1x1 window of the same name.
win=$(xdotool search --sync --onlyvisible --name "$title" | head -n 1)
xdotool windowactivate --sync "$win"
xdotool windowmove --sync "$win" 16 16
sleep 0.5
# The form sits under the menu bar: its places below are the form's, moved
# down by the bar's height (the window is the form's 315 pixels and the bar).
bar=$(($(xdotool getwindowgeometry --shell "$win" | sed -n 's/^HEIGHT=//p') - 315))
at() {  # X Y in the form -> the same place in the window
    echo "$1" $(($2 + bar))
}
if [ $mode = find ]; then
    # Page 105 of the women's names, then 前方一致 サ: the next page with a
    # match, 109, has three, marked. The panel opens beside the window.
    xdotool mousemove 1010 750  # no tooltip in the picture
    xdotool type --delay 50 105
    xdotool mousemove --window "$win" $(at 103 284) click 1  # 女性, which shows the page
    xdotool mousemove 1010 750
    sleep 0.5
    xdotool key ctrl+f
    panel=$(xdotool search --sync --onlyvisible --name "$find_title" | head -n 1)
    xdotool windowactivate --sync "$panel"
    sleep 0.5
    # In English, the question as an English user asks it: in rōmaji.
    if [ "$lang" = en ]; then question=sa; else question='サ'; fi
    xdotool type --delay 80 "$question"
    xdotool key Return
    sleep 1.5
    import -window root -trim +repage "$(png find)"
    exit 0
fi

# The page box has the focus with its text selected: type over it, then
# confirm with the next control in the tab order, "←確定".
xdotool mousemove 630 470  # no tooltip in the picture
xdotool type --delay 50 12
xdotool key Tab space
sleep 1
if [ $mode = window ]; then
    import -window root -trim +repage "$(png '')"
    exit 0
fi
if [ $mode = menubar ]; then
    # The Edit menu, opened by its access key.
    xdotool key alt+e
    sleep 1
    import -window root -trim +repage "$(png menubar)"
    exit 0
fi
if [ $mode = romaji ]; then
    # Into the grid (its first cell), then its key for Latin letters.
    xdotool mousemove --window "$win" $(at 66 21) click 1
    xdotool mousemove 630 470
    xdotool key ctrl+r
    sleep 1
    import -window root -trim +repage "$(png romaji)"
    exit 0
fi

# The grid sits at (8, 8) in the window; cells are 113 x 25 pixels apart.
cell() {  # COLUMN ROW -> x y of the cell's middle, in the window
    echo $((8 + 1 + $1 * 113 + 56)) $((bar + 8 + 1 + $2 * 25 + 12))
}
shot() {  # NAME [WINDOW]: the screen, or one window with its frame
    if [ -n "$2" ]; then
        import -frame -window "$2" +repage "$(png "$1")"
    else
        import -window root -trim +repage "$(png "$1")"
    fi
}

# A cell's hint: the pointer rests on the second name.
xdotool mousemove --window "$win" $(cell 1 0)
sleep 1.2
shot tooltip

# The context menu over a selection of four names.
xdotool mousemove --window "$win" $(cell 0 2) click 1
xdotool keydown shift mousemove --window "$win" $(cell 1 3) click 1 keyup shift
# Opened on the selection's first cell, the menu stays inside the window.
xdotool mousemove --window "$win" $(cell 0 2) click 3
sleep 0.8
shot menu

# Keep them from the menu (its access key), then two female names of page 7.
xdotool key k
sleep 0.5
xdotool mousemove --window "$win" $(at 96 242) click 1  # the page box
xdotool key ctrl+a
xdotool type --delay 50 7
xdotool mousemove --window "$win" $(at 103 284) click 1  # 女性
sleep 0.5
xdotool mousemove --window "$win" $(cell 3 5) click 1
xdotool keydown shift mousemove --window "$win" $(cell 3 6) click 1 keyup shift
xdotool key ctrl+k ctrl+l
list=$(xdotool search --sync --onlyvisible --name "$list_title" | head -n 1)
xdotool windowactivate --sync "$list"
xdotool windowmove --sync "$list" 40 400
sleep 0.5
# A note typed into the first name's note cell (four cells right of its name),
# and the third name marked used; the third row stays selected.
xdotool mousemove --window "$list" 40 50 click 1
xdotool key Right Right Right Right
if [ "$lang" = en ]; then note="the hero's childhood friend"; else note='主人公の幼なじみ'; fi
xdotool type --delay 80 "$note"
xdotool key Return
sleep 0.3
xdotool key Down Down Right space
xdotool mousemove 1010 750
sleep 0.8
shot shortlist "$list"
