#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whether the Windows build and its Wine tests have their tools: exits 0 when
# every one is there, 1 naming the first one missing
# (scripts/packages-win32.txt lists the packages).
set -uo pipefail
for tool in cmake ninja i686-w64-mingw32-g++-posix i686-w64-mingw32-windres wine xvfb-run; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing: $tool" >&2
        exit 1
    fi
done
if ! /usr/bin/python3 -c "import pefile" 2>/dev/null; then
    echo "missing: python3-pefile" >&2
    exit 1
fi
echo "tools: all there"
