#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library's Debian packages, libludrin2-2 and libludrin2-dev, built with
# cpack: their fields and files, a program built against them unpacked (by
# pkg-config, whose file finds its tree wherever it lies), and lintian.
#   deb_test.sh CPACK CPACK_CONFIG WORK_DIR VERSION PAGER SOURCE_DIR
set -u
cpack=$1 config=$2 work=$3 version=$4 pager=$5 source=$6
# shellcheck source=tests/support/check.sh
source "$source/tests/support/check.sh"

rm -rf "$work"
mkdir -p "$work"
if ! "$cpack" --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    check "cpack builds the packages" 0 1
    checks_done
    exit
fi
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
runtime=$work/out/libludrin2-2_${version}_${arch}.deb
dev=$work/out/libludrin2-dev_${version}_${arch}.deb
check "package files" "$runtime $dev" "$(ls "$work"/out/*.deb | tr '\n' ' ' | sed 's/ $//')"

check "runtime Section" libs "$(dpkg-deb -f "$runtime" Section)"
depends=$(dpkg-deb -f "$runtime" Depends)
[[ $depends == *'libc6 (>= '* && $depends == *'libstdc++6 (>= '* ]] && pass=$((pass + 1)) ||
    check "runtime Depends from dpkg-shlibdeps" "libc6, libstdc++6" "$depends"
check "runtime shlibs" "libludrin2 2 libludrin2-2 (>= $version)" \
    "$(dpkg-deb --ctrl-tarfile "$runtime" | tar -xO ./shlibs)"
check "dev Depends" "libludrin2-2 (= $version)" "$(dpkg-deb -f "$dev" Depends)"
check "runtime files" "\
./usr/lib/$multiarch/libludrin2.so.2
./usr/lib/$multiarch/libludrin2.so.2.0.0
./usr/share/doc/libludrin2-2/changelog.gz
./usr/share/doc/libludrin2-2/copyright" \
    "$(dpkg-deb -c "$runtime" | awk '$1 !~ /^d/ { print $6 }' | sort)"
check "dev files" "\
./usr/include/ludrin2/ludrin2.h
./usr/include/ludrin2/ludrin2.hpp
./usr/lib/$multiarch/cmake/ludrin2/ludrin2Config.cmake
./usr/lib/$multiarch/cmake/ludrin2/ludrin2ConfigVersion.cmake
./usr/lib/$multiarch/cmake/ludrin2/ludrin2Targets-relwithdebinfo.cmake
./usr/lib/$multiarch/cmake/ludrin2/ludrin2Targets.cmake
./usr/lib/$multiarch/libludrin2.a
./usr/lib/$multiarch/libludrin2.so
./usr/lib/$multiarch/pkgconfig/ludrin2.pc
./usr/share/doc/libludrin2-dev/changelog.gz
./usr/share/doc/libludrin2-dev/copyright" \
    "$(dpkg-deb -c "$dev" | awk '$1 !~ /^d/ { print $6 }' | sort)"

# Both unpacked into one tree: a C program built against it prints page 12.
root=$work/root
dpkg-deb -x "$runtime" "$root"
dpkg-deb -x "$dev" "$root"
export PKG_CONFIG_PATH=$root/usr/lib/$multiarch/pkgconfig
# The symbols file names every symbol the library exports, and no other.
check "runtime symbols file against the library's exports" \
    "$(nm -D --defined-only "$root/usr/lib/$multiarch/libludrin2.so.2" |
        awk '{ sub(/@@?/, "@", $3); print ($3 ~ /@/ ? $3 : $3 "@" $3) }' | sort)" \
    "$(dpkg-deb --ctrl-tarfile "$runtime" | tar -xO ./symbols | awk '/^ / { print $1 }' | sort)"
# shellcheck disable=SC2046
if cc -o "$work/page" "$source/tests/lib/consumer/page.c" $(pkg-config --cflags --libs ludrin2); then
    check "a program against the packages" "$("$pager" -f lines 12)" \
        "$(LD_LIBRARY_PATH=$root/usr/lib/$multiarch "$work/page" 12)"
else
    check "a program builds against the packages" 0 1
fi

if command -v lintian >/dev/null; then
    lintian --fail-on none --display-info --pedantic "$runtime" "$dev" >"$work/lintian.log" 2>&1
    cat "$work/lintian.log"
    check "lintian errors and warnings" "" "$(grep -E '^[EW]: ' "$work/lintian.log")"
    # Its notes too: the symbols file, and the libraries stripped as Debian does.
    check "lintian notes" "" "$(grep -E '^[IP]: ' "$work/lintian.log")"
else
    check "lintian installed" lintian ""
fi
checks_done
