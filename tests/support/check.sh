# SPDX-License-Identifier: MIT
# Sourced by the shell tests: `check NAME EXPECTED ACTUAL` counts a pass or
# prints what differed; `checks_done` prints "N passed, M failed" and
# returns non-zero when any failed.
fails=0
pass=0
tab=$'\t'

check() {  # name, expected, actual
    if [[ "$2" == "$3" ]]; then
        pass=$((pass + 1))
    else
        fails=$((fails + 1))
        printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
    fi
}

checks_done() {
    echo "$pass passed, $fails failed"
    [[ $fails -eq 0 ]]
}
