#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The npm package from its tarball, in a fresh folder: installed with
# `npm install --offline`, checked against the conformance file in Node, a
# typed consumer held to its .d.ts by tsc --noEmit (typescript pinned in
# tests/lib/js/package-lock.json), and loaded by a plain page in Chromium.
#   js_test.sh TARBALL CONFORMANCE_FILE PAGER
set -u
tarball=$1 conformance=$2 pager=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/check.sh
source "$here/../support/check.sh"
tmp=$(mktemp -d)
server=
trap '[[ -n $server ]] && kill "$server"; rm -rf "$tmp"' EXIT
cp "$here"/js/{package.json,package-lock.json,conformance_test.mjs,consumer.ts,tsconfig.json,page.html} "$tmp"
cd "$tmp" || exit 1
npm_quiet=(--ignore-scripts --no-audit --no-fund --loglevel=error)
if ! npm ci "${npm_quiet[@]}" >/dev/null; then
    echo "npm ci failed: typescript could not be installed"
    exit 1
fi
check "npm install --offline the tarball" 0 \
    "$(npm install --offline --no-save "${npm_quiet[@]}" "$tarball" >/dev/null; echo $?)"
node conformance_test.mjs "$conformance"
check "Node: the conformance file and the calls" 0 $?
check "tsc --noEmit, a typed consumer" "" "$(npx --offline tsc --noEmit -p . 2>&1)"

want="$(node -e 'import("ludrin2").then(async ({load}) => console.log((await load()).version()))') \
$("$pager" -f lines 12 | head -n 1) Sayumoson"
browser=$(command -v chromium || command -v chromium-browser)
if [[ -n $browser ]]; then
    python3 -m http.server --bind 127.0.0.1 0 >"$tmp/server.log" 2>&1 &
    server=$!
    port=
    for _ in $(seq 50); do
        port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$tmp/server.log" | head -n 1)
        [[ -n $port ]] && break
        sleep 0.1
    done
    title=$(timeout 60 "$browser" --headless --no-sandbox --disable-gpu --virtual-time-budget=10000 \
        --dump-dom "http://127.0.0.1:$port/page.html" 2>/dev/null | sed -n 's:.*<title>\(.*\)</title>.*:\1:p')
    check "a plain page in Chromium" "$want" "$title"
else
    echo "no Chromium here: the plain page is not tried"
fi
checks_done
