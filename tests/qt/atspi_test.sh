#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs atspi_test.py in its own X server, D-Bus session and accessibility bus.
#   atspi_test.sh LUDRIN2 PAGER
set -e
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "$LUDRIN_ATSPI_INNER" ]; then
    # -noreset: the accessibility bus launcher connects to the X server and
    # leaves; without it the server resets then and the window may find it
    # gone.
    exec env LUDRIN_ATSPI_INNER=1 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
        dbus-run-session -- "$0" "$@"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
trap 'kill $bus 2>/dev/null' EXIT
/usr/bin/python3 "$here/atspi_test.py" "$@"
