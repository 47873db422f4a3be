#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library installed into a fresh prefix, then used by a program outside
# the project as CMake users (find_package), pkg-config users and
# FetchContent users do; each program prints a page, held to the pager's.
#   install_test.sh BUILD_DIR SOURCE_DIR PAGER VERSION
set -u
build=$1 source=$2 pager=$3 version=$4
# shellcheck source=tests/support/check.sh
source "$source/tests/support/check.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix consumer=$source/tests/lib/consumer
want=$("$pager" -f lines 12)

for component in library library_dev; do
    cmake --install "$build" --component "$component" --prefix "$prefix" >/dev/null
done
# The libraries' folder: lib, or Debian's multiarch one below it.
lib=$(dirname "$(find "$prefix" -name libludrin2.so.2 | head -n 1)")
lib=${lib#"$prefix"/}
for file in include/ludrin2/ludrin2.h include/ludrin2/ludrin2.hpp "$lib/libludrin2.a" \
    "$lib/libludrin2.so" "$lib/libludrin2.so.2" "$lib/cmake/ludrin2/ludrin2Config.cmake" \
    "$lib/cmake/ludrin2/ludrin2ConfigVersion.cmake" "$lib/pkgconfig/ludrin2.pc"; do
    check "installed $file" yes "$([[ -e $prefix/$file ]] && echo yes || echo no)"
done
check "SONAME" "libludrin2.so.2" \
    "$(objdump -p "$prefix/$lib/libludrin2.so" | awk '/SONAME/ {print $2}')"

# find_package, with the version asked for.
if cmake -S "$consumer" -B "$tmp/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$tmp/log" 2>&1 &&
    cmake --build "$tmp/cmake" >>"$tmp/log" 2>&1; then
    check "find_package, C++ and the shared library" "$want" "$("$tmp/cmake/page_cpp" 12)"
    check "find_package, C and the static library" "$want" "$("$tmp/cmake/page_c_static" 12)"
else
    cat "$tmp/log"
    check "find_package consumer builds" yes no
fi
# The version file: 2.x only.
mkdir -p "$tmp/v3"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(v3 LANGUAGES NONE)\nfind_package(ludrin2 3 CONFIG REQUIRED)\n' \
    >"$tmp/v3/CMakeLists.txt"
check "find_package(ludrin2 3) is refused" refused \
    "$(cmake -S "$tmp/v3" -B "$tmp/v3/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null 2>&1 && echo found || echo refused)"

# pkg-config.
export PKG_CONFIG_PATH=$prefix/$lib/pkgconfig
check "pkg-config version" "$version" "$(pkg-config --modversion ludrin2)"
# shellcheck disable=SC2046
if cc -o "$tmp/page_pc" "$consumer/page.c" $(pkg-config --cflags --libs ludrin2); then
    check "pkg-config, C" "$want" \
        "$(LD_LIBRARY_PATH=$(pkg-config --variable=libdir ludrin2) "$tmp/page_pc" 12)"
else
    check "pkg-config consumer builds" yes no
fi

# FetchContent from the sources: the library alone, no tests, nothing installed.
if cmake -S "$consumer" -B "$tmp/fetch" -G Ninja -DLUDRIN2_SOURCE="$source" >"$tmp/log" 2>&1 &&
    cmake --build "$tmp/fetch" -j 4 >>"$tmp/log" 2>&1; then
    check "FetchContent, C++" "$want" "$("$tmp/fetch/page_cpp" 12)"
    check "FetchContent brings no tests" "" "$(cd "$tmp/fetch" && ctest -N | grep 'Test *#')"
    cmake --install "$tmp/fetch" --prefix "$tmp/fetch-prefix" >/dev/null 2>&1
    check "FetchContent installs nothing" "" "$(find "$tmp/fetch-prefix" -type f 2>/dev/null)"
else
    cat "$tmp/log"
    check "FetchContent consumer builds" yes no
fi
checks_done
