#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The library's conformance file, drawn from the pager's golden file: the
pages and readings it pins, and where a few names stand, which every
binding's tests check alike.

    conformance.py PAGER            check conformance.txt is still what the
                                    golden file and the pager give
    conformance.py PAGER --write    write it anew (only with golden.txt)
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(HERE, "..", "pager", "golden.txt")
CONFORMANCE = os.path.join(HERE, "conformance.txt")
# A rare name of each gender, and one asked in rōmaji.
WHERE = [("male", "サユモソン"), ("female", "ケレルシス"), ("none", "ヴァヴァヴァヴァ"),
         ("male", "kwakwakwataigaa")]
FIRST = 5  # addresses kept, from page 0 on

HEADER = """\
# The names every 2.x gives, drawn from tests/pager/golden.txt (its pages
# and readings) with where a few names stand; made by conformance.py.
#   page GENDER PAGE              then its 8 rows, 4 names each, tab-separated
#   reading GENDER PAGE:CELL NAME READING
#   where GENDER NAME COUNT ADDRESS...   the count over all pages, then the
#                                 first addresses from page 0 on in page
#                                 order, going round past 2147483647
"""


def where_line(pager, gender, name):
    out = subprocess.run([pager, "where", "-g", gender, "--limit", "0", name], check=True,
                         capture_output=True).stdout.decode("utf-8").splitlines()
    count = out[0].split("\t")[2]
    addresses = [line.split("\t")[0] for line in out[1:]]
    ordered = [a for a in addresses if int(a.split(":")[0]) >= 0]
    ordered += [a for a in addresses if int(a.split(":")[0]) < 0]
    return " ".join(["where", gender, name, count] + ordered[:FIRST])


def lines(pager):
    with open(GOLDEN, encoding="utf-8") as f:
        golden = [line for line in f.read().split("\n") if line and not line.startswith("#")]
    kept = [line for line in golden if not line.startswith("digest ")]
    return kept + [where_line(pager, gender, name) for gender, name in WHERE]


def main():
    text = HEADER + "\n".join(lines(sys.argv[1])) + "\n"
    if sys.argv[2:] == ["--write"]:
        with open(CONFORMANCE, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", CONFORMANCE)
        return 0
    with open(CONFORMANCE, encoding="utf-8") as f:
        have = f.read()
    if have != text:
        print("FAIL conformance.txt is not what golden.txt and the pager give:"
              " run conformance.py PAGER --write after a change to golden.txt")
        return 1
    print("conformance.txt: %d lines, as golden.txt and the pager give" % text.count("\n"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
