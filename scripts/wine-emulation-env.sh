# SPDX-License-Identifier: MIT
# Sourced by the scripts that start 32-bit Wine. Native runs ignore both
# variables; under qemu-i386 emulation they make a program start take
# seconds instead of minutes, and make it start at all.
#
# QEMU_LD_PREFIX: under emulation, 32-bit Wine reserves the low part of its
# address space before it maps Windows' shared user data at a fixed address,
# and where those reservations land depends on what the loader has mapped
# before: the system's library cache among it. Once /etc/ld.so.cache grows
# past 64 KiB (a few more packages do that), one reservation lands on the
# shared user data's address and every 32-bit program stops at start-up with
# "failed to map the shared user data: c0000018". qemu looks for a guest's
# files under QEMU_LD_PREFIX first, so the emulated loader gets an empty cache
# from here and finds its libraries in its own standard folders, whatever the
# host has installed.
#
# QEMU_PAGESIZE: Wine reserves nearly all of a 32-bit address space, and
# qemu-i386 looks for room for each new mapping by testing one host page
# after another through those reservations; with 4 KiB pages that is most of
# a minute of every program start. 64 KiB pages, Windows' own allocation
# granularity, make the walk sixteen times shorter.
ludrin_qemu_root=${TMPDIR:-/tmp}/ludrin-qemu-i386-root
mkdir -p "$ludrin_qemu_root/etc" && : >"$ludrin_qemu_root/etc/ld.so.cache"
export QEMU_LD_PREFIX=$ludrin_qemu_root QEMU_PAGESIZE=65536
