#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Web page benchmark in headless Chromium, the page served from 127.0.0.1:
navigation to the first filled grid for a link to a page (the browser's cache
off, so every file and the WebAssembly are fetched and compiled each time),
both as a returning visitor, whose files the page's service worker gives,
and as a first visit, every file from the server; the time of one page
command (a click on the next-page button: the engine and the grid's
update); and the bytes a visitor downloads, file by file.

    PYTHONPATH=tools bench/web/web_bench.py [--site build/web/site] [--runs 21] [--clicks 2000]
"""
import argparse
import gzip
import pathlib
import statistics

# tools/, on PYTHONPATH.
from headless_chromium import chromium, open_fresh, serve

ROOT = pathlib.Path(__file__).resolve().parents[2]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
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

    server, base = serve(args.site)
    driver = chromium()
    try:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        # One visit first, so that the service worker keeps the site.
        open_fresh(driver, base)
        if (pathlib.Path(args.site) / "service-worker.js").exists():
            driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
        for visitor, bypass in (("returning visitor", False), ("first visit", True)):
            driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": bypass})
            firsts = []
            for run in range(args.runs):
                open_fresh(driver, f"{base}#female/{1000 + run}")
                firsts.append(driver.execute_script(
                    "return performance.getEntriesByName('ludrin-first-grid')[0].startTime"))
            firsts.sort()
            print(f"navigation to first filled grid, {visitor}: "
                  f"median {statistics.median(firsts):.1f} ms "
                  f"(min {firsts[0]:.1f}, max {firsts[-1]:.1f}, {args.runs} loads)")

        per_click = driver.execute_script("""
            const button = document.querySelector('[data-role=NextPageButton]');
            const times = [];
            for (let i = 0; i < arguments[0]; ++i) {
              const start = performance.now();
              button.click();
              times.push(performance.now() - start);
            }
            times.sort((a, b) => a - b);
            return [times[times.length >> 1], times[Math.floor(times.length * 0.99)],
                    times.reduce((a, b) => a + b) / times.length];""", args.clicks)
        print(f"one page command (click on ↑): median {per_click[0]:.3f} ms, "
              f"99th percentile {per_click[1]:.3f} ms, mean {per_click[2]:.3f} ms "
              f"({args.clicks} clicks)")
    finally:
        driver.quit()
        server.terminate()


if __name__ == "__main__":
    main()
