#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How ctest runs a Windows test program: LOADER PROGRAM ARGS... (the cross
# builds' CMAKE_CROSSCOMPILING_EMULATOR). When the program fails, says how it
# ended: Wine passes on only the low byte of a Windows exit code, and a crash
# otherwise looks like a program that failed without a word.
#
# The 64-bit loader runs through scripts/wine64-steady.sh, which keeps Wine
# from failing to start now and then.
program=${2##*/}
[[ $1 == */wine64 ]] && set -- "$(dirname "$0")/wine64-steady.sh" "${@:2}"
"$@"
status=$?
# 139: the loader itself died of a segmentation fault, as the shell tells a
# Unix signal. A program's own crash comes back as its exception code (an
# access violation is 5), so this is Wine failing, not the program: seen once
# in some thirty thousand starts, after the program had passed, on a loaded
# machine. Run once more, and said; a fault that repeats still fails.
if ((status == 139)); then
    echo "run-under-wine: the loader of $program died of a segmentation fault; once more" >&2
    "$@"
    status=$?
fi
if ((status != 0)); then
    case $status in
        3) meaning="abort() or an uncaught C++ exception" ;;
        5) meaning="perhaps an access violation (0xC0000005)" ;;
        29) meaning="perhaps an illegal instruction (0xC000001D)" ;;
        148) meaning="perhaps a divide by zero (0xC0000094)" ;;
        253) meaning="perhaps a stack overflow (0xC00000FD)" ;;
        1) meaning="a failed case, or a program that could not start" ;;
        139) meaning="the loader died of a segmentation fault twice" ;;
        *) meaning="the low byte of its Windows exit code" ;;
    esac
    echo "run-under-wine: $program ended with exit status $status: $meaning" >&2
fi
exit "$status"
