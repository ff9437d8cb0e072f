#!/usr/bin/env python3
"""Reference model of the polyomino packing bench, written from its rules alone (no project
code): the seven tetrominoes and their turns, the placements of the nine pieces on the empty
6 x 6 board, the exact-cover rows, and Algorithm X on dicts of sets with the column rule "fewest
rows, the first such column on ties" (columns by index, the rows of a column ascending; no set's
iteration order is ever relied on). It prints the log's line count, the 64-bit FNV-1a digest of
the whole log text (each line followed by a newline), the first cover, the last line, the search
counters and the number of distinct packings. Run by hand (it takes about a minute):

    python3 tests/puzzles/place/packing_reference.py

and copy what it prints into packing_bench_test.cpp.
"""

import math
import struct

DEGREES_TO_RADIANS = 0.017453292


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def rotated(cells, degrees):
    a = f32(f32(degrees) * f32(DEGREES_TO_RADIANS))
    turned = [(round(math.cos(a) * x - math.sin(a) * y), round(math.cos(a) * y + math.sin(a) * x))
              for x, y in cells]
    min_x = min(0, min(x for x, _ in turned))
    min_y = min(0, min(y for _, y in turned))
    return [(x - min_x, y - min_y) for x, y in turned]


def orientations(cells):
    found = [list(cells)]
    for degrees in (90, 180, 270):
        turn = rotated(cells, degrees)
        if not any(all(cell in entry for cell in turn) for entry in found):
            found.append(turn)
    return found


SHAPES = [
    ("I", [(0, 0), (0, 1), (0, 2), (0, 3)]),
    ("J", [(1, 0), (1, 1), (0, 2), (1, 2)]),
    ("L", [(0, 0), (0, 1), (0, 2), (1, 2)]),
    ("O", [(0, 0), (1, 0), (0, 1), (1, 1)]),
    ("S", [(0, 0), (0, 1), (1, 1), (1, 2)]),
    ("T", [(0, 0), (0, 1), (1, 1), (0, 2)]),
    ("Z", [(1, 0), (0, 1), (1, 1), (0, 2)]),
]
PIECES = ["I", "I", "J", "J", "L", "L", "O", "O", "O"]
WIDTH = 6
HEIGHT = 6


def placements(turns):
    for turn in turns:
        for dy in range(HEIGHT):
            for dx in range(WIDTH):
                moved = [(x + dx, y + dy) for x, y in turn]
                if all(0 <= x < WIDTH and 0 <= y < HEIGHT for x, y in moved):
                    yield moved


def rows():
    turns = {name: orientations(cells) for name, cells in SHAPES}
    out = []
    for p, name in enumerate(PIECES):
        for cells in placements(turns[name]):
            out.append(sorted([p] + [len(PIECES) + y * WIDTH + x for x, y in cells]))
    return out


class Counters:
    nodes = 0
    updates = 0
    header_unlinks = 0


def solve(rows_of, columns, counters, chosen):
    """rows_of: column -> set of rows still in it; columns: the columns left, ascending. As the
    dancing-links form does it, the chosen column is covered once for all its rows, then each
    row tried covers its other columns."""
    if not columns:
        yield sorted(chosen)
        return
    best = columns[0]
    for c in columns:
        if len(rows_of[c]) < len(rows_of[best]):
            best = c
    candidates = cover(rows_of, best, counters)
    for r in sorted(candidates):
        counters.nodes += 1
        chosen.append(r)
        others = [j for j in MATRIX[r] if j != best]
        removed = [cover(rows_of, j, counters) for j in others]
        left = [c for c in columns if c not in MATRIX[r]]
        yield from solve(rows_of, left, counters, chosen)
        for j in reversed(others):
            uncover(rows_of, j, removed.pop())
        chosen.pop()
    uncover(rows_of, best, candidates)


def cover(rows_of, j, counters):
    """Takes column j out, and each of its rows out of every other column; j's rows are kept."""
    for i in sorted(rows_of[j]):
        for k in MATRIX[i]:
            if k != j:
                rows_of[k].remove(i)
                counters.updates += 1
    counters.header_unlinks += 1
    return rows_of.pop(j)


def uncover(rows_of, j, rows):
    rows_of[j] = rows
    for i in sorted(rows):
        for k in MATRIX[i]:
            if k != j:
                rows_of[k].add(i)


MATRIX = rows()


def fnv1a64(data):
    h = 0xcbf29ce484222325
    for b in data:
        h ^= b
        h = (h * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def main():
    column_count = len(PIECES) + WIDTH * HEIGHT
    rows_of = {c: set() for c in range(column_count)}
    for r, row in enumerate(MATRIX):
        for c in row:
            rows_of[c].add(r)
    counters = Counters()
    lines = [str(column_count)]
    first = None
    packings = set()
    count = 0
    for cover in solve(rows_of, list(range(column_count)), counters, []):
        count += 1
        if first is None:
            first = cover
        lines.append("Solution: " + str(count))
        lines.extend(str(r) for r in cover)
        packings.add(frozenset(frozenset(MATRIX[r][1:]) for r in cover))
    text = "".join(line + "\n" for line in lines).encode()
    print("rows", len(MATRIX))
    print("covers", count)
    print("lines", len(lines))
    print("digest 0x%016x" % fnv1a64(text))
    print("first cover", " ".join(map(str, first)))
    print("last line", lines[-1])
    print("search nodes", counters.nodes)
    print("link updates", counters.updates)
    print("header unlinks", counters.header_unlinks)
    print("distinct packings", len(packings))


if __name__ == "__main__":
    main()
