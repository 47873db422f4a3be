#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Holds the sealed site to its budget: every file together, as stored and
each gzipped (-9) as a server sends it. Prints both figures; fails when
either is over, so the page cannot grow past what a visitor on a slow line
waits for without someone deciding so.

    check-size.py SITE_FOLDER MAX_BYTES MAX_GZIP_BYTES [STAMP]

The budget itself is app/web.cmake's: 180 KB and 80 KB, raised by what the
command bar, its help and the long press on a cell cost when they came (1 958
bytes and 737 gzipped, with the page's markup and script made smaller beside
them) and by 256 bytes for the export's file name from the windows' own rule,
and 4 KB and 1 KB for each catalogue past English.

STAMP, when given, is written once the site is within its budget, for the
build to know the check has passed.
"""
import gzip
import pathlib
import sys


def measure(site):
    files = sorted(p for p in pathlib.Path(site).rglob("*") if p.is_file())
    raw = sum(p.stat().st_size for p in files)
    packed = sum(len(gzip.compress(p.read_bytes(), 9, mtime=0)) for p in files)
    return raw, packed, len(files)


def main(argv):
    if len(argv) not in (4, 5):
        raise SystemExit(__doc__)
    site, max_raw, max_packed = argv[1], int(argv[2]), int(argv[3])
    raw, packed, count = measure(site)
    print(f"site: {raw} bytes ({raw / 1024:.1f} KB), {packed} bytes gzipped "
          f"({packed / 1024:.1f} KB), in {count} files; budget {max_raw} and {max_packed}")
    over = []
    if raw > max_raw:
        over.append(f"{raw - max_raw} bytes over {max_raw}")
    if packed > max_packed:
        over.append(f"{packed - max_packed} bytes gzipped over {max_packed}")
    if over:
        print("site over its budget: " + "; ".join(over), file=sys.stderr)
        return 1
    if len(argv) == 5:
        pathlib.Path(argv[4]).write_text(f"{raw} {packed}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
