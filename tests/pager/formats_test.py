#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The pager's CSV, JSON and Markdown read back with real parsers: every
record carries page, cell, gender, name and reading, and the names are the
grid's names in the grid's order."""
import csv
import io
import json
import re
import subprocess
import sys

PAGER = sys.argv[1]
FIELDS = ["page", "cell", "gender", "name", "romaji"]
READING = re.compile(r"^[A-Z][a-z']*$")
failures = []


def run(*args):
    return subprocess.run([PAGER, *args], check=True, capture_output=True).stdout.decode("utf-8")


def expected(gender, first, count):
    """The grid's names as (page, cell, name), from the default output."""
    rows = []
    for i, block in enumerate(run("--gender", gender, "--count", str(count), str(first))
                              .split("\n\n")):
        page = (first + i + 2**31) % 2**32 - 2**31
        for r, line in enumerate(block.strip("\n").split("\n")):
            for c, name in enumerate(line.split("\t")):
                rows.append((page, "ABCD"[c] + str(r + 1), name))
    return rows


def check(what, records, gender, first, count):
    want = expected(gender, first, count)
    got = [(int(r["page"]), r["cell"], r["name"]) for r in records]
    if got != want:
        failures.append("%s: names differ from the grid" % what)
    for r in records:
        if list(r.keys()) != FIELDS:
            failures.append("%s: fields %s" % (what, list(r.keys())))
            break
        if r["gender"] != gender or not READING.match(r["romaji"]):
            failures.append("%s: bad record %r" % (what, r))
            break


def markdown_rows(text):
    lines = text.rstrip("\n").split("\n")
    if not re.fullmatch(r"\|(\s*:?-+:?\s*\|)+", lines[1]):
        failures.append("markdown: no separator row")
    cells = [[c.strip().replace("\\|", "|") for c in re.split(r"(?<!\\)\|", line)[1:-1]]
             for line in lines]
    if any(len(row) != len(cells[0]) for row in cells):
        failures.append("markdown: rows of different lengths")
    return [dict(zip(cells[0], row)) for row in cells[2:]]


for gender, first, count in [("male", 0, 2), ("female", 2147483647, 2), ("none", -1, 1)]:
    args = ["--gender", gender, "--count", str(count), str(first)]
    text = run("--format", "csv", *args)
    if "\r\n" not in text:
        failures.append("csv: lines do not end in CRLF")
    check("csv " + gender, list(csv.DictReader(io.StringIO(text, newline=""))), gender, first,
          count)
    check("json " + gender, json.loads(run("--format", "json", *args)), gender, first, count)
    check("markdown " + gender, markdown_rows(run("--format", "markdown", *args)), gender, first,
          count)

# One name by its address in each format is one record.
one = json.loads(run("--format", "json", "--gender", "female", "12:C4"))
if len(one) != 1 or one[0]["cell"] != "C4" or one[0]["page"] != 12:
    failures.append("json address: %r" % one)

for f in failures:
    print("FAIL", f)
print("%d passed, %d failed" % (0 if failures else 1, len(failures)))
sys.exit(1 if failures else 0)
