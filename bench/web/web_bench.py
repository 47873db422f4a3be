#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Web page benchmark in Chromium, Firefox or WebKit, the page served from
127.0.0.1: navigation to the first filled grid for a link to a page (the
browser's cache off where its driver can turn it off, so every file and the
WebAssembly are fetched and compiled each time), both as a returning
visitor, whose files the page's service worker gives, and as a first visit,
every file from the server (the worker and its cache removed before each
load); the time of one page command (a click on the next-page button: the
engine and the grid's update); and the bytes a visitor downloads, file by
file.

    PYTHONPATH=tools bench/web/web_bench.py [--engine chromium|firefox|webkit]
        [--site build/web/site] [--runs 21] [--clicks 2000]
"""
import argparse
import gzip
import pathlib
import statistics

# tools/, on PYTHONPATH.
from browser_driver import ENGINES, Unsupported, launch, missing, serve

ROOT = pathlib.Path(__file__).resolve().parents[2]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--engine", choices=ENGINES, default="chromium")
    parser.add_argument("--site", default=str(ROOT / "build/web/site"))
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--clicks", type=int, default=2000)
    args = parser.parse_args()

    files = sorted(p for p in pathlib.Path(args.site).iterdir() if p.is_file())
    raw = sum(p.stat().st_size for p in files)
    packed = sum(len(gzip.compress(p.read_bytes(), 9)) for p in files)
    for p in files:
        print(f"  {p.name:24} {p.stat().st_size:7} bytes, "
              f"{len(gzip.compress(p.read_bytes(), 9)):6} gzip -9")
    print(f"page: {raw} bytes ({raw / 1024:.1f} KiB) in {len(files)} files; "
          f"{packed} bytes gzip -9")

    reason = missing(args.engine)
    if reason:
        raise SystemExit(f"{args.engine}: {reason}")
    server, base = serve(args.site)
    browser = launch(args.engine)
    try:
        print(f"engine: {args.engine} {browser.js('return navigator.userAgent')}")
        try:
            browser.set_cache(False)
            print("HTTP cache: off")
        except Unsupported as why:
            print(f"HTTP cache: on, each file revalidated (Cache-Control: no-cache); {why}")
        worker = (pathlib.Path(args.site) / "service-worker.js").exists()
        for visitor in ("returning visitor", "first visit"):
            firsts = []
            for run in range(args.runs):
                if visitor == "first visit":
                    browser.js_async("""(async () => {
                        for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
                        for (const k of await caches.keys()) await caches.delete(k);
                      })().then(() => arguments[0]())""")
                elif run == 0 and worker:
                    # One visit first, so that the service worker keeps the site.
                    browser.open(base)
                    browser.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())")
                browser.open(f"{base}#female/{1000 + run}")
                firsts.append(browser.js(
                    "return performance.getEntriesByName('ludrin-first-grid')[0].startTime"))
                if visitor == "first visit" and worker:
                    # The worker this load registered finishes installing
                    # before it is removed for the next.
                    browser.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())")
            firsts.sort()
            print(f"navigation to first filled grid, {visitor}: "
                  f"median {statistics.median(firsts):.1f} ms "
                  f"(min {firsts[0]:.1f}, max {firsts[-1]:.1f}, {args.runs} loads)")

        # Firefox and WebKit give pages a clock of whole milliseconds: there
        # a click's own time reads 0 or 1, so the mean is the whole run's
        # time over its clicks, and the median and 99th percentile are
        # shown only for a clock finer than half a millisecond.
        per_click = browser.js("""
            let tick = Infinity;
            for (let i = 0, last = performance.now(); i < 5; ++i) {
              let now;
              while ((now = performance.now()) === last) {}
              tick = Math.min(tick, now - last);
              last = now;
            }
            const button = document.querySelector('[data-role=NextPageButton]');
            const times = [], begin = performance.now();
            for (let i = 0; i < arguments[0]; ++i) {
              const start = performance.now();
              button.click();
              times.push(performance.now() - start);
            }
            const mean = (performance.now() - begin) / arguments[0];
            times.sort((a, b) => a - b);
            return [times[times.length >> 1], times[Math.floor(times.length * 0.99)], mean, tick];""",
                               args.clicks)
        median, p99, mean, tick = per_click
        spread = (f"median {median:.3f} ms, 99th percentile {p99:.3f} ms, " if tick < 0.5 else "")
        print(f"one page command (click on ↑): {spread}mean {mean:.3f} ms "
              f"({args.clicks} clicks; the page's clock ticks every {tick:.3f} ms)")
    finally:
        browser.quit()
        server.terminate()


if __name__ == "__main__":
    main()
