#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows pager must print exactly the bytes the native one prints: the
# same names, UTF-8, LF line ends, for every gender, across the 32-bit wrap
# and in every output format.
# Usage: pager_compare.sh NATIVE_PAGER WINE WINDOWS_PAGER
set -u
native=$1
wine=$2
exe=$3
fails=0
runs=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each line: the arguments after --gender G.
cases=(
    "--count 300 0"
    "--count 100 -50"
    "--count 100 2147483600"
    "--count 20 \$80000000"
    "--count 3 0x7FFFFFFF"
    "-- -1"
    "--at 00:00:00.000"
    "--at 12:34:56.789"
    "--at 23:59:59.999"
    "12:C4"
    "--romaji --count 2 12"
    "--format lines 12"
    "--format csv --count 2 12"
    "--format json --romaji 12"
    "--format markdown 12"
)
for gender in male female none; do
    for args in "${cases[@]}"; do
        runs=$((runs + 1))
        # shellcheck disable=SC2086
        "$native" --gender "$gender" $args >"$work/native" 2>"$work/native.err"
        native_rc=$?
        # shellcheck disable=SC2086
        "$wine" "$exe" --gender "$gender" $args >"$work/windows" 2>"$work/windows.err"
        windows_rc=$?
        if [[ $native_rc -ne 0 || $windows_rc -ne $native_rc ]]; then
            echo "FAIL --gender $gender $args: exit codes native $native_rc, windows $windows_rc"
            fails=$((fails + 1))
        elif ! cmp -s "$work/native" "$work/windows"; then
            echo "FAIL --gender $gender $args: output differs"
            cmp "$work/native" "$work/windows" | head -n 1
            fails=$((fails + 1))
        elif [[ ! -s $work/native ]]; then
            echo "FAIL --gender $gender $args: no output"
            fails=$((fails + 1))
        fi
    done
done

# The first line of page 0 as a fixed point, so two equal wrong outputs fail.
tab=$'\t'
first=$("$wine" "$exe" 0 | head -n 1)
runs=$((runs + 1))
if [[ $first != "アオ${tab}サユモソン${tab}メシニー${tab}ザカーン" ]]; then
    echo "FAIL first line of page 0: $first"
    fails=$((fails + 1))
fi

echo "pager comparison: $((runs - fails)) of $runs runs identical"
[[ $fails -eq 0 ]]
