#!/usr/bin/env python3
"""Prints the benchmark table: whole headless runs of the dry map with 12 to 1,000 creatures (the
frame, its shares of physics, navigation and the rest, the first and the last 300 frames of
3,000), the worst frame of a level's first 10 s, start-up and peak memory (hs_bench_runs, one
process per row), and the micro figures of Google Benchmark (hs_bench): the navmesh's build, one
horde update, the prefs' save of 20 keys.

usage: tools/bench_table.py [--build build/release] [--frames 3000] [--repeat 3]

Each whole run is made --repeat times, interleaved, and the median is shown. Every figure is wall
time on the machine it runs on.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys

COUNTS = [12, 25, 50, 100, 200, 400, 1000]
MICRO = ["BM_NavMeshBuild", "BM_HordeUpdate/12", "BM_HordeUpdate/100", "BM_HordeUpdate/1000",
         "BM_SetAndSaveKeys/20", "BM_PhysicsStep/200", "BM_PhysicsStep/1000"]


def run_json(command):
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def median_of(runs, key):
    return statistics.median(r[key] for r in runs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--build", default=os.path.join(root, "build/release"))
    parser.add_argument("--frames", type=int, default=3000)
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()
    runs_binary = os.path.join(args.build, "tools/bench_runs/hs_bench_runs")
    bench_binary = os.path.join(args.build, "bench/hs_bench")
    for binary in (runs_binary, bench_binary):
        if not os.path.exists(binary):
            sys.exit(f"bench_table: {binary} is missing; build the release preset first")

    hordes = {n: [] for n in COUNTS}
    levels, starts, window_starts = [], [], []
    for _ in range(args.repeat):  # interleaved, so that a busy moment spreads over every row
        for n in COUNTS:
            hordes[n].append(run_json([runs_binary, "horde", str(n), str(args.frames)]))
        levels.append(run_json([runs_binary, "level"]))
        starts.append(run_json([runs_binary, "start"]))
        window_starts.append(run_json([runs_binary, "start", "window"]))

    bench = subprocess.run(
        [bench_binary, "--benchmark_format=json",
         "--benchmark_filter=^(" + "|".join(MICRO) + ")$"],
        capture_output=True, text=True, check=True)
    micro = {b["name"]: b for b in json.loads(bench.stdout)["benchmarks"]}

    print("| figure | value | physics | navigation | the rest | notes |")
    print("|---|---|---|---|---|---|")
    for n in COUNTS:
        r = hordes[n]
        frame = median_of(r, "frame_us")
        physics, navigation = median_of(r, "physics"), median_of(r, "navigation")
        print(f"| headless frame, {n} creatures | {frame:.0f} µs | {physics:.0%} | "
              f"{navigation:.0%} | {1 - physics - navigation:.0%} | first 300 frames "
              f"{median_of(r, 'first_us'):.0f} µs, last 300 {median_of(r, 'last_us'):.0f} µs; "
              f"{median_of(r, 'navigating'):.0f} of {median_of(r, 'alive'):.0f} alive navigating; "
              f"peak {median_of(r, 'peak_mb'):.0f} MB |")
    print(f"| worst frame of a level's first 10 s | {median_of(levels, 'worst_ms'):.1f} ms | | | | "
          f"the dry map with the autopilot, at 60 frames a second; its load "
          f"{median_of(levels, 'load_ms'):.0f} ms; peak {median_of(levels, 'peak_mb'):.0f} MB |")
    print(f"| headless start to the dry map's first frame | {median_of(starts, 'start_ms'):.1f} ms "
          f"| | | | headless loads are deterministic: the navmesh is ready in the load (read "
          f"from the level's baked file, or built when that is stale); "
          f"peak {median_of(starts, 'peak_mb'):.0f} MB |")
    if window_starts and "window" in window_starts[0]:
        print(f"| the same with a window's loads | {median_of(window_starts, 'start_ms'):.1f} ms "
              f"| | | | the baked navmesh is read in the load (a stale one is built on a thread of "
              f"its own as play begins); "
              f"peak {median_of(window_starts, 'peak_mb'):.0f} MB |")
    for name in MICRO:
        b = micro.get(name)
        if not b:
            print(f"| {name} | — | | | | not run |")
            continue
        print(f"| {name} | {b['real_time']:.1f} {b['time_unit']} | | | | Google Benchmark, "
              f"{b['iterations']} iterations |")


if __name__ == "__main__":
    main()
