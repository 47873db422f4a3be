#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The 32-bit build's checks as files, without Wine: the executables' PE
# headers, version record and manifest, the .zip and the installers' tables.
# Where 32-bit Wine runs natively these run through ctest (label package);
# where it is emulated or missing the build's test list cannot be read, so
# this runs them.
#
#   scripts/check-win32-files.sh [BUILD_DIR]   (default build/mingw)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
bin32=$(realpath "${1:-build/mingw}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$bin32/CMakeCache.txt")
/usr/bin/python3 tests/win32/pe_check.py --machine i386 "$bin32/app/ludrin2.exe" \
    "$bin32/pager/ludrin2-names.exe" &&
    cmake -DBUILD_DIR="$bin32" -P tests/package/zip_test.cmake &&
    tests/package/msi_test.sh "$bin32/packages/ludrin2-$version.msi" "$version" &&
    tests/package/msi_test.sh "$bin32/packages/ludrin2-$version-en.msi" "$version" en
