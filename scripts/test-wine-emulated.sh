#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where 32-bit programs run only under qemu-i386 emulation: each 32-bit test
# program once (about a minute a program start; the random page's comparison
# with x87 long double then runs on emulated x87), the pager byte for byte
# against the native one, and the window through its messages.
#
#   scripts/test-wine-emulated.sh
#
# The cases that start threads are left out: qemu-i386 runs a multi-threaded
# 32-bit Wine program unreliably (a plain three-thread one crashes in Wine's
# own thread start-up more often than not). They run on the 64-bit stand-in
# (scripts/test-wine-suites.sh mingw-x64); their names are printed on the
# line starting with "THREADED ".
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh

bin32=$PWD/build/mingw
native_pager=$PWD/build/default/pager/ludrin2-names
threaded=ShortlistFileTest.TwoWritersAtOnceKeepEachOthersChanges
threaded+=:ShortlistFileTest.WriterThatCannotGetTheLockKeepsItsChange
echo "THREADED ${threaded//:/ }"

wine_session /usr/lib/wine/wine64
for exe in "$bin32"/tests/*.exe; do
    check "$(basename "$exe" .exe) (i686, emulated, one run)" \
        env DISPLAY= timeout 3600 wine "$exe" --gtest_brief=1 --gtest_filter="-$threaded"
done
# One process a gender, across the 32-bit wrap.
# shellcheck disable=SC2016
check "ludrin2-names.exe byte-identical to the native pager (i686, emulated)" \
    env DISPLAY= timeout 1800 bash -c '
        for gender in male female none; do
            cmp <("$1" --gender $gender --count 100 2147483600) \
                <(wine "$2" --gender $gender --count 100 2147483600) || exit 1
        done' _ "$native_pager" "$bin32/pager/ludrin2-names.exe"
check "window driven through its messages (i686, emulated)" \
    env LUDRIN2_EXE="Z:$bin32/app/ludrin2.exe" timeout 2400 "${xvfb[@]}" \
    wine "$bin32/tests/win32/window_tests.exe" --gtest_brief=1
check "export through the real save dialog (i686, emulated)" \
    timeout 2400 "${xvfb[@]}" wine "$bin32/tests/win32/save_dialog_tests.exe" --gtest_brief=1
finish
