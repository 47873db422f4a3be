#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with cpack, checks its control fields and the files
# it holds, runs the pager from the unpacked package, and runs lintian over it.
#   deb_test.sh CPACK CPACK_CONFIG WORK_DIR VERSION APP_ID
set -u
cpack=$1 config=$2 work=$3 version=$4 app_id=$5
# shellcheck source=tests/support/check.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/check.sh"

finish() {
    checks_done
    exit
}

rm -rf "$work"
mkdir -p "$work"
if ! "$cpack" --config "$config" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    check "cpack builds the package" 0 1
    finish
fi
arch=$(dpkg --print-architecture)
deb=$work/out/ludrin2_${version}_${arch}.deb
if [[ ! -f $deb ]]; then
    ls -l "$work/out"
    check "package file name" "$deb" "$(ls "$work"/out/*.deb 2>/dev/null)"
    finish
fi

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
check "Package" ludrin2 "$(field Package)"
check "Version" "$version" "$(field Version)"
check "Architecture" "$arch" "$(field Architecture)"
check "Section" utils "$(field Section)"
# Versioned library dependencies come from dpkg-shlibdeps alone; the platform
# plugins are named by hand since no binary links them.
depends=$(field Depends)
echo "Depends: $depends"
for wanted in 'libc6 (>= ' 'libstdc++6 (>= ' 'libqt6core6 (>= ' 'libqt6widgets6 (>= ' \
    'qt6-qpa-plugins'; do
    [[ $depends == *"$wanted"* ]] && pass=$((pass + 1)) ||
        check "Depends has '$wanted'" "$wanted" "$depends"
done
check "Recommends a katakana font and Qt's Japanese texts" \
    "fonts-noto-cjk | fonts-japanese-gothic, qt6-translations-l10n" "$(field Recommends)"
check "no build-tree library in Depends" "" "$(grep -o 'ludrin[^,]*' <<<"$depends")"

# Exactly these files, nothing more: no test programs, no benchmarks.
expected_files="\
./usr/bin/ludrin2
./usr/bin/ludrin2-names
./usr/share/applications/$app_id.desktop
./usr/share/doc/ludrin2/changelog.gz
./usr/share/doc/ludrin2/copyright
./usr/share/icons/hicolor/32x32/apps/$app_id.png
./usr/share/man/man1/ludrin2-names.1.gz
./usr/share/metainfo/$app_id.metainfo.xml"
check "files" "$expected_files" "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)"
check "owners" "root/root" "$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)"

# The unpacked programs run from where the package puts them.
root=$work/root
dpkg-deb -x "$deb" "$root"
pager=$root/usr/bin/ludrin2-names
check "pager page 0" "アオ${tab}サユモソン${tab}メシニー${tab}ザカーン" "$("$pager" 0 | head -n 1)"
check "pager version" "ludrin2-names $version" "$("$pager" --version)"
for program in ludrin2 ludrin2-names; do
    check "$program finds its libraries" "" "$(ldd "$root/usr/bin/$program" | grep 'not found')"
done
check "changelog names this version" "ludrin2 ($version) unstable; urgency=medium" \
    "$(zcat "$root/usr/share/doc/ludrin2/changelog.gz" | head -n 1)"
check "manual page names the pager" "ludrin2-names \\- print pages of invented katakana names" \
    "$(zcat "$root/usr/share/man/man1/ludrin2-names.1.gz" | sed -n '/^\.SH NAME/{n;p}')"

# lintian: no errors and no warnings but the one accepted: the window has no
# manual page yet.
if command -v lintian >/dev/null; then
    lintian --fail-on none --display-info --pedantic "$deb" >"$work/lintian.log" 2>&1
    cat "$work/lintian.log"
    check "lintian errors and warnings" "" \
        "$(grep -E '^[EW]: ' "$work/lintian.log" | grep -vxF 'W: ludrin2: no-manual-page [usr/bin/ludrin2]')"
else
    check "lintian installed" lintian ""
fi
finish
