#!/usr/bin/env python3
"""Checks that the source tree's dependencies point downward: game -> packages -> engine.

It reads the `#include "engine/..."`, `"packages/..."` and `"game/..."` lines of every source file
under src/ and tests/ and fails, naming the file, the line and the include, when

  - the engine includes packages or game, or the packages include game; in tests/ the same holds
    for tests/engine and tests/packages, and tests/common (linked into every test program) is held
    to the engine's side: a package test that took a game header would still build without the
    game when the header defines all it uses;
  - an engine module below runtime includes engine/runtime (the Engine is the top);
  - the engine's modules (the folders under src/engine/) include each other in a cycle: each
    cycle is shown as a path of modules, followed by every include that makes one of its steps.

    tools/check_layers.py            check the repository
    tools/check_layers.py DIR        check another tree with src/ (and tests/) laid out as here

On a clean tree it prints the modules lowest first and exits 0; otherwise it exits 1. Only the
Python 3 standard library is used.
"""
import os
import re
import sys
from collections import defaultdict

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
LAYERS = {"engine": 0, "packages": 1, "game": 2}
# The layer each folder of tests/ stands for; the others (e2e, tools) hold no C++.
TEST_FOLDERS = {"engine": "engine", "common": "engine", "packages": "packages", "game": "game"}
TOP_MODULE = "runtime"
TEST_MODULE = TOP_MODULE  # a test may drive the whole Engine
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]((engine|packages|game)/[^">]+)[">]')


class Include:
    def __init__(self, path, line, target):
        self.path = path  # relative to the checked tree's parent, e.g. src/engine/ui/button.cpp
        self.line = line
        self.target = target  # as written, e.g. engine/core/log.h

    def where(self):
        return f'{self.path}:{self.line}: #include "{self.target}"'


def read_includes(tree, base):
    """Every layer include under `tree`, its path given relative to `base`."""
    found = []
    for root, dirs, files in os.walk(tree):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            full = os.path.join(root, name)
            relative = os.path.relpath(full, base).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    match = INCLUDE.match(text)
                    if match:
                        found.append(Include(relative, number, match.group(1)))
    return found


def layer_and_module(parts):
    """('engine', 'scene') for engine/scene/x.h; ('game', None) for game/x.h; (None, None) for
    files outside the layers (main.cpp)."""
    if not parts or parts[0] not in LAYERS:
        return None, None
    module = parts[1] if parts[0] == "engine" and len(parts) > 2 else None
    return parts[0], module


def wrong_way(includes, tests):
    problems = []
    for inc in includes:
        parts = inc.path.split("/")[1:]
        target_layer, target_module = layer_and_module(inc.target.split("/"))
        if tests:
            if not parts or parts[0] not in TEST_FOLDERS:
                continue
            layer, module = TEST_FOLDERS[parts[0]], TEST_MODULE
        else:
            layer, module = layer_and_module(parts)
        if layer is None:
            continue
        if LAYERS[target_layer] > LAYERS[layer]:
            problems.append(f"{inc.where()}: {layer} may not include {target_layer}")
        elif (layer == "engine" and target_module == TOP_MODULE and module != TOP_MODULE):
            problems.append(f"{inc.where()}: engine/{module} may not include engine/{TOP_MODULE}, "
                            "the top of the engine")
    return problems


def module_graph(includes):
    """{module: {included module: [Include, ...]}} between different engine modules."""
    graph = defaultdict(lambda: defaultdict(list))
    modules = set()
    for inc in includes:
        layer, module = layer_and_module(inc.path.split("/")[1:])
        target_layer, target_module = layer_and_module(inc.target.split("/"))
        if layer != "engine" or target_layer != "engine":
            continue
        for m in (module, target_module):
            if m:
                modules.add(m)
        if module and target_module and module != target_module:
            graph[module][target_module].append(inc)
    return modules, graph


def strongly_connected(modules, graph):
    """Tarjan's components, each a sorted list; in reverse topological order."""
    index, low, stack, on_stack, components = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            components.append(sorted(component))

    for v in sorted(modules):
        if v not in index:
            visit(v)
    return components


def shortest_cycle(start, members, graph):
    """A shortest path start -> ... -> start that stays among `members`."""
    paths = {start: [start]}
    frontier = [start]
    while frontier:
        following = []
        for v in frontier:
            for w in sorted(graph[v]):
                if w not in members:
                    continue
                if w == start:
                    return paths[v] + [start]
                if w not in paths:
                    paths[w] = paths[v] + [w]
                    following.append(w)
        frontier = following
    return [start]


def cycles(modules, graph):
    problems = []
    for component in strongly_connected(modules, graph):
        if len(component) < 2:
            continue
        members = set(component)
        path = shortest_cycle(component[0], members, graph)
        lines = [f"engine modules include each other in a cycle: {' -> '.join(path)}"
                 f" (all of {', '.join(component)} depend on each other); the includes:"]
        for a in component:
            for b in sorted(graph[a]):
                if b in members:
                    for inc in graph[a][b]:
                        lines.append(f"    {a} -> {b}: {inc.where()}")
        problems.append("\n".join(lines))
    return problems


def lowest_first(modules, graph):
    """The modules in levels: each level includes only modules of the levels before it."""
    levels, placed = [], set()
    while len(placed) < len(modules):
        level = sorted(m for m in modules - placed if set(graph[m]) <= placed)
        if not level:
            break  # a cycle: reported separately
        levels.append(level)
        placed.update(level)
    return levels


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else REPO)
    src, tests = os.path.join(root, "src"), os.path.join(root, "tests")
    if not os.path.isdir(os.path.join(src, "engine")):
        print(f"check_layers: {src} has no engine/ folder", file=sys.stderr)
        return 2
    includes = read_includes(src, root)
    test_includes = read_includes(tests, root) if os.path.isdir(tests) else []
    modules, graph = module_graph(includes)
    problems = (wrong_way(includes, tests=False) + wrong_way(test_includes, tests=True) +
                cycles(modules, graph))
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_layers: {len(problems)} problem(s) in {root}")
        return 1
    order = "; ".join(", ".join(level) for level in lowest_first(modules, graph))
    print(f"check_layers: {len(includes)} includes of src/ and {len(test_includes)} of tests/ "
          f"point downward; the engine's modules, lowest first: {order}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
