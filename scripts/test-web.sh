#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web page with Emscripten and tests it in Chromium, Firefox and
# WebKit, one engine after another, served from 127.0.0.1, against the native
# pager (built here if needed). Prints the size of what a visitor downloads,
# then one line per engine: passed, FAILED, or "SKIP engine: why" when the
# engine cannot start on this host. Exits 1 when an engine failed, 77 when
# none could run.
#
#   scripts/test-web.sh [--engine chromium|firefox|webkit]... [-k PATTERN]... [--results FILE]
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

cmake --preset default >/dev/null &&
    cmake --build --preset default --target ludrin2-names reading_pieces -j "$(nproc)" || exit 1
cmake --preset web >/dev/null && cmake --build --preset web -j "$(nproc)" || exit 1

site=build/web/site
echo "site: $(du -cb "$site"/* | tail -n 1 | cut -f1) bytes ($(cat "$site"/* | gzip -9c | wc -c) gzip -9)" \
    "in $(find "$site" -type f | wc -l) files"

# Firefox is driven by npm's puppeteer-core, and the page's audits run
# axe-core and Lighthouse, as tests/web/package-lock.json pins them:
# installed again whenever the lock file differs from the one last installed,
# from npm's cache where it holds them. Without them the Firefox run and the
# audits are skipped, with the reason.
if ! command -v npm >/dev/null; then
    scripts/deps.sh node || echo "could not install Node and npm"
fi
node_dir=tests/web
if command -v npm >/dev/null &&
    ! cmp -s "$node_dir/package-lock.json" "$node_dir/node_modules/.installed-lock.json"; then
    echo "npm ci in $node_dir"
    if (cd "$node_dir" && npm ci --prefer-offline --ignore-scripts --no-audit --no-fund --loglevel=error); then
        cp "$node_dir/package-lock.json" "$node_dir/node_modules/.installed-lock.json"
    else
        echo "npm ci failed in $node_dir"
    fi
fi

# Debian's Selenium belongs to Debian's Python, whatever python3 comes first
# on PATH.
PYTHONPATH=tools /usr/bin/python3 tests/web/browser_test.py "$site" build/default/pager/ludrin2-names \
    --pieces build/default/tests/reading_pieces "$@"
