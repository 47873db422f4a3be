#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Window benchmark: the main window beside an empty Qt window set up the same
way, under Xvfb. Launch to first paint and peak resident size (median of
--runs launches each, alternating), the time of one page command, and the
resident size growth over --commands page commands.

    bench/window/window_bench.py [--build build/default] [--runs 15] [--commands 100000]

Needs the window_bench program (built with the benchmarks, LUDRIN_BUILD_BENCH)
and xvfb-run when no DISPLAY is set.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def launch(program, mode):
    """One launch: milliseconds to the first paint and the peak RSS in KiB."""
    start = time.time_ns()
    child = subprocess.Popen([program, "launch", mode], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    out = child.stdout.read().decode()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0 or "painted_ns=" not in out:
        sys.exit("window_bench launch %s failed (%d): %s" % (mode, child.returncode, out))
    painted = int(out.split("painted_ns=")[1].split()[0])
    return (painted - start) / 1e6, usage.ru_maxrss


def values(text):
    return dict(line.split("=", 1) for line in text.split() if "=" in line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "default"))
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--commands", type=int, default=100000)
    args = parser.parse_args()

    if not os.environ.get("DISPLAY"):
        xvfb = shutil.which("xvfb-run")
        if not xvfb:
            sys.exit("no DISPLAY and no xvfb-run")
        os.execv(xvfb, [xvfb, "-a", "-s", "-screen 0 1024x768x24", sys.executable,
                        os.path.abspath(__file__)] + sys.argv[1:])

    program = os.path.join(args.build, "bench", "window", "window_bench")
    if not os.access(program, os.X_OK):
        sys.exit("%s not found: build with -DLUDRIN_BUILD_BENCH=ON" % program)

    modes = ("empty", "label", "form")
    for mode in modes:  # warm the caches (fonts, libraries)
        launch(program, mode)
    results = {mode: [] for mode in modes}
    for _ in range(args.runs):
        for mode in modes:
            results[mode].append(launch(program, mode))

    def median(mode, i):
        return statistics.median(r[i] for r in results[mode])

    paint = {mode: median(mode, 0) for mode in modes}
    rss = {mode: median(mode, 1) for mode in modes}
    print("medians of %d launches; 'label' is the empty window with one Japanese label" % args.runs)
    print("launch to first paint: empty %.1f ms, label %.1f ms, window %.1f ms; "
          "window/empty %.2f, window/label %.2f"
          % (paint["empty"], paint["label"], paint["form"], paint["form"] / paint["empty"],
             paint["form"] / paint["label"]))
    print("peak RSS:              empty %d KiB, label %d KiB, window %d KiB; "
          "window/empty %.2f, window/label %.2f"
          % (rss["empty"], rss["label"], rss["form"], rss["form"] / rss["empty"],
             rss["form"] / rss["label"]))

    out = subprocess.run([program, "commands", str(args.commands)], check=True,
                         capture_output=True, env=dict(os.environ, QT_QPA_PLATFORM="xcb")).stdout
    v = values(out.decode())
    print("one page command, best batch: %s us; with the grid repainted %s us"
          % (v["command_us"], v["command_painted_us"]))
    growth = int(v["rss_after_kb"]) - int(v["rss_before_kb"])
    print("RSS over %s page commands: %s KiB -> %s KiB, growth %d KiB"
          % (v["commands"], v["rss_before_kb"], v["rss_after_kb"], growth))


if __name__ == "__main__":
    main()
