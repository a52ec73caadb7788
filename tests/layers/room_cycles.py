#!/usr/bin/env python3
"""Fails when rooms include each other around a loop.

usage: room_cycles.py BASE ROOM_FOLDER...

Each ROOM_FOLDER (relative to BASE) is either a folder of rooms, one room per sub-folder ("src": addin,
sending, ...), or, when its name ends with "/", one room of its own ("cli/", whose files include each
other as "cli/..."). An include "room/..." from a file of another room is an edge between the two rooms.
Every loop found is printed with the include that makes each of its edges, so the reader sees where to
cut it.
"""

import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/[^"]+"')
SOURCES = {".h", ".cpp"}


def rooms_and_files(base, folders):
    """{room: folder} for every room, and the source files with the room each belongs to."""
    rooms, files = {}, []
    for folder in folders:
        path = base / folder.rstrip("/")
        if folder.endswith("/"):
            rooms[path.name] = path
        else:
            rooms.update((p.name, p) for p in sorted(path.iterdir()) if p.is_dir())
    for room, path in rooms.items():
        files += [(room, f) for f in sorted(path.rglob("*")) if f.suffix in SOURCES and f.is_file()]
    return rooms, files


def read_edges(base, folders):
    rooms, files = rooms_and_files(base, folders)
    edges = {}  # (from, to) -> the first "file:line" that makes the edge
    for room, path in files:
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and match.group(1) in rooms and match.group(1) != room:
                edges.setdefault((room, match.group(1)), f"{path.relative_to(base)}:{number}")
    return rooms, edges


def find_cycle(graph):
    """One loop of the graph as a list of rooms whose first and last are the same, or None."""
    done, stack = set(), []

    def visit(node):
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt in stack:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in done and (found := visit(nxt)):
                return found
        stack.pop()
        done.add(node)
        return None

    for node in sorted(graph):
        if node not in done and (found := visit(node)):
            return found
    return None


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    rooms, edges = read_edges(Path(argv[1]), argv[2:])
    graph = {}
    for source, target in edges:
        graph.setdefault(source, set()).add(target)
    # Each loop found loses its closing edge, and the search goes on, so every cycle is named once.
    cycles = []
    while (cycle := find_cycle(graph)) is not None:
        cycles.append(cycle)
        graph[cycle[-2]].discard(cycle[-1])
    for cycle in cycles:
        print("room include cycle: " + " -> ".join(cycle))
        for source, target in zip(cycle, cycle[1:]):
            print(f"  {source} includes {target} at {edges[(source, target)]}")
    if cycles:
        return 1
    print(f"no room include cycle among {len(rooms)} rooms")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
