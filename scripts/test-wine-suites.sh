#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows build's suites case by case under Wine through a pair of
# CTest presets: the suites without windows headless, the window tests on a
# private X server.
#
#   scripts/test-wine-suites.sh mingw       the 32-bit build, where 32-bit
#                                            programs run natively
#   scripts/test-wine-suites.sh mingw-x64   the 64-bit stand-in build
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh

case ${1:-} in
    mingw) loader=wine ;;
    mingw-x64) loader=/usr/lib/wine/wine64 ;;
    *)
        echo "usage: $0 mingw|mingw-x64" >&2
        exit 2
        ;;
esac
wine_session "$loader"
check "suites without windows (ctest --preset $1)" \
    env DISPLAY= timeout 3600 ctest --preset "$1" -j "$(nproc)"
check "window driven through its messages (ctest --preset $1-window)" \
    timeout 1800 "${xvfb[@]}" ctest --preset "$1-window"
finish
