#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The wheel the build made, installed with pip into a fresh venv without an
# index, then the Python tests run there against the library it carries.
#   python_wheel_test.sh WHEEL CONFORMANCE_FILE
set -eu
wheel=$1 conformance=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 -m venv "$tmp/venv"
"$tmp/venv/bin/pip" install --no-index --quiet "$wheel"
here=$(cd "$(dirname "$0")" && pwd)
cd "$tmp"  # away from the sources, so only the installed package is found
unset LUDRIN2_LIBRARY PYTHONPATH
"$tmp/venv/bin/python" -c 'import ludrin2, sys; assert ludrin2.__file__.startswith(sys.prefix), ludrin2.__file__'
"$tmp/venv/bin/python" "$here/python_test.py" "$conformance"
