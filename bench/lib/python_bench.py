#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Names per second through the Python package, by page calls. Prints the
figure; asserts nothing.

    python_bench.py [SECONDS]     with ludrin2 importable
"""
import sys
import time

import ludrin2


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 2.0
    names, page = 0, 0
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        for _ in range(1000):
            names += len(ludrin2.page(page, "male"))
            page += 1
    took = time.perf_counter() - start
    print("python ludrin2.page: %.2f M names/s (%d pages in %.2f s)" % (names / took / 1e6, page, took))


if __name__ == "__main__":
    main()
