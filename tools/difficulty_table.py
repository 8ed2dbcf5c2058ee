#!/usr/bin/env python3
"""Measures how hard the levels are: the autopilot plays levels 1 to 10 of each map, headless,
each from the state the player reaches it in (the level number, the kill target and the creature
template that the next-level steps before it leave), and the table says whether it cleared the
level, in how many seconds of game time, and with how much health left.

usage: tools/difficulty_table.py [--binary build/release/src/hordesmash] [--levels 10]
                                 [--seconds 150] [--markdown] [--maps "Level Dry" ...]
                                 [--set TYPE.FIELD=VALUE ...]

--set tries a tuning without editing the data: each is set (the automation's "set") once the
level has loaded and the autopilot is on, e.g. --set VehicleController.maxEngineForce=5000.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

MAPS = ["Level Dry", "Level Snow"]
STEP = 1.0  # seconds of game time between two looks at the level


def template_counter(level, templates):
    """The spawner's template counter at `level`: the list's length at level 1, one less at each
    next-level step, and the stored "LenghtEnimes" (never written, so 0) once it falls below 1;
    a value outside the list places the list's last template."""
    counter = templates
    for _ in range(level - 1):
        counter -= 1
        if counter < 1:
            counter = 0
    return counter


def templates_of(assets, scene_file):
    scene = json.load(open(os.path.join(assets, scene_file)))
    for o in scene["objects"]:
        for c in o.get("components", []):
            if c["type"] == "Level1":
                return [e["prefab"] for e in c["fields"]["enemies"]]
    return []


def play(binary, assets, map_name, level, seconds, work, settings=()):
    templates = templates_of(assets, {"Level Dry": "scenes/level_dry.json",
                                      "Level Snow": "scenes/level_snow.json"}[map_name])
    counter = template_counter(level, len(templates))
    lines = ["prefs clear", f"prefs set int currlevel1 {level}"]
    if level > 1:
        lines.append(f"prefs set int totalenemies {11 + level}")
    lines += [f'load "{map_name}"', "frames 1", f"set Level1.totalEnimiesLenght {counter}",
              "autopilot on"]
    lines += [f"set {name} {value}" for name, value in settings]
    looks = int(seconds / STEP)
    for i in range(looks):
        lines += [f"seconds {STEP}", f"dump {work}/look-{i}.json"]
    script = os.path.join(work, "level.script")
    open(script, "w").write("\n".join(lines) + "\n")
    run = subprocess.run([binary, "--quiet", "--data-dir", work, "--script", script],
                         capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        sys.exit(f"{map_name} level {level}: the run exited {run.returncode}\n{run.stderr}")
    index = counter if 1 <= counter <= len(templates) else len(templates)
    result = {"map": map_name, "level": level, "creature": templates[index - 1],
              "outcome": "going on", "seconds": seconds, "health": None, "kills": 0,
              "target": 11 + level}
    for i in range(looks):
        look = json.load(open(f"{work}/look-{i}.json"))
        statics = look["statics"]
        kills = int(statics["KillTally.death_counter"])
        target = int(statics["InGamelevleGreen.totalEnemies"])
        health = None
        for o in look["objects"]:
            for c in o["components"]:
                if c["type"] == "PlayerHealth":
                    health = float(c["fields"]["currentHealth"])
        result.update(kills=kills, target=target, health=health)
        if health is not None and health < 1:
            result.update(outcome="lost", seconds=(i + 1) * STEP)
            break
        if kills >= target:
            result.update(outcome="cleared", seconds=(i + 1) * STEP)
            break
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--binary", default=os.path.join(root, "build/release/src/hordesmash"))
    parser.add_argument("--levels", type=int, default=10)
    parser.add_argument("--seconds", type=float, default=150)
    parser.add_argument("--markdown", action="store_true")
    parser.add_argument("--maps", nargs="+", default=MAPS, choices=MAPS)
    parser.add_argument("--set", action="append", default=[], metavar="TYPE.FIELD=VALUE")
    args = parser.parse_args()
    settings = []
    for item in args.set:
        name, equals, value = item.partition("=")
        if not equals:
            parser.error(f"--set {item}: wanted TYPE.FIELD=VALUE")
        settings.append((name, value))
    assets = os.path.join(root, "assets")
    rows = []
    for map_name in args.maps:
        for level in range(1, args.levels + 1):
            with tempfile.TemporaryDirectory() as work:
                rows.append(play(args.binary, assets, map_name, level, args.seconds, work,
                                 settings))
            r = rows[-1]
            if not args.markdown:
                print(f"{r['map']:10} level {r['level']:2} {r['creature']:14} {r['outcome']:8} "
                      f"{r['seconds']:6.0f} s  kills {r['kills']:2}/{r['target']:2}  "
                      f"health {r['health']}", flush=True)
    if args.markdown:
        print("| map | level | creatures | outcome | game seconds | kills | health left |")
        print("|---|---|---|---|---|---|---|")
        for r in rows:
            health = "—" if r["health"] is None else f"{r['health']:.0f}"
            print(f"| {r['map']} | {r['level']} | {r['creature']} | {r['outcome']} | "
                  f"{r['seconds']:.0f} | {r['kills']}/{r['target']} | {health} |")


if __name__ == "__main__":
    main()
