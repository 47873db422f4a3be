#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command in which 32-bit x86 programs run under qemu-i386 emulation,
# whether or not this host runs them natively, and nothing outside it
# changes: the command gets a binfmt_misc instance of its own (Linux 6.7 and
# later), in a user and mount namespace, with qemu-i386 registered there.
#
#   scripts/emulated-here.sh CMD...     exit status of CMD
#   scripts/emulated-here.sh --check    0 where this can be done, else 1
#
# The user namespace maps the caller's own user to root in it, so files keep
# their owners, and the command sees the same processes and folders.
set -uo pipefail
qemu=/usr/bin/qemu-i386-static

if (($# == 0)); then
    echo "usage: $0 CMD... | --check" >&2
    exit 2
fi
[[ -x $qemu ]] || { echo "emulated-here: $qemu (qemu-user-static) is missing" >&2; exit 1; }
if [[ $1 == --check ]]; then
    set -- sh -c 'QEMU_STRACE=1 /usr/lib/wine/wine --version 2>&1 | grep -q "^[0-9]* brk("'
fi
# ELF, 32-bit, little-endian, executable or shared object, i386; F: the
# kernel opens the emulator at once, so it is found inside the namespace.
# shellcheck disable=SC2016
exec unshare --user --map-root-user --mount bash -c '
    misc=/proc/sys/fs/binfmt_misc
    mount -t binfmt_misc binfmt_misc "$misc" 2>/dev/null || exit 1
    # A shared instance (an older kernel) would change the whole machine.
    [ -e "$misc/qemu-i386" ] && exit 1
    printf "%s" ":qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:$1:F" \
        >"$misc/register" || exit 1
    shift
    exec "$@"' _ "$qemu" "$@"
