#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web page with Emscripten and tests it in headless Chromium,
# served from 127.0.0.1, against the native pager (built here if needed).
# Prints the size of what a visitor downloads.
#
#   scripts/test-web.sh [unittest options, e.g. -k links]
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

cmake --preset default >/dev/null &&
    cmake --build --preset default --target ludrin2-names -j "$(nproc)" || exit 1
cmake --preset web >/dev/null && cmake --build --preset web -j "$(nproc)" || exit 1

site=build/web/site
echo "site: $(du -cb "$site"/* | tail -n 1 | cut -f1) bytes ($(cat "$site"/* | gzip -9c | wc -c) gzip -9)" \
    "in $(find "$site" -type f | wc -l) files"

# Debian's Selenium belongs to Debian's Python, whatever python3 comes first
# on PATH.
PYTHONPATH=tools /usr/bin/python3 tests/web/browser_test.py "$site" build/default/pager/ludrin2-names "$@"
