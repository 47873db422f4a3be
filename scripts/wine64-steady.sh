#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The 64-bit Wine loader, started with the kernel's address randomization off:
# every start of wine64 in the tests goes through here.
#
#   scripts/wine64-steady.sh ARGS...     as /usr/lib/wine/wine64 ARGS...
#
# Debian's wine64 is linked at the fixed address 0x7d000000 and comes without
# Wine's preloader, which would hold Windows' fixed addresses free before
# anything else is mapped. The kernel starts a 64-bit program's heap anywhere
# in the 1 GiB above its end, a range that holds Windows' shared user data at
# 0x7ffe0000; about one start in a few thousand, the heap lies there and Wine
# stops before the program runs ("failed to map the shared user data:
# c0000018"). Without randomization the heap follows the loader at
# 0x7d005000, far below. The programs Wine starts from it keep the setting.
exec setarch "$(uname -m)" --addr-no-randomize /usr/lib/wine/wine64 "$@"
