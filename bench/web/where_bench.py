#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The find's "where" in the browser: the fixed sample of 100 names per
gender that bench/find_bench.cpp's BM_WhereSample counts, each counted over
all pages by the page's own WebAssembly engine in headless Chromium (the page
served from 127.0.0.1), each name's best of RUNS passes; prints the median
and the slowest name in milliseconds per gender, beside the native figures
when the native benchmark is given (its median_ms and max_ms counters).

    PYTHONPATH=tools bench/web/where_bench.py [--site build/web/site] [--runs 12]
        [--native build/default/bench/find_bench] [--gender female] [--flag=--js-flags=...]

Figures, not checks. The browser's clock is the page's performance.now()
(wall time, coarsened by the browser to a few microseconds or more); the
native benchmark counts processor time. Chromium runs new WebAssembly in its
baseline compiler and moves a busy function to its optimising one only at a
later call, so a name's first passes are slower: the best of a dozen passes
is the figure of the optimised code.
"""
import argparse
import json
import pathlib
import statistics
import subprocess

# tools/, on PYTHONPATH.
from headless_chromium import chromium, open_fresh, serve

ROOT = pathlib.Path(__file__).resolve().parents[2]
GENDERS = ("male", "female", "none")


def sample():
    """BM_WhereSample's pages and cells: 100 draws of the sequence from
    20240601, a page and then a cell from each pair."""
    state = 20240601
    picks = []
    while len(picks) < 100:
        state = (state * 69069 + 1) & 0xFFFFFFFF
        page = state - (1 << 32) if state >= 1 << 31 else state
        state = (state * 69069 + 1) & 0xFFFFFFFF
        picks.append((page, state >> 27))
    return picks


# In the page: a second engine of the page's own loader, the sample's names
# read from its pages, then each counted; arguments[0] is [gender, picks, runs].
SCRIPT = """
const [gender, picks, runs, done] = arguments;
createLudrinEngine().then((m) => {
  const text = (s) => {
    const size = m.lengthBytesUTF8(s) + 1, at = m._malloc(size);
    m.stringToUTF8(s, at, size);
    return at;
  };
  const genders = ['male', 'female', 'none'];
  const names = picks.map(([page, cell]) => {
    const link = text(`#${genders[gender]}/${page}`);
    const view = JSON.parse(m.UTF8ToString(m._ludrin_open_link(link)));
    m._free(link);
    return view.cells[cell];
  });
  const best = names.map(() => Infinity);
  let addresses = 0;
  for (let run = 0; run < runs; ++run) {
    names.forEach((name, i) => {
      const at = text(name);
      const start = performance.now();
      addresses += m._ludrin_search_count(gender, at);
      best[i] = Math.min(best[i], performance.now() - start);
      m._free(at);
    });
  }
  done({ best, addresses: addresses / runs });
});
"""


def native_figures(binary):
    out = subprocess.run([binary, "--benchmark_filter=WhereSample", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        gender = b["name"].split("/")[1]
        figures[gender] = (b["median_ms"], b["max_ms"], b["addresses"])
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default=str(ROOT / "build/web/site"))
    parser.add_argument("--runs", type=int, default=12)
    parser.add_argument("--native", help="the native find_bench, for its figures alongside")
    parser.add_argument("--gender", action="append", choices=GENDERS,
                        help="only these genders (all by default)")
    parser.add_argument("--flag", action="append", default=[],
                        help="a Chromium flag, e.g. --flag=--js-flags=--no-liftoff")
    args = parser.parse_args()

    native = native_figures(args.native) if args.native else {}
    server, base = serve(args.site)
    driver = chromium(*args.flag)
    try:
        driver.set_script_timeout(1800)
        open_fresh(driver, base)
        picks = sample()
        for index, gender in enumerate(GENDERS):
            if args.gender and gender not in args.gender:
                continue
            result = driver.execute_async_script(SCRIPT, index, picks, args.runs)
            best = sorted(result["best"])
            line = (f"where, 100 {gender} names in Chromium: median {statistics.median(best):.3f} ms,"
                    f" slowest {best[-1]:.1f} ms, {result['addresses']:.0f} addresses")
            if gender in native:
                median, slowest, addresses = native[gender]
                if addresses != result["addresses"]:
                    line += f" (native counts {addresses:.0f}: NOT THE SAME)"
                line += (f"; native median {median:.3f} ms, slowest {slowest:.1f} ms;"
                         f" ratio {statistics.median(best) / median:.2f}")
            print(line, flush=True)
    finally:
        driver.quit()
        server.terminate()


if __name__ == "__main__":
    main()
