# SPDX-License-Identifier: MIT
# Sourced by the scripts that run the Windows build's tests under Wine: one
# throw-away prefix for the script's runs, one wineserver and one set of
# Wine's background services at a time, and `check`, which runs one test
# command and says PASS or FAIL.
#
#   wine_session LOADER   makes the prefix with LOADER (wine, or
#                         /usr/lib/wine/wine64 for the 64-bit stand-in) and
#                         starts its services; removed when the script exits
#   check TITLE CMD...    runs CMD; FAIL when it exits non-zero or skipped a
#                         case it should have run
#   finish                prints the checks, with the end of each failing
#                         one's output, and exits 1 when any failed
#   limited CMD...        runs CMD for LUDRIN_WINE_LIMIT seconds (default
#                         600) at most: one program under Wine, emulated or not

# shellcheck source=scripts/wine-emulation-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-emulation-env.sh"

declare -a wine_checks=()
wine_failed=0
# Each script looks for a free display from a number of its own: two of them
# may start an X server at the same moment.
xvfb=(xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1024x768x24 -noreset")
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
wine_limit=${LUDRIN_WINE_LIMIT:-600}
# The 64-bit loader as every script starts it.
wine64=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine64-steady.sh
limited() { timeout -k 10 "$wine_limit" "$@"; }

wine_cleanup() {
    # The server writes the prefix's registry as it goes: wait for it.
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
    [[ -n ${WINEPREFIX:-} ]] && rm -rf "$WINEPREFIX"
}

wine_session() {  # loader
    local loader=$1
    WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/ludrin-wine.XXXXXX")
    # Wine's errors are kept, so a program that fails in Wine says why.
    export WINEPREFIX WINEDEBUG=fixme-all WINEDLLOVERRIDES="mscoree,mshtml="
    trap wine_cleanup EXIT
    if [[ $loader == */wine64* ]]; then export WINELOADER=/usr/lib/wine/wine64; else unset WINELOADER; fi
    check "Wine prefix (virtual desktop, fonts)" \
        "$(dirname "${BASH_SOURCE[0]}")/prepare-wine-prefix.sh" "$WINEPREFIX" "$loader" || finish
    # Wine's background services are 64-bit programs where they can be: they
    # are started natively even when 32-bit programs run emulated.
    local services=$loader
    [[ -x /usr/lib/wine/wine64 ]] && services=$wine64
    wineserver -k >/dev/null 2>&1
    wineserver -p
    DISPLAY='' "$services" cmd /c exit </dev/null >/dev/null 2>&1
}

# Output goes to a file first: Wine's background processes can outlive a
# test and would hold a pipe open.
check() {
    local title=$1 log status skipped
    shift
    echo "--- $title"
    log=$(mktemp)
    "$@" >"$log" 2>&1
    status=$?
    cat "$log"
    # GoogleTest's "[  SKIPPED ] 1 test." and ctest's "(Skipped)".
    skipped=$(grep -cE '^\[  SKIPPED \] [0-9]|\((Skipped|Not Run)\)$' "$log")
    if ((status != 0)); then
        wine_checks+=("FAIL $title: exit status $status$(status_meaning "$status")")
    elif ((skipped)); then
        wine_checks+=("FAIL $title: skipped what it should have run")
    else
        wine_checks+=("PASS $title")
        rm -f "$log"
        return 0
    fi
    # The summary keeps why: the end of what the program said.
    wine_checks+=("$(tail -n 15 "$log" | sed 's/^/    | /')")
    rm -f "$log"
    wine_failed=1
    return 1
}

status_meaning() {
    case $1 in
        124) echo " (timed out)" ;;
        137) echo " (killed after timing out)" ;;
        139) echo " (segmentation fault)" ;;
        134) echo " (aborted)" ;;
    esac
}

finish() {
    echo
    printf '%s\n' "${wine_checks[@]}"
    exit "$wine_failed"
}
