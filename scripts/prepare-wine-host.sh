#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Readies this machine for the Windows build's tests under Wine, changing only
# what is missing, and says what it changes before it changes it:
#
#   - the ja_JP.UTF-8 locale, generated with localedef (installing the i386
#     packages upgrades `locales`, which drops generated locales);
#   - on a host that cannot run 32-bit programs natively (a kernel or
#     hypervisor without 32-bit support), qemu-i386 (qemu-user-static) is
#     registered with the kernel's binfmt_misc, so 32-bit Wine runs under
#     emulation, about a minute for each program to start. The registration
#     lasts until the machine restarts;
#   - on a host that does run them natively, a qemu-i386 registration left by
#     an earlier run is switched off, or every 32-bit program would run
#     emulated. Whether they do is tried in a private binfmt_misc instance
#     (Linux 6.7 and later), never by switching the registration off for a
#     moment under other programs; where that cannot be tried, the
#     registration is used as it is;
#   - with LUDRIN_WINE_EMULATE=1, 32-bit Wine runs under qemu-i386 even
#     where 32-bit programs run natively, so the emulated path can be tried
#     on any host. Where the kernel gives a process tree a binfmt_misc
#     instance of its own (Linux 6.7 and later), nothing is registered here:
#     the last line says "this run only", and the caller runs its 32-bit
#     stages through scripts/emulated-here.sh, so nothing else on the
#     machine is emulated. Elsewhere qemu-i386 is registered and switched on
#     for the whole machine (binfmt_misc's handlers come before the kernel's
#     own ELF loader), and the next run without it switches it off again.
#
# Changes need root. The last line says how 32-bit Wine runs here:
#   "32-bit Wine: native" or "32-bit Wine: emulated (qemu-i386)"   exit 0
#   "32-bit Wine: emulated (qemu-i386, this run only)"            exit 0
#   "SKIP 32-bit Wine cannot run here: REASON"                      exit 77
# and exit 1 when the locale is missing and cannot be made.
set -uo pipefail

loader32=/usr/lib/wine/wine
qemu=/usr/bin/qemu-i386-static
misc=/proc/sys/fs/binfmt_misc
entry=$misc/qemu-i386

say() { echo "prepare-wine-host: $*"; }

is_root() { [[ $(id -u) -eq 0 ]]; }

runs_wine32() { "$loader32" --version >/dev/null 2>&1; }

entry_enabled() { [[ -e $entry ]] && head -n 1 "$entry" | grep -qx enabled; }

# Whether 32-bit Wine starts natively, whatever this host's binfmt_misc holds:
# tried in a user and mount namespace with a binfmt_misc instance of its own,
# which no other program sees. Exit status 0 yes, 1 no, 2 cannot tell (an
# older kernel shares one instance, or user namespaces are off).
runs_wine32_natively() {
    local status
    # shellcheck disable=SC2016
    unshare --user --map-root-user --mount sh -c '
        mount -t binfmt_misc binfmt_misc "$1" 2>/dev/null || exit 12
        [ -e "$1/qemu-i386" ] && exit 12
        "$2" --version >/dev/null 2>&1 && exit 10
        exit 11' _ "$misc" "$loader32" 2>/dev/null
    status=$?
    case $status in
        10) return 0 ;;
        11) return 1 ;;
        *) return 2 ;;  # unshare itself failed, or the instance is shared
    esac
}

# --- The Japanese locale.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
    say "generating the ja_JP.UTF-8 locale (localedef, into /usr/lib/locale)"
    if ! is_root || ! localedef -i ja_JP -c -f UTF-8 -A /usr/share/locale/locale.alias ja_JP.UTF-8; then
        say "cannot generate the ja_JP.UTF-8 locale (needs root and the locales package)" >&2
        exit 1
    fi
fi

skip() {
    echo "SKIP 32-bit Wine cannot run here: $*"
    exit 77
}

[[ -x $loader32 ]] || skip "the 32-bit Wine loader $loader32 is missing (package wine32:i386)"

emulate=${LUDRIN_WINE_EMULATE:-0}
[[ $emulate == 0 ]] || say "LUDRIN_WINE_EMULATE=$emulate: 32-bit Wine runs under qemu-i386 emulation, even if it could run natively"

# --- Native 32-bit programs, looking past an emulation registered earlier.
if [[ $emulate != 0 ]]; then
    if "$(dirname "$0")/emulated-here.sh" --check 2>/dev/null; then
        say "qemu-i386 in a binfmt_misc instance of the run's own: nothing else on this machine is emulated"
        echo "32-bit Wine: emulated (qemu-i386, this run only)"
        exit 0
    fi
    :  # the whole machine's emulation below
elif entry_enabled; then
    runs_wine32_natively
    native=$?
    if ((native == 0)) && is_root; then
        say "32-bit programs run natively: switching off the qemu-i386 emulation registered earlier (echo 1 >$entry turns it back on)"
        echo 0 >"$entry"
        runs_wine32 && echo "32-bit Wine: native" && exit 0
        skip "32-bit Wine fails to start natively"
    fi
    if ((native == 2)); then
        say "cannot tell here whether 32-bit programs run natively; using the registered qemu-i386 emulation"
    fi
    runs_wine32 && echo "32-bit Wine: emulated (qemu-i386)" && exit 0
    skip "32-bit Wine fails to start, even under the registered qemu-i386 emulation"
fi
if [[ $emulate == 0 ]] && runs_wine32; then
    echo "32-bit Wine: native"
    exit 0
fi

# --- Emulation: qemu-i386 for 32-bit x86 programs.
why="32-bit programs do not run natively"
[[ $emulate == 0 ]] || why="LUDRIN_WINE_EMULATE asks for qemu-i386 emulation"
is_root || skip "$why, and registering qemu-i386 emulation needs root"
[[ -x $qemu ]] || skip "$why, and $qemu (qemu-user-static) is missing"
if [[ ! -e $misc/register ]]; then
    say "mounting binfmt_misc on $misc"
    mount -t binfmt_misc binfmt_misc "$misc" || skip "$why, and binfmt_misc cannot be mounted"
fi
if entry_enabled; then
    :
elif [[ -e $entry ]]; then
    say "switching on the qemu-i386 emulation registered earlier ($entry)"
    echo 1 >"$entry" || skip "cannot switch on $entry"
else
    say "registering $qemu with binfmt_misc for 32-bit x86 programs, until the machine restarts"
    # ELF, 32-bit, little-endian, executable or shared object, i386; F: the
    # kernel opens the emulator now, so it works inside containers too.
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$qemu"':F' \
        >"$misc/register" || skip "the kernel refused the qemu-i386 registration"
fi
runs_wine32 || skip "32-bit Wine fails to start, even under qemu-i386 emulation"
echo "32-bit Wine: emulated (qemu-i386)"
