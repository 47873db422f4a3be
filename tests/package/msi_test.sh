#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer's tables, read with msiinfo (msitools): what it says
# about itself under installed programs (its help links the installed
# README, and no web address anywhere), the upgrade rules, the four files,
# the Start-menu entry, and its language: the texts, the language id and the
# code page they are kept in (Japanese, or with LANGUAGE en the English one).
#   tests/package/msi_test.sh MSI VERSION [LANGUAGE]
set -uo pipefail
msi=$1 version=$2 language=${3:-ja}
status=0

# Each language's product name, maker, refusal of a downgrade, language id
# and code page.
case $language in
    ja)
        product=ルドリン２ maker=ルドリン制作室 newer=新しい版のルドリン２がすでにインストールされています。
        language_id=1041 codepage=932
        ;;
    en)
        product="Ludrin 2" maker="Ludrin Studio" newer="A newer version of Ludrin 2 is already installed."
        language_id=1033 codepage=1252
        ;;
    *)
        echo "FAIL: no expected texts for the language $language"
        exit 1
        ;;
esac

fail() {
    echo "FAIL: $*"
    status=1
}
table() { msiinfo export "$msi" "$1" | tr -d '\r'; }

[[ -f $msi ]] || {
    echo "FAIL: no $msi"
    exit 1
}
tables=$(msiinfo tables "$msi") || {
    echo "FAIL: msiinfo cannot read $msi"
    exit 1
}

# Each row as it must appear, tab-separated: table, then the row.
while IFS='|' read -r name row; do
    [[ -z $name ]] && continue
    row=${row//\\t/$'\t'}
    row=${row//@VERSION@/$version}
    row=${row//@NAME@/$product}
    row=${row//@MAKER@/$maker}
    row=${row//@NEWER@/$newer}
    row=${row//@LANGUAGE@/$language_id}
    row=${row//@CODEPAGE@/$codepage}
    table "$name" | grep -qxF "$row" || fail "$name has no row '$row'"
done <<'ROWS'
Property|ProductName\t@NAME@
Property|ProductVersion\t@VERSION@
Property|Manufacturer\t@MAKER@
Property|ProductLanguage\t@LANGUAGE@
Property|UpgradeCode\t{361AA4B3-5BAB-42BF-A4B8-C9D8B0578D42}
Property|ARPPRODUCTICON\tludrin2.ico
Property|ALLUSERS\t2
Property|MSIINSTALLPERUSER\t1
Upgrade|{361AA4B3-5BAB-42BF-A4B8-C9D8B0578D42}\t@VERSION@\t\t\t2\t\tNEWERVERSIONDETECTED
Upgrade|{361AA4B3-5BAB-42BF-A4B8-C9D8B0578D42}\t0.0.0\t\t\t256\t\tPREVIOUSVERSIONSINSTALLED
LaunchCondition|NOT NEWERVERSIONDETECTED\t@NEWER@
Directory|INSTALLDIR\tProgramFilesFolder\tludrin2
Directory|BINDIR\tINSTALLDIR\tbin
_ForceCodepage|@CODEPAGE@\t_ForceCodepage
ROWS

# Help and "about" under installed programs: the installed README, set once
# its folder is known; and no web address anywhere, as none is ours.
links=$(table CustomAction | tail -n +4 | cut -f 1,3,4 | sort)
expected=$(printf '%s\t%s\t%s\n' AboutLinkToReadme ARPURLINFOABOUT 'file:///[#README.md]' \
    HelpLinkToReadme ARPHELPLINK 'file:///[#README.md]' | sort)
[[ $links == "$expected" ]] || fail "the links are set by:"$'\n'"$links"
# Each runs once the folder is known and before the entry is written.
sequence() { table InstallExecuteSequence | awk -F'\t' -v a="$1" '$1 == a { print $3 }'; }
for action in HelpLinkToReadme AboutLinkToReadme; do
    at=$(sequence "$action")
    if [[ -z $at ]] || ((at <= $(sequence CostFinalize) || at >= $(sequence RegisterProduct))); then
        fail "$action runs at '$at', not between CostFinalize and RegisterProduct"
    fi
done
# (Exporting a table of streams writes its files: into a folder of its own.)
msi=$(realpath "$msi")
streams=$(mktemp -d)
for name in $tables; do
    [[ $name == _* ]] && continue
    addresses=$(cd "$streams" && table "$name" | grep -oiE '(https?|ftp)://[^[:space:]]*')
    [[ -z $addresses ]] || fail "$name holds a web address: $addresses"
done
rm -rf "$streams"

# The four files, each in its folder, and nothing else.
files=$(table File | tail -n +4 | cut -f 2,3 | sort)
expected=$(printf '%s\t%s\n' License LICENSE Pager ludrin2-names.exe Readme README.md \
    Window ludrin2.exe | sort)
[[ $files == "$expected" ]] || fail "the File table holds:"$'\n'"$files"
components=$(table Component | tail -n +4 | cut -f 1,3 | sort)
expected=$(printf '%s\t%s\n' License INSTALLDIR Pager BINDIR Readme INSTALLDIR Window BINDIR |
    sort)
[[ $components == "$expected" ]] || fail "the components are in:"$'\n'"$components"

# One Start-menu entry, named as the product, for the window, with the
# product's icon.
shortcuts=$(table Shortcut | tail -n +4)
[[ $(wc -l <<<"$shortcuts") == 1 ]] || fail "shortcuts:"$'\n'"$shortcuts"
# Directory, name, component, icon.
[[ $(cut -f 2,3,4,9 <<<"$shortcuts") == "ProgramMenuFolder"$'\t'"$product"$'\tWindow\tludrin2.ico' ]] ||
    fail "the shortcut is: $shortcuts"
grep -qx Icon <<<"$tables" || fail "no Icon table"

# The summary: the package's language, its description and maker.
summary=$(msiinfo suminfo "$msi")
for line in "Template: Intel;$language_id" "Author: $maker"; do
    grep -qxF "$line" <<<"$summary" || fail "the summary has no '$line':"$'\n'"$summary"
done
subject=$(sed -n 's/^Subject: //p' <<<"$summary")
[[ $subject == "$product "*" $version" ]] || fail "the summary's subject is '$subject'"

# Installs without administrator rights, compressed into the one file.
word_count=$(sed -n 's/^Source: \([0-9]*\).*/\1/p' <<<"$summary")
((word_count & 8)) || fail "the package asks for administrator rights (word count $word_count)"
((word_count & 2)) || fail "the package is not compressed (word count $word_count)"

((status == 0)) && echo "PASS: $(basename "$msi") ($language)"
exit "$status"
