#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer under Wine, as a user meets it: a silent install, the
# files and the Start-menu entry in place, the installed pager and window
# working, the same package again, the English package in its place, an
# upgrade, a downgrade refused, and a silent uninstall that leaves nothing of
# ours but the user's shortlist.
#
#   scripts/test-wine-installer.sh [BUILD]    BUILD: the mingw build
#                                              (default build/mingw), with
#                                              the `msi` target built
#                                              (both installers)
#
# Exits 0 when every check passed, 1 when one failed, 77 (with a line
# starting "SKIP ") when 32-bit Wine cannot run here. Compares the pager
# with the native one, build/default/pager/ludrin2-names.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$PWD
build=$(realpath -m "${1:-build/mingw}")
native_pager=$root/build/default/pager/ludrin2-names

host=$(scripts/prepare-wine-host.sh)
case $? in
    0) ;;
    77)
        printf '%s\n' "$host"
        exit 77
        ;;
    *)
        printf '%s\n' "$host"
        exit 1
        ;;
esac
tail -n 1 <<<"$host"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt" 2>/dev/null)
msi=$build/packages/ludrin2-$version.msi
msi_en=$build/packages/ludrin2-$version-en.msi
for file in "$msi" "$msi_en" "$build/tools/win32_show_page.exe" "$native_pager"; do
    if [[ ! -f $file ]]; then
        echo "$file is missing: build the mingw preset (and the default preset's ludrin2-names)"
        exit 1
    fi
done

# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh
# Wine's own programs (msiexec, regedit, cmd, taskkill) are 64-bit where the
# 64-bit Wine is there, and run by it directly: Debian's `wine` starts the
# 32-bit loader first, which under emulation is a program start of its own.
# Only our 32-bit programs run under `wine`, each `limited` to a few minutes.
tool=wine
[[ -x /usr/lib/wine/wine64 ]] && tool=$wine64
wine_session "$tool"
# Wine's menu builder would copy the Start-menu entry into this machine's own
# desktop menus.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
work=$(mktemp -d "${TMPDIR:-/tmp}/ludrin-msi.XXXXXX")
trap 'wine_cleanup; rm -rf "$work"' EXIT

product_code() { msiinfo export "$1" Property | sed -n 's/^ProductCode\t\([^\r]*\).*/\1/p'; }
fail() {
    echo "$*"
    return 1
}

# Two later packages from the same .wxs: Windows Installer compares only the
# first three parts of a version, so the one a fourth part later must replace
# this one all the same, and the one a third part later is newer than both.
IFS=. read -r major minor patch tweak <<<"$version"
v_newer=$major.$minor.$patch.$((tweak + 1))
v_newest=$major.$minor.$((patch + 1)).0
newer=$work/ludrin2-$v_newer.msi
newest=$work/ludrin2-$v_newest.msi
build_later() {
    local v
    for v in "$v_newer" "$v_newest"; do
        cmake -DVERSION="$v" -DBUILD_DIR="$build" -DOUTPUT="$work/ludrin2-$v.msi" \
            -P cmake/build_msi.cmake || return 1
    done
}
check "packages $v_newer and $v_newest built from the same .wxs" build_later || finish
code_old=$(product_code "$msi")
code_en=$(product_code "$msi_en")
code_newer=$(product_code "$newer")
code_newest=$(product_code "$newest")

# msiexec ARGS..., silent, with a verbose log in $work/log.
msiexec_logged() {
    limited "$tool" msiexec "$@" /qn /l*v "Z:$work/log"
}
logged_property() {
    grep -a "^Property(S): $1 = " "$work/log" | tail -n 1 | sed 's/^[^=]*= //; s/\r$//'
}
# The whole registry as text, read once for each state it is asked about.
registry() {
    rm -f "$work/registry.reg"
    limited "$tool" regedit /E "Z:$work/registry.reg" >/dev/null 2>&1
    iconv -f UTF-16LE -t UTF-8 "$work/registry.reg" | tr -d '\r'
}
# The Unix path of a Windows path in this prefix, worked out here rather
# than by a Wine program: drive Z: is the Unix root, C: the prefix's drive_c.
unix_path() {
    local path=${1//\\//}
    case ${path:0:2} in
        [Zz]:) printf '%s\n' "${path:2}" ;;
        [Cc]:) printf '%s\n' "$WINEPREFIX/drive_c${path:2}" ;;
        *) return 1 ;;
    esac
}
# And the other way: the prefix's drive_c is C:, the rest of the Unix root Z:.
windows_path() {
    local path=$1 drive=Z:
    if [[ $path == "$WINEPREFIX/drive_c/"* ]]; then
        path=${path#"$WINEPREFIX/drive_c"}
        drive=C:
    fi
    printf '%s\n' "$drive${path//\//\\}"
}
# The entry under installed programs of product $1, for the machine or the
# user, whichever the install made, in the registry text on standard input:
# its values, one a line. A 32-bit package's entry is in the registry's
# 32-bit view (Software\Wow6432Node) when the 64-bit msiexec installed it.
arp_entry() {
    # shellcheck disable=SC1003
    key='\Microsoft\Windows\CurrentVersion\Uninstall\'"$1]" awk '
        BEGIN { key = ENVIRON["key"] }
        /^\[/ { inside = index($0, key) > 0 && index($0, key) == length($0) - length(key) + 1 }
        inside && /^"/ { print; found = 1 }
        END { exit !found }'
}
files_state() { find "$install_dir" -type f -printf '%P %s %T@\n' | sort; }

# The user's shortlist, there before the program: nothing the installer does
# may touch it.
# %APPDATA% is the one user's AppData\Roaming, the prefix made it.
appdata=$(find "$WINEPREFIX/drive_c/users" -mindepth 3 -maxdepth 3 -path '*/AppData/Roaming' \
    ! -path '*/Public/*')
if [[ ! -d $appdata ]]; then
    echo "not one folder for the user's application data in the prefix: '$appdata'"
    exit 1
fi
shortlist=$appdata/ludrin2/shortlist.json
mkdir -p "$(dirname "$shortlist")"
cp fuzz/shortlist_seeds/two_entries.json "$shortlist"
shortlist_sum=$(sha256sum <"$shortlist")

check "silent install of $(basename "$msi")" msiexec_logged /i "Z:$msi" || finish
install_dir=$(unix_path "$(logged_property INSTALLDIR)")
install_dir=${install_dir%/}
menu_dir=$(unix_path "$(logged_property ProgramMenuFolder)")
shortcut=${menu_dir%/}/ルドリン２.lnk
shortcut_en="${menu_dir%/}/Ludrin 2.lnk"
echo "installed in $install_dir; Start-menu entry $shortcut"

installed_files() {
    cmp "$install_dir/README.md" README.md && cmp "$install_dir/LICENSE" LICENSE || return 1
    local exe
    for exe in ludrin2 ludrin2-names; do
        [[ $(head -c 2 "$install_dir/bin/$exe.exe") == MZ ]] || fail "no $exe.exe" || return 1
    done
    [[ $(find "$install_dir" -type f | wc -l) == 4 ]] || fail "$(find "$install_dir")"
}
check "the two programs, README.md and LICENSE in place" installed_files

# The link's text, in either of the encodings Wine writes paths in.
link_mentions() {
    { strings -a "$1" && strings -el "$1"; } | grep -ciF "$2" >/dev/null
}
start_menu_entry() {  # [the entry's file, the one that must not be there]
    local link=${1:-$shortcut} other=${2:-$shortcut_en}
    [[ -f $link ]] || fail "no $link" || return 1
    [[ ! -e $other ]] || fail "$other is there too" || return 1
    link_mentions "$link" 'ludrin2\bin\ludrin2.exe' || fail "not a link to ludrin2.exe" || return 1
    link_mentions "$link" ludrin2.ico || fail "no icon"
}
check "Start-menu entry ルドリン２, to the installed window, with the icon" start_menu_entry

arp_fields() {  # product code, version[, name, publisher]
    local text entry line icon
    text=$(registry)
    entry=$(arp_entry "$1" <<<"$text") || fail "no entry for $1" || return 1
    for line in "\"DisplayName\"=\"${3:-ルドリン２}\"" "\"DisplayVersion\"=\"$2\"" \
        "\"Publisher\"=\"${4:-ルドリン制作室}\""; do
        grep -qxF "$line" <<<"$entry" || fail "missing: $line" || { echo "$entry"; return 1; }
    done
    # Help and "about" open the README installed, never a web address.
    local name link
    for name in HelpLink URLInfoAbout; do
        link=$(sed -n "s/^\"$name\"=\"\(.*\)\"\$/\1/p" <<<"$entry" | sed 's/\\\\/\\/g')
        [[ $link == file:///*README.md && -f $(unix_path "${link#file:///}") ]] ||
            fail "$name is '$link', not the installed README" || { echo "$entry"; return 1; }
    done
    ! grep -qiE '"(https?|ftp)://' <<<"$entry" || fail "a web address in: $entry" || return 1
    # Wine keeps the icon as the product's, where Windows' list of installed
    # programs finds it.
    icon=$(sed -n "s/^\"ProductIcon\"=\"\(.*$1.*ludrin2\.ico\)\"\$/\1/p" <<<"$text" | sed 's/\\\\/\\/g')
    [[ -n $icon && -f $(unix_path "$icon") ]] || fail "no product icon: '$icon'"
}
check "entry under installed programs: name, version, publisher, help link, icon" \
    arp_fields "$code_old" "$version"

installed_pager() {
    DISPLAY='' limited wine "$install_dir/bin/ludrin2-names.exe" 0 >"$work/page0" &&
        "$native_pager" 0 | cmp - "$work/page0"
}
check "the installed pager prints page 0 as the native one" installed_pager

# Started, found by its window class, page 0 typed in and shown, then closed
# as a user closes it.
installed_window() {
    local exe
    exe=$(windows_path "$install_dir/bin/ludrin2.exe")
    # The desktop msiexec and regedit opened without a display would be the
    # window's, and it could not show: a new Wine session (the registry kept)
    # opens it on the X server.
    wineserver -k
    wineserver -w
    # shellcheck disable=SC2016
    timeout -k 10 $((wine_limit + 150)) "${xvfb[@]}" bash -c '
        if ! WINEDEBUG=err+all timeout -k 10 '"$wine_limit"' wine "$1" "$2" 0 male "Z:$3/shown" \
            2>"$3/window.err"; then
            cat "$3/window.err"
            exit 1
        fi
        [[ -e $3/shown ]] || { echo "the window did not show page 0"; exit 1; }
        # By its process id: by name, Wine finds no 32-bit process while
        # emulated (it cannot read an emulated process'"'"'s memory).
        pid=$(tr -dc 0-9 <"$3/shown")
        "$4" taskkill /pid "$pid" || exit 1
        # Asked again until no such process is left (status 128).
        for _ in $(seq 120); do
            sleep 1
            "$4" taskkill /pid "$pid" >/dev/null 2>&1
            (($? == 128)) && exit 0
        done
        echo "the window did not close"
        exit 1' _ "$build/tools/win32_show_page.exe" "$exe" "$work" "$tool"
}
check "the installed window starts, shows page 0 and closes" installed_window

same_again() {
    local before
    before=$(files_state)
    msiexec_logged /i "Z:$msi" || return 1
    [[ $(files_state) == "$before" ]] || fail "the files changed" || return 1
    registry | arp_entry "$code_old" >/dev/null || fail "the entry under installed programs is gone"
}
check "the same package again changes nothing" same_again

# The English package is the same product in other words: installed over
# the Japanese one of the same version, it takes its place.
english() {
    msiexec_logged /i "Z:$msi_en" || return 1
    arp_fields "$code_en" "$version" "Ludrin 2" "Ludrin Studio" || return 1
    ! registry | arp_entry "$code_old" >/dev/null || fail "the Japanese one is still installed" ||
        return 1
    start_menu_entry "$shortcut_en" "$shortcut" && installed_files
}
check "the English package replaces the Japanese one: Ludrin 2, in the Start menu too" english

only_installed() {  # product code, version: the one of ours installed
    local code text
    arp_fields "$1" "$2" >/dev/null || fail "$2 is not installed" || return 1
    text=$(registry)
    for code in "$code_old" "$code_en" "$code_newer" "$code_newest"; do
        [[ $code == "$1" ]] && continue
        ! arp_entry "$code" <<<"$text" >/dev/null || fail "$code is still installed" || return 1
    done
    start_menu_entry >/dev/null && installed_files
}
upgrade() {  # package, its product code, its version
    msiexec_logged /i "Z:$1" || return 1
    only_installed "$2" "$3"
}
check "$v_newer replaces $version" upgrade "$newer" "$code_newer" "$v_newer"
check "$v_newest replaces $v_newer" upgrade "$newest" "$code_newest" "$v_newest"
downgrade() {
    ! msiexec_logged /i "Z:$msi" || fail "msiexec accepted an older version" || return 1
    # Stopped by the rule for a newer version, not by something else.
    [[ $(logged_property NEWERVERSIONDETECTED) == "$code_newest" ]] ||
        fail "the newer version was not found" || return 1
    only_installed "$code_newest" "$v_newest"
}
check "$version refused over $v_newest, which stays" downgrade

ours() { grep -iE 'ludrin|ルドリン' | grep -viF "$work"; }
uninstall() {
    registry | ours >"$work/before" || fail "nothing of ours in the registry while installed" ||
        return 1
    msiexec_logged /x "$code_newest" || return 1
    [[ ! -e $install_dir ]] || fail "left: $(find "$install_dir")" || return 1
    [[ ! -e $shortcut && ! -e $shortcut_en ]] || fail "left: a Start-menu entry" || return 1
    if registry | ours >"$work/after"; then
        fail "left in the registry:" || { cat "$work/after"; return 1; }
    fi
    [[ $(sha256sum <"$shortlist") == "$shortlist_sum" ]] || fail "the shortlist changed"
}
check "silent uninstall: no file, shortcut or registry key of ours, the shortlist kept" uninstall
finish
