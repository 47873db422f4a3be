#!/usr/bin/env bash
# Builds the 32-bit Windows executables with mingw-w64 and tests them: the
# engine and runtime suites and the window test program under Wine with a
# Japanese locale, the pager byte for byte against the native one, and the
# executables checked as PE files. Non-interactive, headless (Xvfb); exits
# non-zero on any failure.
#
#   scripts/test-windows.sh                      build and test
#   scripts/test-windows.sh --screenshot FILE    also save a screenshot of the
#                                                window showing page 0
#
# Some hosts cannot run 32-bit programs natively (a hypervisor or kernel
# without 32-bit support), and 32-bit Wine with them. There, as root, the
# script registers qemu-i386 (qemu-user-static) with the kernel's binfmt_misc
# so 32-bit Wine runs under emulation. Emulated Wine takes about a minute to
# start each program, so the full suites then run on a 64-bit build of the
# same sources, and each 32-bit test program runs once, under emulation. The
# summary says which ran. With neither native nor emulated 32-bit Wine only the
# 64-bit run is made; LUDRIN_WINE_STRICT=1 counts that as a failure.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

screenshot=
while (($#)); do
    case $1 in
        --screenshot)
            screenshot=$(realpath -m "$2")
            shift 2
            ;;
        *)
            echo "usage: $0 [--screenshot FILE]" >&2
            exit 2
            ;;
    esac
done

jobs=$(nproc)
declare -a lines=()
failed=0

record() {  # what, PASS|FAIL|NOTE, [detail]
    lines+=("$(printf '%-5s %s%s' "$2" "$1" "${3:+: $3}")")
    [[ $2 == FAIL ]] && failed=1
}

step() { echo; echo "=== $* ==="; }

die() {
    echo "test-windows: $*" >&2
    exit 1
}

for tool in cmake ninja i686-w64-mingw32-g++-posix i686-w64-mingw32-windres wine xvfb-run; do
    command -v "$tool" >/dev/null || die "$tool is missing (scripts/packages-win32.txt lists the packages)"
done
/usr/bin/python3 -c "import pefile" 2>/dev/null || die "python3-pefile is missing"

# --- Japanese locale: generated here because installing the i386 packages
# upgrades `locales` and drops the generated ones.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
    step "generating the ja_JP.UTF-8 locale"
    localedef -i ja_JP -c -f UTF-8 -A /usr/share/locale/locale.alias ja_JP.UTF-8 ||
        die "cannot generate the ja_JP.UTF-8 locale"
fi
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

# --- The native pager, the reference for the byte comparison.
step "native pager (default preset)"
native_pager=$root/build/default/pager/ludrin2-names
{ cmake --preset default >/dev/null && cmake --build --preset default --target ludrin2-names; } ||
    die "cannot build the native pager"

# --- The real target: 32-bit Windows.
step "32-bit Windows build (mingw preset)"
if cmake --preset mingw -DLUDRIN_NATIVE_PAGER="$native_pager" >/dev/null &&
    cmake --build --preset mingw -j "$jobs"; then
    record "build ludrin2.exe, ludrin2-names.exe (i686)" PASS
else
    record "build ludrin2.exe, ludrin2-names.exe (i686)" FAIL
    die "the 32-bit build failed"
fi

step "PE check (i686)"
if /usr/bin/python3 tests/win32/pe_check.py --machine i386 build/mingw/app/ludrin2.exe \
    build/mingw/pager/ludrin2-names.exe; then
    record "PE check: 32-bit, GUI/console, system DLLs, icon, version record, manifest" PASS
else
    record "PE check: 32-bit, GUI/console, system DLLs, icon, version record, manifest" FAIL
fi

# Lets this host run 32-bit Linux programs, and so 32-bit Wine, through
# qemu-i386. Needs root; the registration lasts until the machine restarts.
enable_i386_emulation() {
    local misc=/proc/sys/fs/binfmt_misc
    [[ $(id -u) -eq 0 && -x /usr/bin/qemu-i386-static ]] || return 1
    if [[ ! -e $misc/register ]]; then
        mount -t binfmt_misc binfmt_misc "$misc" 2>/dev/null || return 1
    fi
    if [[ -e $misc/qemu-i386 ]]; then
        echo 1 >"$misc/qemu-i386" 2>/dev/null || return 1
    else
        # ELF, 32-bit, little-endian, executable or shared object, i386.
        printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
            >"$misc/register" 2>/dev/null || return 1
    fi
    wine --version >/dev/null 2>&1
}

# True when 32-bit Wine runs natively; an emulation registered by an earlier
# run is looked past, or every test would run emulated, a minute a program.
native_32bit_wine() {
    local entry=/proc/sys/fs/binfmt_misc/qemu-i386 ok
    if [[ -e $entry ]] && head -n 1 "$entry" | grep -qx enabled; then
        echo 0 >"$entry" 2>/dev/null || return 1
        wine --version >/dev/null 2>&1
        ok=$?
        echo 1 >"$entry"
        return $ok
    fi
    wine --version >/dev/null 2>&1
}

# --- Which Wine can run here.
run_dir=build/mingw
wine_cmd=(wine)
run_note=
emulated32=0
if ! native_32bit_wine; then
    step "32-bit Wine through qemu-i386"
    if enable_i386_emulation; then
        emulated32=1
        record "32-bit Wine through qemu-i386 emulation" PASS
    else
        echo "not available (needs root, qemu-user-static and binfmt_misc)"
    fi
    if [[ ${LUDRIN_WINE_STRICT:-0} == 1 && $emulated32 == 0 ]]; then
        record "32-bit Wine" FAIL "this host cannot run 32-bit programs"
    elif [[ -x /usr/lib/wine/wine64 ]] && command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
        if ((emulated32)); then
            run_note="this host cannot run 32-bit programs natively; the full suites ran on a 64-bit build of the same sources, and each 32-bit test program once under qemu-i386"
        else
            run_note="this host cannot run 32-bit programs (32-bit Wine fails to start); the tests ran on a 64-bit build of the same sources"
        fi
        step "64-bit stand-in build (build/mingw-x64)"
        if cmake --preset mingw -B build/mingw-x64 -DLUDRIN_MINGW_TRIPLET=x86_64-w64-mingw32 \
            -DLUDRIN_NATIVE_PAGER="$native_pager" >/dev/null &&
            cmake --build build/mingw-x64 -j "$jobs"; then
            run_dir=build/mingw-x64
            wine_cmd=(/usr/lib/wine/wine64)
            export WINELOADER=/usr/lib/wine/wine64
        else
            record "64-bit stand-in build" FAIL
            run_dir=
        fi
    else
        record "32-bit Wine" FAIL "this host cannot run 32-bit programs, and wine64 with x86_64 mingw-w64 is not installed for a stand-in run"
        run_dir=
    fi
fi

if [[ -n $run_dir ]]; then
    # --- A throw-away Wine prefix with a virtual desktop, so top-level
    # windows do not wait on an X window manager that Xvfb does not have.
    prefix=$(mktemp -d "${TMPDIR:-/tmp}/ludrin-wine.XXXXXX")
    export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wineserver_cmd=wineserver
    [[ ${wine_cmd[0]} == */wine64 ]] && wineserver_cmd=/usr/lib/wine/wineserver64
    cleanup() {
        "$wineserver_cmd" -k >/dev/null 2>&1
        rm -rf "$prefix"
    }
    trap cleanup EXIT

    step "Wine prefix in $prefix"
    if timeout 300 "${wine_cmd[@]}" wineboot -i >/dev/null 2>&1 &&
        "${wine_cmd[@]}" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 &&
        "${wine_cmd[@]}" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600 /f >/dev/null 2>&1 &&
        "$wineserver_cmd" -w; then
        record "Wine prefix (wineboot -i)" PASS
        # Wine's own Tahoma and Marlett (fonts-wine) are not always found
        # where this Wine looks; the prefix's font folder always is.
        if [[ -d /usr/share/wine/fonts ]]; then
            cp /usr/share/wine/fonts/*.tt? "$prefix/drive_c/windows/Fonts/" 2>/dev/null
        fi
        # Japanese text in Tahoma comes from a linked font, as on Windows;
        # here that is Noto Sans CJK JP (fonts-noto-cjk).
        "${wine_cmd[@]}" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
            /v Tahoma /t REG_MULTI_SZ /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK JP' /f >/dev/null 2>&1
        "$wineserver_cmd" -w
    else
        record "Wine prefix (wineboot -i)" FAIL
        run_dir=
    fi
fi

if [[ -n $run_dir ]]; then
    step "test suites under Wine ($run_dir)"
    declare -A titles=(
        [engine_tests]="engine suite (GoogleTest) under Wine"
        [runtime_tests]="page text, random page and commands suite under Wine"
        [window_tests]="window driven through its messages under Wine"
        [pager_compare]="ludrin2-names.exe byte-identical to the native pager"
    )
    # One wineserver and one set of Wine's background services for all runs,
    # started here with their output elsewhere: started by a test instead,
    # they would hold ctest's output pipe open after the test ends.
    "$wineserver_cmd" -p
    DISPLAY= "${wine_cmd[@]}" cmd /c exit </dev/null >/dev/null 2>&1
    for test in engine_tests runtime_tests pager_compare window_tests; do
        echo "--- $test"
        if [[ $test == window_tests ]]; then
            # The only one with windows: a private X server.
            timeout 1800 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
                ctest --test-dir "$run_dir" -R "^${test}\$" --output-on-failure --no-tests=error
        else
            DISPLAY= timeout 1800 ctest --test-dir "$run_dir" -R "^${test}(\\.|\$)" -j "$jobs" \
                --output-on-failure --no-tests=error
        fi
        if (($? == 0)); then
            record "${titles[$test]}" PASS
        else
            record "${titles[$test]}" FAIL
        fi
    done
    "$wineserver_cmd" -k >/dev/null 2>&1

    if ((emulated32)); then
        step "32-bit test programs under emulated Wine (build/mingw)"
        unset WINELOADER
        "$wineserver_cmd" -p
        bin32=$root/build/mingw
        emulated() {  # title, timeout, command...
            local title=$1 limit=$2
            shift 2
            echo "--- $title"
            if DISPLAY= timeout "$limit" "$@"; then
                record "$title (i686, emulated)" PASS
            else
                record "$title (i686, emulated)" FAIL
            fi
        }
        emulated "engine suite" 1200 wine "$bin32/tests/engine_tests.exe" --gtest_brief=1
        emulated "page text, random page and commands suite" 1800 \
            wine "$bin32/tests/runtime_tests.exe" --gtest_brief=1
        # One process a gender, across the 32-bit wrap.
        emulated "ludrin2-names.exe byte-identical to the native pager" 1200 bash -c '
            for gender in male female none; do
                cmp <("$1" --gender $gender --count 100 2147483600) \
                    <(wine "$2" --gender $gender --count 100 2147483600) || exit 1
            done' _ "$native_pager" "$bin32/pager/ludrin2-names.exe"
        echo "--- window"
        if LUDRIN2_EXE="Z:$bin32/app/ludrin2.exe" timeout 1800 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
            wine "$bin32/tests/win32/window_tests.exe" --gtest_brief=1; then
            record "window driven through its messages (i686, emulated)" PASS
        else
            record "window driven through its messages (i686, emulated)" FAIL
        fi
        "$wineserver_cmd" -k >/dev/null 2>&1
    fi
    [[ -n $run_note ]] && record "32-bit run" NOTE "$run_note"

    if [[ -n $screenshot ]]; then
        step "screenshot"
        mkdir -p "$(dirname "$screenshot")"
        # The real target where it runs at all, emulated or not.
        bin=$root/$run_dir shot_wine=("${wine_cmd[@]}") settle=8
        if ((emulated32)); then
            # Three emulated programs start one after another: about six minutes.
            bin=$root/build/mingw shot_wine=(wine) settle=480
        fi
        if timeout $((settle + 120)) xvfb-run -a -s "-screen 0 640x480x24 -noreset" bash -c '
            "$1" explorer /desktop=shot,640x480 "$2" "Z:$3" 12 &
            sleep "$5"
            import -window root "$4"' _ "${shot_wine[@]}" "$bin/tests/win32/show_page.exe" \
            "$bin/app/ludrin2.exe" "$screenshot" "$settle" && [[ -s $screenshot ]]; then
            record "screenshot $screenshot" PASS
        else
            record "screenshot $screenshot" FAIL
        fi
        "$wineserver_cmd" -k >/dev/null 2>&1
    fi
fi

echo
echo "=== Windows build: summary ==="
printf '%s\n' "${lines[@]}"
if ((failed)); then
    echo "Windows build: FAILED"
    exit 1
fi
echo "Windows build: all passed"
