#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes a throw-away Wine prefix for the Windows build's tests and screenshot:
#   - a virtual desktop, so top-level windows do not wait on an X window
#     manager that Xvfb does not have;
#   - Wine's own Tahoma and Marlett (fonts-wine) in the prefix's font folder,
#     which this Wine always searches;
#   - Japanese text in Tahoma from a linked font, as on Windows: Noto Sans
#     CJK JP (fonts-noto-cjk).
#
#   scripts/prepare-wine-prefix.sh PREFIX [LOADER]
#
# PREFIX is a new or empty folder. LOADER is the Wine to make it with: wine
# (the default) or /usr/lib/wine/wine64 (or scripts/wine64-steady.sh) for a
# 64-bit run. Leaves no wineserver running.
set -uo pipefail

if (($# < 1 || $# > 2)); then
    echo "usage: $0 PREFIX [LOADER]" >&2
    exit 2
fi
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
loader=${2:-wine}
if [[ $loader == */wine64* ]]; then
    export WINELOADER=/usr/lib/wine/wine64
    loader=$(dirname "$0")/wine64-steady.sh
fi

# Emulated 32-bit parts of the first start take minutes.
timeout 600 "$loader" wineboot -i >/dev/null 2>&1 &&
    "$loader" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 &&
    "$loader" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
        >/dev/null 2>&1 &&
    "$loader" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v Tahoma /t REG_MULTI_SZ /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK JP' /f \
        >/dev/null 2>&1 &&
    wineserver -w
status=$?
if ((status == 0)) && [[ -d /usr/share/wine/fonts ]]; then
    cp /usr/share/wine/fonts/*.tt? "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
fi
wineserver -k >/dev/null 2>&1
exit "$status"
