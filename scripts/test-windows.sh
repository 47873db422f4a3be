#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows executables with mingw-w64 and tests the 32-bit ones, the
# real target, under Wine with a Japanese locale: the engine and page command
# suites, the random page against x87 long double on every millisecond, the
# window driven through its messages, the pager byte for byte against the
# native one, and the executables and the .zip as files. Non-interactive and
# headless (Xvfb).
#
#   scripts/test-windows.sh
#
# It first runs scripts/prepare-wine-host.sh, which makes the ja_JP.UTF-8
# locale and, where 32-bit programs do not run natively, registers qemu-i386
# emulation (as root). The 32-bit stage then runs:
#   natively    the CTest presets mingw and mingw-window;
#   emulated    each 32-bit test program once under qemu-i386, about a minute
#               a program start (the long-double comparison then runs on
#               emulated x87), with the suites case by case on a 64-bit
#               stand-in build of the same sources as well (presets mingw-x64
#               and mingw-x64-window);
#   not at all  the 64-bit stand-in alone, which never counts for it.
#
# Exit status: 0 when everything ran and passed; 1 on any failure; 77 when the
# 32-bit stage cannot run on this host, with the reason on a line starting
# with "SKIP ". LUDRIN_WINE_STRICT=1 counts such a host as a failure.
# The window's screenshot is tools/make-screenshot-windows.sh.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$PWD
# shellcheck source=scripts/wine-emulation-env.sh
source scripts/wine-emulation-env.sh

if (($#)); then
    echo "usage: $0" >&2
    exit 2
fi

jobs=$(nproc)
native_pager=$root/build/default/pager/ludrin2-names
bin32=$root/build/mingw
xvfb=(xvfb-run -a -s "-screen 0 1024x768x24 -noreset")

declare -a lines=()
failed=0
skip_reason=

record() {  # PASS|FAIL|NOTE, what, [detail]
    lines+=("$(printf '%-4s %s%s' "$1" "$2" "${3:+: $3}")")
    if [[ $1 == FAIL ]]; then failed=1; fi
}

step() {
    echo
    echo "=== $* ==="
}

# check TITLE COMMAND...: runs COMMAND and records it as PASS when it exits 0
# having skipped nothing, FAIL otherwise; returns 0 for PASS. Its output goes
# to a file first: Wine's background processes can outlive a test and would
# hold a pipe open.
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
    rm -f "$log"
    if ((status != 0)); then
        record FAIL "$title" "exit status $status"
    elif ((skipped)); then
        record FAIL "$title" "skipped what it should have run"
    else
        record PASS "$title"
        return 0
    fi
    return 1
}

finish() {
    echo
    echo "=== Windows build: summary ==="
    printf '%s\n' "${lines[@]}"
    if ((failed)); then
        echo "Windows build: FAILED"
        exit 1
    fi
    if [[ -n $skip_reason ]]; then
        echo "SKIP $skip_reason"
        exit 77
    fi
    echo "Windows build: all passed"
    exit 0
}

for tool in cmake ninja i686-w64-mingw32-g++-posix i686-w64-mingw32-windres wine xvfb-run; do
    if ! command -v "$tool" >/dev/null; then
        record FAIL "tools" "$tool is missing (scripts/packages-win32.txt lists the packages)"
        finish
    fi
done
if ! /usr/bin/python3 -c "import pefile" 2>/dev/null; then
    record FAIL "tools" "python3-pefile is missing"
    finish
fi

# --- The host: locale, and how 32-bit Wine runs here.
step "host (scripts/prepare-wine-host.sh)"
host=$(scripts/prepare-wine-host.sh)
status=$?
printf '%s\n' "$host"
case $status in
    0)
        if [[ $(tail -n 1 <<<"$host") == "32-bit Wine: native" ]]; then
            mode=native
        else
            mode=emulated
        fi
        ;;
    77)
        mode=none
        skip_reason=$(sed -n 's/^SKIP //p' <<<"$host" | tail -n 1)
        ;;
    *)
        record FAIL "host preparation (scripts/prepare-wine-host.sh)" "exit status $status"
        finish
        ;;
esac
# (This shell may have read the locale archive before the locale was made:
# its own complaint is of no interest, its children read the archive anew.)
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 2>/dev/null

# --- Builds: the native pager, the reference for the byte comparison, and
# the real target.
build() {  # configure and build preset, [target]
    cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs" ${2:+--target "$2"}
}
step "builds"
check "native pager (default preset)" build default ludrin2-names
check "ludrin2.exe, ludrin2-names.exe and the tests (i686, mingw preset)" build mingw
((failed)) && finish

# --- Wine: one throw-away prefix for every run, and one wineserver and one
# set of Wine's background services at a time, started here with their output
# elsewhere rather than by a test.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/ludrin-wine.XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    # The server writes the prefix's registry as it goes: wait for it.
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
    rm -rf "$prefix"
}
trap cleanup EXIT

start_wine() {  # loader
    wineserver -k >/dev/null 2>&1
    wineserver -p
    DISPLAY='' "$1" cmd /c exit </dev/null >/dev/null 2>&1
}

use_wine64() { export WINELOADER=/usr/lib/wine/wine64; }
use_wine32() { unset WINELOADER; }

# The suites case by case through a pair of CTest presets: without windows
# headless, the window tests on a private X server.
run_presets() {  # test preset, title suffix
    check "suites without windows$2 (ctest --preset $1)" \
        env DISPLAY= timeout 3600 ctest --preset "$1" -j "$jobs"
    check "window driven through its messages$2 (ctest --preset $1-window)" \
        timeout 1800 "${xvfb[@]}" ctest --preset "$1-window"
}

# The 32-bit build's checks as files, without Wine: its test list is only
# read under Wine, so ctest is no use for them where Wine is emulated or
# missing.
check_files32() {
    check "PE check: 32-bit, GUI/console, system DLLs, icon, version record, manifest (i686)" \
        /usr/bin/python3 tests/win32/pe_check.py --machine i386 "$bin32/app/ludrin2.exe" \
        "$bin32/pager/ludrin2-names.exe"
    check "Windows .zip (i686)" cmake -DBUILD_DIR="$bin32" -P tests/package/zip_test.cmake
}

# Each 32-bit test program once under emulated Wine. Wine's background
# services are 64-bit programs in this prefix: started natively, not emulated.
emulated32() {
    use_wine32
    start_wine /usr/lib/wine/wine64
    local suffix=" (i686, emulated, one run)" exe name
    local -A titles=(
        [engine_tests]="engine suite (engine_tests)"
        [random_page_exhaustive_tests]="random page against x87 long double on every millisecond (random_page_exhaustive_tests)"
        [ui_core_tests]="UI core suite (ui_core_tests)"
    )
    # Every suite the build has, the slow ones too, but for the cases that
    # start threads: qemu-i386 runs a multi-threaded 32-bit Wine program
    # unreliably (a plain three-thread one crashes in Wine's own thread
    # start-up more often than not), so those run on the 64-bit stand-in only.
    local threaded=ShortlistFileTest.TwoWritersAtOnceKeepEachOthersChanges
    threaded+=:ShortlistFileTest.WriterThatCannotGetTheLockKeepsItsChange
    for exe in "$bin32"/tests/*.exe; do
        name=$(basename "$exe" .exe)
        check "${titles[$name]:-$name}$suffix" \
            env DISPLAY= timeout 3600 wine "$exe" --gtest_brief=1 --gtest_filter="-$threaded"
    done
    if ((stand_in)); then
        record NOTE "not run emulated, only on the 64-bit stand-in (they start threads)" "${threaded//:/, }"
    else
        record FAIL "not run at all, without a 64-bit stand-in (they start threads)" "${threaded//:/, }"
    fi
    # One process a gender, across the 32-bit wrap.
    # shellcheck disable=SC2016
    check "ludrin2-names.exe byte-identical to the native pager$suffix" \
        env DISPLAY= timeout 1800 bash -c '
            for gender in male female none; do
                cmp <("$1" --gender $gender --count 100 2147483600) \
                    <(wine "$2" --gender $gender --count 100 2147483600) || exit 1
            done' _ "$native_pager" "$bin32/pager/ludrin2-names.exe"
    check "window driven through its messages$suffix" \
        env LUDRIN2_EXE="Z:$bin32/app/ludrin2.exe" timeout 2400 "${xvfb[@]}" \
        wine "$bin32/tests/win32/window_tests.exe" --gtest_brief=1
    wineserver -k >/dev/null 2>&1
}

# The 64-bit stand-in: the same sources, the suites case by case.
stand_in=0
stand_in64() {
    step "64-bit stand-in (mingw-x64 preset)"
    check "64-bit stand-in build (x86_64, mingw-x64 preset)" build mingw-x64 || return
    stand_in=1
    use_wine64
    start_wine /usr/lib/wine/wine64
    run_presets mingw-x64 " (x86_64 stand-in)"
    wineserver -k >/dev/null 2>&1
}

case $mode in
    native)
        step "Wine prefix"
        check "Wine prefix (virtual desktop, fonts)" scripts/prepare-wine-prefix.sh "$prefix" wine
        step "32-bit: the suites under Wine (mingw presets)"
        use_wine32
        start_wine wine
        run_presets mingw " (i686)"
        wineserver -k >/dev/null 2>&1
        ;;
    emulated | none)
        step "Wine prefix"
        check "Wine prefix (virtual desktop, fonts)" scripts/prepare-wine-prefix.sh "$prefix" /usr/lib/wine/wine64
        step "32-bit: files"
        check_files32
        if [[ -x /usr/lib/wine/wine64 ]] && command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
            stand_in64
        else
            record NOTE "64-bit stand-in" "not run: wine64 or the x86_64 mingw-w64 compiler is missing"
        fi
        if [[ $mode == emulated ]]; then
            step "32-bit: each test program once under emulated Wine"
            emulated32
        fi
        ;;
esac

case $mode in
    native) record NOTE "32-bit stage" "ran natively" ;;
    emulated) record NOTE "32-bit stage" "ran under qemu-i386 emulation, each test program once" ;;
    none)
        record NOTE "32-bit stage" "did not run: $skip_reason"
        if [[ ${LUDRIN_WINE_STRICT:-0} == 1 ]]; then
            record FAIL "32-bit stage" "this host cannot run it, and LUDRIN_WINE_STRICT=1"
        fi
        ;;
esac
finish
