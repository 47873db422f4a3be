#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where 32-bit programs run only under qemu-i386 emulation: what only the
# 32-bit build can show, each program started once (seconds each, with
# scripts/wine-emulation-env.sh):
#
#   - every 32-bit test program without its cases that start threads
#     (LUDRIN_TEST_NO_THREADS, tests/support/thread_rule.h): qemu-i386 runs
#     a multi-threaded 32-bit Wine program unreliably. The random page's
#     comparison with x87 long double runs here on emulated x87;
#   - the pager byte for byte against the native one, across the 32-bit wrap;
#   - the conformance file through the 32-bit ludrin2.dll, from C;
#   - the window through its messages, once, at the prefix's density.
#
# The threaded cases, the other densities and the save dialog run on the
# 64-bit stand-in (scripts/test-wine-suites.sh mingw-x64).
#
#   scripts/test-wine-emulated.sh
#
# Every program has LUDRIN_WINE_LIMIT seconds (default 600) at most.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh

bin32=$PWD/build/mingw
native_pager=$PWD/build/default/pager/ludrin2-names
export LUDRIN_TEST_NO_THREADS=1

wine_session /usr/lib/wine/wine64
for exe in "$bin32"/tests/*.exe; do
    check "$(basename "$exe" .exe) (i686, emulated, without threads)" \
        limited env DISPLAY= wine "$exe" --gtest_brief=1
done
# One process a gender, across the 32-bit wrap.
pager_across_the_wrap() {
    local gender
    for gender in male female none; do
        cmp <("$native_pager" --gender $gender --count 100 2147483600) \
            <(DISPLAY='' limited wine "$bin32/pager/ludrin2-names.exe" --gender $gender \
                --count 100 2147483600) || return 1
    done
}
check "ludrin2-names.exe byte-identical to the native pager (i686, emulated)" pager_across_the_wrap
# The library: the conformance file from C through the 32-bit ludrin2.dll.
check "lib_conformance_dll through ludrin2.dll (i686, emulated)" \
    limited env DISPLAY= wine "$bin32/lib/lib_conformance_dll.exe" "Z:$PWD/tests/lib/conformance.txt"
check "window driven through its messages (i686, emulated, without threads)" \
    limited env LUDRIN2_EXE="Z:$bin32/app/ludrin2.exe" "${xvfb[@]}" \
    wine "$bin32/tests/win32/window_tests.exe" --gtest_brief=1
finish
