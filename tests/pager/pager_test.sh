#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end checks of the command-line pager: output shape, worked pages,
# error handling, its language and a closed pipe.
set -u
pager=$1
# In English, as on a system that prefers no language it has; the language
# checks below set their own.
export LANG=C.UTF-8
unset LC_ALL LC_MESSAGES LANGUAGE
version=$2  # the project version the build was made with
# shellcheck source=tests/support/check.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/check.sh"

# First line of the worked pages, per gender and page.
while IFS='|' read -r name args expected; do
    check "$name" "$expected" "$("$pager" $args | head -n 1)"
done <<EOF_CASES
male page 0|0|アオ${tab}サユモソン${tab}メシニー${tab}ザカーン
default page|--gender male|アオ${tab}サユモソン${tab}メシニー${tab}ザカーン
female page 0|--gender female 0|アイ${tab}ケレルシス${tab}リケノン${tab}セイサ
none page 0|--gender=none 0|アカ${tab}ゲミモジェ${tab}メゴフ${tab}シコ
male page 1|1|キャブン${tab}ユマル${tab}ジェメキー${tab}ゼザカーン
EOF_CASES

# A page is 8 lines of 4 tab-separated names; pages 0 and 1 share rows 2-8.
out0=$("$pager" 0)
check "page lines" 8 "$(printf '%s\n' "$out0" | wc -l)"
check "names per line" "3" "$(printf '%s\n' "$out0" | awk -F'\t' '{print NF-1}' | sort -u)"
check "pages 0 and 1 meet at row two" "$(printf '%s\n' "$out0" | tail -n 7)" "$("$pager" 1 | tail -n 7)"

# The usual option forms all mean the same.
female12=$("$pager" --gender female 12)
for args in "-g female 12" "--gender=female 12" "-gfemale 12" "12 --gender female"; do
    check "option form '$args'" "$female12" "$("$pager" $args)"
done

# One name by its address: the cell's column and row of the page.
check "address 12:C4" "$(printf '%s\n' "$female12" | sed -n 4p | cut -f3)" "$("$pager" -g female 12:C4)"
check "address in hex" "$("$pager" 255:A1)" "$("$pager" '$FF:a1')"
check "address with reading" "サユモソン (Sayumoson)" "$("$pager" --romaji 0:B1)"
check "readings in the grid" "アオ (Ao)" "$("$pager" -r 0 | head -n 1 | cut -f1)"
check "one name a line" "$(printf '%s\n' "$out0" | tr '\t' '\n')" "$("$pager" --format lines 0)"

# Any accepted form of a page number prints the same page.
check "hex -1" "$("$pager" -- -1)" "$("$pager" '$FFFFFFFF')"
check "leading spaces" "$("$pager" 42)" "$("$pager" '  42')"

# --count: consecutive pages separated by one empty line, wrapping at 32 bits.
both=$("$pager" --count 2 2147483647)
check "count lines" 17 "$(printf '%s\n' "$both" | wc -l)"
check "count separator" "" "$(printf '%s\n' "$both" | sed -n 9p)"
check "count wraps" "$("$pager" -- -2147483648)" "$(printf '%s\n' "$both" | tail -n 8)"

# A time of day gives its page, reported on standard error.
err=$("$pager" --at 12:34:56.789 2>&1 >/dev/null)
check "at reports page" "page 1149515519" "$err"
check "at prints that page" "$("$pager" 1149515519)" "$("$pager" --at 12:34:56.789 2>/dev/null)"
check "midnight" "page 1" "$("$pager" --at 00:00:00.000 2>&1 >/dev/null)"
check "random reports page" "1" "$("$pager" --random 2>&1 >/dev/null | grep -cE '^page -?[0-9]+$')"
check "random at a time is that time" "$("$pager" --at 12:34:56.789 2>&1)" "$("$pager" --random --at 12:34:56.789 2>&1)"

# Bad input: one line on standard error naming the value, status 2, no output.
while IFS='|' read -r args named; do
    stdout=$("$pager" $args 2>/tmp/pager_err.$$)
    status=$?
    check "status for '$args'" 2 "$status"
    check "no output for '$args'" "" "$stdout"
    check "one error line for '$args'" 1 "$(wc -l </tmp/pager_err.$$)"
    grep -qF -- "$named" /tmp/pager_err.$$ || check "error names '$named'" "$named" "$(cat /tmp/pager_err.$$)"
done <<'EOF_BAD'
--gender robot|robot
--bogus|--bogus
abc|abc
2147483648|2147483648
--count 0|0
--count 4294967297|4294967297
--count x|x
--at 24:00:00.000|24:00:00.000
--at 1:2:3|1:2:3
1 2|2
--gender|--gender
--format xml|xml
--format|--format
0:E1|0:E1
0:A9|0:A9
abc:A1|abc:A1
--count 2 0:A1|0:A1
--at 12:00:00.000 5|5
--random 5|5
EOF_BAD
# Control characters typed into a value (or an unknown option) stay on that
# one line, shown as \xNN.
for value in $'12\n13' $'\r' $'male\t' $'\e[2J' $'--bog\nus'; do
    for option in "" --gender --format --at --count; do
        args=(${option:+"$option"} "$value")
        stdout=$("$pager" "${args[@]}" 2>/tmp/pager_err.$$)
        status=$?
        check "status for ${args[*]@Q}" 2 "$status"
        check "no output for ${args[*]@Q}" "" "$stdout"
        check "one error line for ${args[*]@Q}" 1 "$(wc -l </tmp/pager_err.$$)"
        check "no control characters for ${args[*]@Q}" "" \
            "$(tr -d '\n' </tmp/pager_err.$$ | LC_ALL=C tr -d '[:print:]')"
    done
done
rm -f /tmp/pager_err.$$

# Help and version go to standard output and succeed.
"$pager" --help | grep -q -- '--count' && pass=$((pass + 1)) || check "help" "usage" "missing"
# Each question answers --help with its own usage, wherever the flag stands.
for args in "where --help" "where -h" "where --limit 3 -h" "find --help" "find -g female -h"; do
    read -r -a words <<<"$args"
    out=$("$pager" "${words[@]}")
    check "status of $args" 0 "$?"
    check "usage of $args" "Usage: ludrin2-names ${words[0]}" "$(head -n 1 <<<"$out" | cut -d' ' -f1-3)"
    [[ $out == *"--count"* ]] && check "only ${words[0]}'s usage for $args" "no --count" "--count"
done
check "version" "ludrin2-names $version" "$("$pager" --version)"

# Help and messages in Japanese where the user prefers it, as gettext
# programs choose; the names and what programs read stay the same.
while IFS='|' read -r name env usage; do
    # shellcheck disable=SC2086
    check "usage with $name" "$usage" "$(env $env "$pager" --help | head -n 1 | cut -d' ' -f1)"
done <<EOF_CASES
LANG ja|LANG=ja_JP.UTF-8|使い方:
LC_ALL over LANG|LANG=ja_JP.UTF-8 LC_ALL=en_US.UTF-8|Usage:
LC_MESSAGES|LC_MESSAGES=ja_JP.UTF-8|使い方:
LANGUAGE first|LANG=en_US.UTF-8 LANGUAGE=ja:en|使い方:
LANGUAGE, no catalogue for the first|LANG=qaa_XX.UTF-8 LANGUAGE=qaa:ja|使い方:
LANGUAGE in the C locale|LANG=C.UTF-8 LANGUAGE=ja|Usage:
only a language without a catalogue|LANG=qaa_XX.UTF-8|Usage:
EOF_CASES
check "a bad gender in Japanese" "ludrin2-names: 性別 'x' は使えません (male、female、none のどれか)" \
    "$(LANG=ja_JP.UTF-8 "$pager" -g x 2>&1)"
check "the same status in Japanese" 2 "$(LANG=ja_JP.UTF-8 "$pager" -g x >/dev/null 2>&1; echo $?)"
# What the command-line reader refuses is said in the user's words too.
while IFS='|' read -r args english japanese; do
    # shellcheck disable=SC2086
    check "'$args' refused" "ludrin2-names: $english" "$("$pager" $args 2>&1)"
    # shellcheck disable=SC2086
    check "'$args' refused in Japanese" "ludrin2-names: $japanese" \
        "$(LANG=ja_JP.UTF-8 "$pager" $args 2>&1)"
done <<'EOF_REFUSED'
--bogus|unexpected argument '--bogus'|引数 '--bogus' は使えません
1 2|unexpected argument '2'|引数 '2' は使えません
where --limit 3 アオ extra|unexpected argument 'extra'|引数 'extra' は使えません
--gender|--gender needs a value|--gender には値が要ります
where アオ --limit|--limit needs a value|--limit には値が要ります
-g male -g female|--gender can be given only once|--gender は一度だけ使えます
find --starts a --starts i|--starts can be given only once|--starts は一度だけ使えます
EOF_REFUSED
# A full disk is said, and fails.
if [[ -w /dev/full ]]; then
    err=$("$pager" 0 2>&1 >/dev/full)
    check "a full disk" "ludrin2-names: write error: No space left on device 1" "$err $?"
    check "a full disk in Japanese" "ludrin2-names: 書き出せません: No space left on device" \
        "$(LANG=ja_JP.UTF-8 "$pager" 0 2>&1 >/dev/full)"
fi
for args in "12" "--format json -r 3" "where --limit 2 アオ" "find --starts sa --limit 3"; do
    # shellcheck disable=SC2086
    check "the same output in Japanese: $args" "$("$pager" $args 2>&1)" \
        "$(LANG=ja_JP.UTF-8 "$pager" $args 2>&1)"
done

# A reader that goes away ends the pager quietly and at once.
err=$( { "$pager" --count 4294967296 | head -n 1 >/dev/null; } 2>&1 )
check "closed pipe is quiet" "" "$err"

checks_done
