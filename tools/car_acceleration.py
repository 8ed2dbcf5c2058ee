#!/usr/bin/env python3
"""Measures how briskly each playable car moves off: on the dry map, headless, with the spawner
held back, the car is driven flat out from a standstill, and the table gives the seconds of game
time it takes to cover 24 m, then the same for backing up 10 m and the reverse speed it settles
at. Each figure comes from a short scripted run that ends by reading the car's position.

usage: tools/car_acceleration.py [--binary build/release/src/hordesmash]
"""
import argparse
import math
import os
import re
import subprocess
import tempfile

CARS = ["Car Bull", "Car Truck", "Car Buggy"]  # the level's character list, in its order
STEP = 0.05  # seconds of game time between two looks


def position(binary, work, car, throttle, seconds):
    script = os.path.join(work, "drive.script")
    open(script, "w").write("\n".join([
        "prefs clear",
        f"set ExampleShopController.currentSelectedCharacterIndex {car}",
        'load "Level Dry"', "frames 1", "set Level1.runTime 1000",
        "seconds 1",  # onto its wheels
        f"axis Vertical {throttle}", f"seconds {seconds:.3f}",
        # Never true: the failure prints where the car is.
        'expect position:VehicleController == "1000 1000 1000"', ""]))
    run = subprocess.run([binary, "--quiet", "--data-dir", work, "--script", script],
                         capture_output=True, text=True, timeout=60)
    found = re.search(r'actual:\s+"([^"]+)"', run.stdout + run.stderr)
    if not found:
        raise SystemExit(f"no position in the run's output:\n{run.stdout}{run.stderr}")
    return [float(v) for v in found.group(1).split()]


def seconds_to_cover(binary, work, car, throttle, metres, limit=12.0):
    start = position(binary, work, car, 0, STEP)
    t = STEP
    while t <= limit:
        p = position(binary, work, car, throttle, t)
        if math.dist((p[0], p[2]), (start[0], start[2])) >= metres:
            return t
        t += STEP
    return math.inf


def settled_speed(binary, work, car, throttle):
    """km/h over the fifth second of driving."""
    a = position(binary, work, car, throttle, 4.0)
    b = position(binary, work, car, throttle, 5.0)
    return math.dist((a[0], a[2]), (b[0], b[2])) * 3.6


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--binary", default=os.path.join(root, "build/release/src/hordesmash"))
    args = parser.parse_args()
    print("| car | 0 to 24 m forward | 0 to 10 m backward | reverse speed |")
    print("|---|---|---|---|")
    with tempfile.TemporaryDirectory() as work:
        for index, name in enumerate(CARS):
            forward = seconds_to_cover(args.binary, work, index, 1, 24.0)
            backward = seconds_to_cover(args.binary, work, index, -1, 10.0)
            reverse = settled_speed(args.binary, work, index, -1)
            print(f"| {name} | {forward:.2f} s | {backward:.2f} s | {reverse:.0f} km/h |",
                  flush=True)


if __name__ == "__main__":
    main()
