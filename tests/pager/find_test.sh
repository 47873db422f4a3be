#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end checks of the pager's two questions: where a name stands and
# which names match a pattern, against the pages the pager itself prints.
set -u
pager=$1
# Its messages in English unless a check asks for Japanese.
export LANG=C.UTF-8
unset LC_ALL LC_MESSAGES LANGUAGE
# shellcheck source=tests/support/check.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/check.sh"

# where: the count first, then the nearest addresses, each naming the name.
out=$("$pager" where -g female --limit 2 ケレルシス)
check "where count line" "count${tab}female${tab}2217" "$(printf '%s\n' "$out" | head -n 1)"
check "where lines" 5 "$(printf '%s\n' "$out" | wc -l)"
check "where page 0 is in" "0:B1${tab}female${tab}ケレルシス${tab}Kererushisu" \
    "$(printf '%s\n' "$out" | sed -n 4p)"
while IFS="$tab" read -r address gender name reading; do
    check "address $address names the name" "ケレルシス" "$("$pager" -g female -- "$address")"
done < <(printf '%s\n' "$out" | tail -n +2)
check "rōmaji asks the same" "$out" "$("$pager" where -g female --limit 2 kererushisu)"

# --limit 0: every address in page order, as many as the count.
all=$("$pager" where -g female --limit 0 ケレルシス)
check "every address" 2217 "$(printf '%s\n' "$all" | tail -n +2 | wc -l)"
check "page order" "$(printf '%s\n' "$all" | tail -n +2 | cut -f1 | cut -d: -f1 | sort -n -s)" \
    "$(printf '%s\n' "$all" | tail -n +2 | cut -f1 | cut -d: -f1)"
check "nearest around a page" "$(printf '%s\n' "$all" | grep -A1 -B2 -m1 '^1748422:' | cut -f1)" \
    "$("$pager" where -g female --from 1748422 --limit 2 ケレルシス | tail -n +2 | cut -f1)"
check "all genders" "3" "$("$pager" where --all-genders Ana | grep -c '^count')"
check "no such name" "count${tab}male${tab}0" "$("$pager" where ア)"
check "count on stderr with json" "count male 5385646" \
    "$("$pager" where -f json --limit 1 アオ 2>&1 >/dev/null)"

# find: the matching cells, page by page from the page itself.
found=$("$pager" find -g female --starts サ --morae 3 --limit 5)
check "find lines" 5 "$(printf '%s\n' "$found" | wc -l)"
while IFS="$tab" read -r address gender name reading; do
    check "$address starts with サ" "サ" "${name:0:1}"
    check "$address names the name" "$name" "$("$pager" -g female -- "$address")"
done <<<"$found"
check "find from the page itself" "0:A1${tab}male${tab}アオ${tab}Ao" \
    "$("$pager" find --starts ao --limit 1)"
check "backward wraps" "2147483647" \
    "$("$pager" find --ends ン --backward --from -2147483648 --limit 40 | cut -f1 | cut -d: -f1 | sed -n 2,40p | sort -u | tail -n 1)"

# A rare pattern is solved: its count over all pages comes first, as where's
# does, then its matches; one that no name anywhere matches says so.
rare=$("$pager" find -g male --starts クァクァクァタイガー --limit 2)
check "rare count line" "count${tab}male${tab}242" "$(printf '%s\n' "$rare" | head -n 1)"
check "rare first match" "36474559:D8${tab}male${tab}クァクァクァタイガー${tab}Kwakwakwataigaa" \
    "$(printf '%s\n' "$rare" | sed -n 2p)"
check "rare count on stderr with csv" "count male 242" \
    "$("$pager" find -f csv -g male --starts クァクァクァタイガー --limit 1 2>&1 >/dev/null)"
# --limit 0: every match once, round all pages and no further, even when the
# page it starts from has none.
check "every rare match once" 243 "$("$pager" find -g male --starts クァクァクァタイガー --limit 0 | sort -u | wc -l)"
check "every rare match, backward" 243 "$("$pager" find -g male --starts クァクァクァタイガー --limit 0 --backward --from 5 | sort -u | wc -l)"
none=$("$pager" find -g male --starts クァクァクァクァ 2>/tmp/find_err.$$)
check "nowhere status" 1 "$?"
check "nowhere count" "count${tab}male${tab}0" "$none"
check "nowhere says so" "ludrin2-names: no page has a match" "$(cat /tmp/find_err.$$)"
rm -f /tmp/find_err.$$

# A pattern no name can match: one line on standard error, status 1.
err=$("$pager" find --starts ヴ 2>&1 >/dev/null)
"$pager" find --starts ヴ >/dev/null 2>&1
check "impossible status" 1 "$?"
check "impossible says why" "ludrin2-names: no match: no name of this gender holds 'ヴ'" "$err"
# Each reason in the user's language.
while IFS='|' read -r args english japanese; do
    # shellcheck disable=SC2086
    check "why for '$args'" "ludrin2-names: no match: $english" "$("$pager" find $args 2>&1)"
    # shellcheck disable=SC2086
    check "why for '$args' in Japanese" "ludrin2-names: 合う名前はありません: $japanese" \
        "$(LANG=ja_JP.UTF-8 "$pager" find $args 2>&1)"
done <<'EOF_WHY'
--starts ヴ|no name of this gender holds 'ヴ'|この性別の名前に 'ヴ' はありません
--contains xq|no name of this gender has 'x' in its reading|この性別の名前の読みに 'x' はありません
--morae 30|no name of this gender has 30 to 30 morae (2 to 7)|この性別に 30 〜 30 モーラの名前はありません (2 〜 7)
--starts アアアア --morae 2-3|'アアアア' is longer than the names asked for|'アアアア' は求める名前より長いです
EOF_WHY

# Bad input: one line on standard error, status 2, nothing on standard output.
while IFS='|' read -r args; do
    stdout=$("$pager" $args 2>/tmp/find_err.$$)
    status=$?
    check "status for '$args'" 2 "$status"
    check "no output for '$args'" "" "$stdout"
    check "one line for '$args'" 1 "$(wc -l </tmp/find_err.$$)"
done <<EOF_BAD
where
where -g male --all-genders ア
where a1
where --limit -1 ア
where --from x ア
where -f xml ア
where ア イ
find
find --morae 5-3
find --morae 0
find --starts 1
find --contains ア --limit 1000001
find --bogus
find -g nobody --starts ア
EOF_BAD
rm -f /tmp/find_err.$$

checks_done
