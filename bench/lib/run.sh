#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library's names per second through each binding, side by side in one
# run: the C library against the engine's own loop, Python, and Node against
# faker-js. Prints figures only.
#   bench/lib/run.sh [SECONDS]    after the default and web builds
set -eu
seconds=${1:-2}
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/bench/lib
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "--- C library and the engine (build/default/bench/lib_bench)"
"$root/build/default/bench/lib_bench" --benchmark_min_time="${seconds}" 2>/dev/null |
    awk '/^BM_/ {print $1, $NF}'

echo "--- Python (the wheel in a fresh venv)"
python3 -m venv "$tmp/venv"
"$tmp/venv/bin/pip" install --no-index --quiet "$root"/build/default/bindings/python/dist/ludrin2-*.whl
"$tmp/venv/bin/python" "$here/python_bench.py" "$seconds"

echo "--- Node (the npm package and @faker-js/faker, one process)"
cp "$here"/{package.json,package-lock.json,node_bench.mjs} "$tmp"
(cd "$tmp" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null &&
    npm install --offline --no-save --ignore-scripts --no-audit --no-fund --loglevel=error \
        "$root"/build/web/bindings/js/ludrin2-*.tgz >/dev/null &&
    node node_bench.mjs "$seconds")
