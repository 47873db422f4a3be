#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How ctest runs a Windows test program: LOADER PROGRAM ARGS... (the cross
# builds' CMAKE_CROSSCOMPILING_EMULATOR). When the program fails, says how it
# ended: Wine passes on only the low byte of a Windows exit code, and a crash
# otherwise looks like a program that failed without a word.
#
# Now and then Wine fails to start a program at all, before any of it runs:
# "failed to map the shared user data: c0000018", when a mapping made while
# the loader starts happens to lie where Windows' shared user data must go.
# Such a start is tried once more: the program never ran, so no result of
# its is hidden.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
    "$@" >"$out" 2>"$err"
    status=$?
    if ((status != 0 && attempt == 1)) && grep -q "failed to map the shared user data" "$err" &&
        ! [[ -s $out ]]; then
        echo "run-under-wine: Wine could not start ${2##*/} (it never ran); starting it again:" >&2
        cat "$err" >&2
        continue
    fi
    break
done
cat "$out"
cat "$err" >&2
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
    echo "run-under-wine: ${2##*/} ended with exit status $status: $meaning" >&2
fi
exit "$status"
