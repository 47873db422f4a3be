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
if ((status != 0)); then
    case $status in
        3) meaning="abort() or an uncaught C++ exception" ;;
        5) meaning="perhaps an access violation (0xC0000005)" ;;
        29) meaning="perhaps an illegal instruction (0xC000001D)" ;;
        148) meaning="perhaps a divide by zero (0xC0000094)" ;;
        253) meaning="perhaps a stack overflow (0xC00000FD)" ;;
        1) meaning="a failed case, or a program that could not start" ;;
        *) meaning="the low byte of its Windows exit code" ;;
    esac
    echo "run-under-wine: $program ended with exit status $status: $meaning" >&2
fi
exit "$status"
