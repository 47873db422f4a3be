#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The find's patterns in the browser: the fixed samples of bench/find_bench.cpp
(per gender, 40 rare patterns and 10 that no name matches, as
`find_bench --print-sample` prints them), each asked for the next page with a
match after page 0 by the page's own WebAssembly engine in headless Chromium
(the page served from 127.0.0.1), a new matcher each time as a find makes
one, each question's best of RUNS passes; prints the median and the slowest
question in milliseconds per gender and sample, beside the native figures
(BM_FindRareSample, BM_FindNoneSample) of the same binary.

    PYTHONPATH=tools bench/web/pattern_bench.py [--site build/web/site] [--runs 5]
        [--native build/default/bench/find_bench]

Figures, not checks. The browser's clock is the page's performance.now();
the native benchmark counts processor time.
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

# In the page: a second engine of the page's own loader, each question asked
# RUNS times; arguments[0] is the questions, arguments[1] RUNS.
SCRIPT = """
const [questions, runs, done] = arguments;
createLudrinEngine().then((m) => {
  const text = (s) => {
    const size = m.lengthBytesUTF8(s) + 1, at = m._malloc(size);
    m.stringToUTF8(s, at, size);
    return at;
  };
  const best = questions.map(() => Infinity);
  const pages = questions.map(() => null);
  for (let run = 0; run < runs; ++run) {
    questions.forEach((q, i) => {
      const parts = [q.starts, q.ends, q.contains].map(text);
      const start = performance.now();
      pages[i] = m._ludrin_search_parts(q.gender, ...parts, q.moraeMin, q.moraeMax, 0);
      best[i] = Math.min(best[i], performance.now() - start);
      parts.forEach((at) => m._free(at));
    });
  }
  done({ best, pages });
});
"""


def native_figures(binary):
    out = subprocess.run([binary, "--benchmark_filter=Find(Rare|None)Sample",
                          "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        _, gender = b["name"].split("/")[:2]
        figures[("rare" if "Rare" in b["name"] else "none", gender)] = (b["median_ms"], b["max_ms"])
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default=str(ROOT / "build/web/site"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--native", default=str(ROOT / "build/default/bench/find_bench"))
    args = parser.parse_args()

    questions = [json.loads(line) for line in subprocess.run(
        [args.native, "--print-sample"], check=True, capture_output=True, text=True).stdout.splitlines()]
    native = native_figures(args.native)
    server, base = serve(args.site)
    driver = chromium()
    try:
        driver.set_script_timeout(1800)
        open_fresh(driver, base)
        for gender_index, gender in enumerate(GENDERS):
            for rare in (True, False):
                sample = [q for q in questions if q["gender"] == gender_index and q["rare"] == rare]
                result = driver.execute_async_script(SCRIPT, sample, args.runs)
                best = sorted(result["best"])
                found = sum(page != -1 for page in result["pages"])
                name = "rare" if rare else "none"
                median, slowest = native[(name, gender)]
                print(f"{name}, {len(sample)} {gender} patterns in Chromium: median "
                      f"{statistics.median(best):.2f} ms, slowest {best[-1]:.1f} ms, {found} found;"
                      f" native median {median:.2f} ms, slowest {slowest:.1f} ms;"
                      f" ratio {statistics.median(best) / max(median, 1e-3):.2f}", flush=True)
    finally:
        driver.quit()
        server.terminate()


if __name__ == "__main__":
    main()
