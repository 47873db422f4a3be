#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages listed in scripts/packages-<group>.txt for each
# group named on the command line, skipping those already installed.
# Non-interactive; needs root (or sudo).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

as_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

# The library's bindings are built and tested wherever the base is.
groups=("$@")
[[ " $* " == *" base "* ]] && groups+=(lib)

wanted=()
for group in "${groups[@]}"; do
    list="$here/packages-$group.txt"
    [[ -f $list ]] || continue
    while read -r pkg _; do
        [[ -z $pkg || $pkg == \#* ]] && continue
        wanted+=("$pkg")
    done <"$list"
done

missing=()
need_i386=0
for pkg in "${wanted[@]}"; do
    [[ $pkg == *:i386 ]] && need_i386=1
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$pkg")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
if ((need_i386)) && ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
as_root apt-get update -q
as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
