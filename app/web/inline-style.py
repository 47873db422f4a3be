#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes the page with its style sheet inline, allowed by its hash in the
page's Content-Security-Policy, so the first grid waits for one request
fewer; the page as written keeps its link to the style sheet. The page goes
out without its comments (but for its licence line) and without the
indentation of its lines: each line break stays, so where there was space
between two tags there still is, and the page renders as written.

    inline-style.py PAGE STYLE_SHEET OUTPUT
"""
import base64
import hashlib
import pathlib
import re
import sys

LINK = '<link rel="stylesheet" href="ludrin2.css">'
POLICY = "style-src 'self'"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    page = pathlib.Path(sys.argv[1]).read_text(encoding="utf-8")
    style = pathlib.Path(sys.argv[2]).read_text(encoding="utf-8").strip()
    if page.count(LINK) != 1 or page.count(POLICY) != 1 or "</style" in style.lower():
        sys.exit(f"inline-style: {sys.argv[1]} needs one {LINK} and one {POLICY}")
    if re.search(r"<(pre|textarea)\b", page):
        sys.exit(f"inline-style: {sys.argv[1]} holds text whose spaces count")
    page = re.sub(r"<!--(?! SPDX).*?-->\n?", "", page, flags=re.S)
    page = re.sub(r"\n[ \t]+", "\n", page)
    digest = base64.b64encode(hashlib.sha256(style.encode()).digest()).decode()
    page = page.replace(LINK, f"<style>{style}</style>")
    page = page.replace(POLICY, f"style-src 'sha256-{digest}'")
    pathlib.Path(sys.argv[3]).write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
