#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The promise that a page, gender and address give the same name and the
same reading in every version, pinned: SHA-256 digests of pages 0 to 9 999 in
blocks of 100, the pages at the ends of the range in full, and the readings of
a fixed sample, for each gender, against tests/pager/golden.txt.

    golden_test.py PAGER            compare (exit 1 on any difference)
    golden_test.py PAGER --write    write golden.txt anew: only for a new
                                    table entry's reading, never to make a
                                    changed page pass
"""
import hashlib
import os
import subprocess
import sys

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden.txt")
GENDERS = ["male", "female", "none"]
EXTREMES = [-2147483648, -1, 2147483647]
SAMPLE = [0, 1, 12, 31, 1149515519, -2147483648]  # pages whose readings are pinned
BLOCK = 100


def run(pager, *args):
    return subprocess.run([pager, *args], check=True, capture_output=True).stdout.decode("utf-8")


def golden_lines(pager):
    lines = []
    for gender in GENDERS:
        pages = run(pager, "--gender", gender, "--count", "10000", "0").split("\n\n")
        for first in range(0, 10000, BLOCK):
            block = "\n\n".join(p.strip("\n") for p in pages[first:first + BLOCK])
            digest = hashlib.sha256(block.encode("utf-8")).hexdigest()
            lines.append("digest %s %d-%d %s" % (gender, first, first + BLOCK - 1, digest))
        for page in EXTREMES:
            lines.append("page %s %d" % (gender, page))
            lines += run(pager, "--gender", gender, "--", str(page)).rstrip("\n").split("\n")
        for page in SAMPLE:
            csv = run(pager, "--gender", gender, "--format", "csv", "--", str(page))
            for record in csv.split("\r\n")[1:-1]:
                page_text, cell, _, name, reading = record.split(",")
                lines.append("reading %s %s:%s %s %s" % (gender, page_text, cell, name, reading))
    return lines


def main():
    pager = sys.argv[1]
    lines = golden_lines(pager)
    if sys.argv[2:] == ["--write"]:
        with open(GOLDEN, "w", encoding="utf-8") as f:
            f.write("# Pinned pages and readings; see golden_test.py.\n")
            f.write("\n".join(lines) + "\n")
        print("wrote %d lines to %s" % (len(lines), GOLDEN))
        return 0
    with open(GOLDEN, encoding="utf-8") as f:
        want = [line for line in f.read().split("\n") if line and not line.startswith("#")]
    differ = [(w, g) for w, g in zip(want, lines) if w != g]
    for w, g in differ[:10]:
        print("FAIL pinned:  %s\n     now gives: %s" % (w, g))
    if len(want) != len(lines):
        print("FAIL %d pinned lines, %d now" % (len(want), len(lines)))
    failed = len(differ) + (len(want) != len(lines))
    print("%d passed, %d failed" % (len(lines) - len(differ), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
