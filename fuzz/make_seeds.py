#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora under fuzz/corpus/:

  script/  the end-to-end scripts (tests/e2e/*.script)
  scene/   the shipped scenes and prefabs (assets/scenes, assets/prefabs) and the broken scenes of
           the end-to-end tests, each file under its path with '/' written as '--'
  prefs/   small prefs.db files: good ones, and ones damaged in the ways a phone damages a save
           (cut short, zeroed, bytes flipped, an older or newer version, someone else's table)

and libFuzzer's dictionaries of the words the inputs are made of (fuzz/TARGET.dict): for scenes
every key, component type and prefab name of the shipped files; for scripts every command word
and expression word of the end-to-end scripts.

    fuzz/make_seeds.py           write them (the databases are made afresh)
    fuzz/make_seeds.py --check   fail when a copied seed or a dictionary differs from what its
                                 sources give, or is missing

Seeds written by hand (seed-*) and inputs that once broke a target and were fixed (regression-*)
are kept in the same folders; this script leaves them alone. Only the Python 3 standard library is used.
"""
import json
import os
import re
import sqlite3
import struct
import sys
import tempfile

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CORPUS = os.path.join(REPO, "fuzz", "corpus")

# The store's own format (src/engine/prefs/pref_store.cpp): kinds 0 int, 1 float (its 32-bit
# pattern in an INTEGER), 2 string; user_version 1.
CREATE = ("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
          " WITHOUT ROWID")


def copied_seeds():
    """(source, seed) pairs of every seed copied from the repository."""
    pairs = []

    def add(folder, pattern_ext, target, recursive):
        base = os.path.join(REPO, folder)
        for root, dirs, files in os.walk(base):
            dirs.sort()
            if not recursive and root != base:
                continue
            for name in sorted(files):
                if not name.endswith(pattern_ext):
                    continue
                source = os.path.join(root, name)
                relative = os.path.relpath(source, REPO).replace(os.sep, "/")
                pairs.append((source, os.path.join(CORPUS, target, relative.replace("/", "--"))))

    add("tests/e2e", ".script", "script", False)
    add("assets/scenes", ".json", "scene", True)
    add("assets/prefabs", ".json", "scene", True)
    add("tests/e2e/broken_assets/scenes", ".json", "scene", True)
    return pairs


def dictionary_entry(word):
    escaped = word.replace("\\", "\\\\").replace('"', '\\"')
    return f'"{escaped}"'


def scene_words():
    """Every key of the shipped JSON files, with quotes, and every string value of "type",
    "prefab" and "component"."""
    words = set()

    def walk(value):
        if isinstance(value, dict):
            for key, inner in value.items():
                words.add(json.dumps(key))
                if key in ("type", "prefab", "component") and isinstance(inner, str):
                    words.add(json.dumps(inner))
                walk(inner)
        elif isinstance(value, list):
            for inner in value:
                walk(inner)

    for source, seed in copied_seeds():
        if source.endswith(".json"):
            with open(source, encoding="utf-8") as f:
                try:
                    walk(json.load(f))
                except ValueError:
                    pass  # the broken scene of the end-to-end tests
    return sorted(words)


def script_words():
    """The words of the end-to-end scripts' lines: commands, switches and operators (`click`,
    `on`, `>=`) and expression prefixes (`text:`, `count:`)."""
    words = set()
    for source, seed in copied_seeds():
        if not source.endswith(".script"):
            continue
        with open(source, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if not line or line.startswith("#"):
                    continue
                # Quoted texts are the game's words, not the script's.
                line = re.sub(r'"(?:[^"\\]|\\.)*"', " ", line)
                for token in line.split():
                    if re.fullmatch(r"[a-z][a-z-]*|[=!<>]=|[<>]", token):
                        words.add(token)
                words.update(re.findall(r"\b[a-z]+:", line))
    return sorted(words)


def dictionaries():
    """(path, text) of each dictionary."""
    out = []
    for name, words in (("scene", scene_words()), ("script", script_words())):
        text = "".join(dictionary_entry(w) + "\n" for w in words)
        out.append((os.path.join(REPO, "fuzz", name + ".dict"), text))
    return out


def float_bits(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def make_store(path, rows, version=1, create=CREATE, journal="DELETE"):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size = 512")
    db.execute(f"PRAGMA journal_mode = {journal}")
    db.execute(create)
    db.executemany("INSERT INTO prefs (key, kind, value) VALUES (?, ?, ?)", rows)
    db.execute(f"PRAGMA user_version = {version}")
    db.commit()
    db.close()


GOOD_ROWS = [
    ("coins", 0, 240),
    ("currlevel1", 0, 2),
    ("AudioToggle", 0, 1),
    ("volume", 1, float_bits(0.5)),
    ("player", 2, "Car Bull"),
    ("", 2, ""),
]


def make_databases(folder):
    """Writes the prefs seeds into `folder`; returns their names."""
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        good = os.path.join(scratch, "good.db")
        make_store(good, GOOD_ROWS)
        with open(good, "rb") as f:
            good_bytes = f.read()

        seeds = {"good.db": good_bytes, "empty-file.db": b""}
        many = os.path.join(scratch, "many.db")
        make_store(many, [(f"key{i}", i % 3, i if i % 3 != 2 else "x" * (i % 40))
                          for i in range(60)])
        with open(many, "rb") as f:
            seeds["several-pages.db"] = f.read()
        # Rows this version does not understand: an unknown kind, a kind with the wrong value,
        # an int out of range, a float pattern out of range, invalid UTF-8 in a key and a value.
        odd = os.path.join(scratch, "odd.db")
        make_store(odd, [("k", 9, 1), ("i", 0, "text"), ("big", 0, 1 << 40), ("f", 1, -1),
                         ("blob", 2, b"\x00\x01"), ("null", 0, None)])
        db = sqlite3.connect(odd)
        db.execute("INSERT INTO prefs VALUES (CAST(X'FF41' AS TEXT), 2, CAST(X'C3FE28' AS TEXT))")
        db.commit()
        db.close()
        with open(odd, "rb") as f:
            seeds["odd-rows.db"] = f.read()
        for version, name in ((0, "version-0.db"), (2, "version-newer.db")):
            path = os.path.join(scratch, name)
            make_store(path, GOOD_ROWS, version=version)
            with open(path, "rb") as f:
                seeds[name] = f.read()
        other = os.path.join(scratch, "other.db")
        make_store(other, [("a", 1, 2)], create="CREATE TABLE prefs (key TEXT, kind, value, extra)")
        with open(other, "rb") as f:
            seeds["other-columns.db"] = f.read()
        wal = os.path.join(scratch, "wal.db")
        make_store(wal, GOOD_ROWS, journal="WAL")
        with open(wal, "rb") as f:
            seeds["wal-mode.db"] = f.read()

        seeds["cut-after-header.db"] = good_bytes[:100]
        seeds["cut-mid-page.db"] = good_bytes[: len(good_bytes) // 2 + 37]
        seeds["header-only-magic.db"] = b"SQLite format 3\x00"
        zeroed = bytearray(good_bytes)
        zeroed[512:1024] = bytes(512)
        seeds["page-zeroed.db"] = bytes(zeroed)
        flipped = bytearray(good_bytes)
        for offset in range(520, len(flipped), 97):
            flipped[offset] ^= 0x5A
        seeds["bytes-flipped.db"] = bytes(flipped)
        page_size = bytearray(good_bytes)
        page_size[16:18] = b"\x00\x03"  # not a power of two
        seeds["bad-page-size.db"] = bytes(page_size)
        seeds["not-a-database.db"] = b"coins=240\nplayer=Car Bull\n"

    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return sorted(seeds)


def main(argv):
    check = "--check" in argv[1:]
    problems = []
    for source, seed in copied_seeds():
        with open(source, "rb") as f:
            data = f.read()
        if check:
            if not os.path.exists(seed):
                problems.append(f"{os.path.relpath(seed, REPO)} is missing (a copy of "
                                f"{os.path.relpath(source, REPO)})")
                continue
            with open(seed, "rb") as f:
                if f.read() != data:
                    problems.append(f"{os.path.relpath(seed, REPO)} differs from "
                                    f"{os.path.relpath(source, REPO)}")
            continue
        os.makedirs(os.path.dirname(seed), exist_ok=True)
        with open(seed, "wb") as f:
            f.write(data)
    for path, text in dictionaries():
        if check:
            current = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if current != text:
                problems.append(f"{os.path.relpath(path, REPO)} is not what the sources give")
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if check:
        for p in problems:
            print(f"make_seeds: {p}; run fuzz/make_seeds.py")
        return 1 if problems else 0
    names = make_databases(os.path.join(CORPUS, "prefs"))
    print(f"make_seeds: {len(copied_seeds())} copied seeds, {len(names)} databases, "
          f"{len(dictionaries())} dictionaries")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
