#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Retakes docs/screenshot-windows.png: ludrin2.exe under Wine in Xvfb, on a
# 640x480 virtual desktop, with page 12 of male names typed into the page box
# and confirmed the way a user does it (win32_show_page.exe).
# Needs the Windows build (cmake --preset mingw && cmake --build --preset
# mingw), wine, xvfb, xauth, imagemagick and the ja_JP.UTF-8 locale. A host
# that cannot run 32-bit programs needs scripts/prepare-wine-host.sh first
# (as root), and then takes about a quarter of an hour, under emulation.
#   tools/make-screenshot-windows.sh [--lang en] [--dpi N] [--dark] [OUTPUT.png [BUILD_DIR [menu|menubar|shortlist|tooltip|find|romaji]]]
# BUILD_DIR build/mingw-x64 shows the 64-bit stand-in, under wine64. With
# "menu" the grid's context menu is open (docs/screenshot-windows-menu.png);
# with "menubar" the menu bar's Edit menu is (docs/screenshot-windows-menubar.png);
# with "shortlist" six names are kept, two noted, and the shortlist window is
# open (docs/screenshot-windows-shortlist.png); with "tooltip" the pointer
# rests on the second name and its hint shows its reading and address
# (docs/screenshot-windows-tooltip.png). With "find" the page is 105 of
# female names, the find panel is open beside the window and サ asked, so
# page 109 shows with its three matches marked (docs/screenshot-windows-find.png),
# on a desktop wide enough for both. With "romaji" the grid shows the names in
# Latin letters, chosen from its menu (docs/screenshot-windows-romaji.png).
# The shortlist file and the registry are the
# throw-away prefix's own. With --dpi 144 the display is at 144 dpi (Wine's
# LogPixels) and the desktop as much larger, for docs/screenshot-windows-144dpi.png
# and, with "shortlist", docs/screenshot-windows-shortlist-144dpi.png. With
# --dark the system's colours are a dark high-contrast set, to see that what
# the window draws in them (the find's marks, the selection) still reads.
# With --lang en the window speaks English for the run (ludrin2.exe --lang en,
# on the same Japanese system), its grid in Latin letters as English shows it,
# and what is typed is what an English user types: the find asks "sa" in
# rōmaji, the notes are English. The output is then docs/screenshot-windows-en.png
# unless named (docs/screenshot-windows-en-{shortlist,find,menu,144dpi}.png);
# "romaji" there switches the grid to katakana, the menu item being a toggle.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dpi=${LUDRIN_SHOT_DPI:-96}
dark=${LUDRIN_SHOT_DARK:-0}
lang=${LUDRIN_SHOT_LANG:-ja}
while [[ ${1:-} == --* ]]; do
    case $1 in
        --lang)
            lang=${2:-}
            shift 2 || true
            ;;
        --dpi)
            dpi=${2:-}
            shift 2 || true
            ;;
        --dark)
            dark=1
            shift
            ;;
        *) break ;;
    esac
done
[[ $dpi =~ ^[0-9]+$ ]] && ((dpi >= 96 && dpi <= 480)) || {
    echo "make-screenshot: --dpi takes 96 to 480" >&2
    exit 2
}
[[ $lang == ja || $lang == en ]] || {
    echo "make-screenshot: --lang takes ja or en" >&2
    exit 2
}
# The pictures of the window in English carry -en in their names.
suffix=
show_lang=()
if [[ $lang == en ]]; then
    suffix=-en
    show_lang=(--lang en)
fi
# shellcheck source=scripts/wine-emulation-env.sh
source "$root/scripts/wine-emulation-env.sh"
out=$(realpath -m "${1:-$root/docs/screenshot-windows$suffix.png}")
build=$(realpath -m "${2:-$root/build/mingw}")
feature=${3:-}
case $feature in
    "" | menu | menubar | shortlist | tooltip | find | romaji) ;;
    *)
        echo "make-screenshot: unknown feature $feature (menu, menubar, shortlist, tooltip, find or romaji)" >&2
        exit 2
        ;;
esac
# The window alone, or the window with the find panel beside it.
width=640
page=12
gender=male
if [[ $feature == find ]]; then
    width=900
    [[ $lang == en ]] && width=960 # the panel is wider for the English words
    page=105
    gender=female
fi
desktop=$((width * dpi / 96))x$((480 * dpi / 96))

fail() {
    echo "make-screenshot: $*" >&2
    exit 1
}

for exe in app/ludrin2.exe tools/win32_show_page.exe; do
    [[ -f $build/$exe ]] || fail "$build/$exe is missing: build the Windows tree first"
done
if [[ -z ${LUDRIN_SHOT_INNER:-} ]]; then
    exec env LUDRIN_SHOT_INNER=1 LUDRIN_SHOT_DPI="$dpi" LUDRIN_SHOT_DARK="$dark" LUDRIN_SHOT_LANG="$lang" xvfb-run -a -s "-screen 0 ${desktop}x24 -noreset" \
        "$0" "$out" "$build" $feature
fi

loader=wine
emulated=0
if grep -q '^LUDRIN_MINGW_TRIPLET:STRING=x86_64' "$build/CMakeCache.txt" 2>/dev/null; then
    loader=/usr/lib/wine/wine64
    export WINELOADER=$loader
elif grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null; then
    emulated=1  # every program start takes about a minute
fi

# Japanese before the prefix is made: Wine picks its font replacements then.
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
prefix=$(mktemp -d "${TMPDIR:-/tmp}/ludrin-shot.XXXXXX")
# The server writes the prefix's registry as it goes: wait for it.
trap 'wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1; rm -rf "$prefix"' EXIT
# Made by the 64-bit loader where there is one: it runs 32-bit programs too,
# and makes the prefix in seconds where a 32-bit one would be emulated.
maker=wine
[[ -x /usr/lib/wine/wine64 ]] && maker=/usr/lib/wine/wine64
"$root/scripts/prepare-wine-prefix.sh" "$prefix" "$maker" || fail "cannot make a Wine prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if ((dpi != 96)); then
    # Read by each program as it starts.
    "$maker" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1 && wineserver -w || fail "cannot set the display to $dpi dpi"
fi

if ((dark)); then
    # Read by each program as it starts, as the display's density is.
    colors=("Window=0 0 0" "WindowText=255 255 255" "ButtonFace=32 32 32" "ButtonText=255 255 255"
        "Hilight=26 235 255" "HilightText=0 0 0" "GrayText=63 242 63" "Menu=0 0 0"
        "MenuText=255 255 255" "ButtonShadow=128 128 128" "ButtonHilight=192 192 192"
        "InfoWindow=0 0 0" "InfoText=255 255 255")
    for pair in "${colors[@]}"; do
        "$maker" reg add 'HKCU\Control Panel\Colors' /v "${pair%%=*}" /d "${pair#*=}" /f \
            >/dev/null 2>&1 || fail "cannot set the colour ${pair%%=*}"
    done
    wineserver -w
fi

# win32_show_page.exe creates `shown` once the window has painted the page.
shown=$prefix/shown
"$loader" explorer /desktop=shot,"$desktop" "$build/tools/win32_show_page.exe" "${show_lang[@]}" "Z:$build/app/ludrin2.exe" \
    "$page" "$gender" "Z:$shown" $feature >/dev/null 2>&1 &
limit=$((emulated ? 1200 : 120))
waited=0
while [[ ! -e $shown ]] && ((waited < limit)); do
    sleep 2
    waited=$((waited + 2))
done
[[ -e $shown ]] || fail "the window did not show page $page within $limit seconds"
# The virtual desktop's own drawing of the frame comes a little later.
sleep $((emulated ? 20 : 2))
mkdir -p "$(dirname "$out")"
import -window root "$out" || fail "import failed"
[[ -s $out ]] || fail "no picture taken"
echo "make-screenshot: $out"
