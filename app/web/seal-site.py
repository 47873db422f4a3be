#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes the page's service worker from its template, sealed to one build:
every other file of the site with its SHA-256, which the worker fetches it
with (a file changed since the build is refused, never cached beside the
others), and a version made from all of them that names the worker's cache,
so any change to any file is a new cache that replaces the old one whole.

    seal-site.py TEMPLATE SITE_FOLDER [FILE...]   (writes SITE_FOLDER/service-worker.js)

FILE...: the site's files by their names in SITE_FOLDER; every file there
when none is named.
"""
import base64
import hashlib
import json
import pathlib
import sys

WORKER = "service-worker.js"
MARK = "/* sealed at build time */ { version: '', files: {} }"


def seal(template, site, names=()):
    site = pathlib.Path(site)
    paths = [site / name for name in names] or [p for p in site.rglob("*") if p.is_file()]
    files = {}
    for path in sorted(p for p in paths if p.name != WORKER):
        digest = hashlib.sha256(path.read_bytes()).digest()
        files[path.relative_to(site).as_posix()] = "sha256-" + base64.b64encode(digest).decode()
    version = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    text = pathlib.Path(template).read_text(encoding="utf-8")
    if text.count(MARK) != 1:
        sys.exit(f"seal-site: {template} has no single place for the site's files")
    sealed = json.dumps({"version": version, "files": files}, separators=(",", ":"))
    (site / WORKER).write_text(text.replace(MARK, sealed), encoding="utf-8")
    return version


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    seal(sys.argv[1], sys.argv[2], sys.argv[3:])
