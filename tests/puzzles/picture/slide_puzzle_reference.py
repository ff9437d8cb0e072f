#!/usr/bin/env python3
"""Reference model of the token-sliding level generator, written from its description alone (no
project code): cells as (column, row) tuples, walls as frozensets, a plain breadth-first list. It
draws from the room's seeded generator modelled in tests/room/srand_reference.py. Run by hand:

    python3 tests/puzzles/picture/slide_puzzle_reference.py

and paste what it prints into the golden table of slide_puzzle_generator_test.cpp.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "room"))
from srand_reference import Srand  # noqa: E402

SIDE = 6


class Recorder:
    def __init__(self, seed):
        self.srand = Srand(seed)
        self.count = 0

    def __call__(self, lo, hi):
        self.count += 1
        return self.srand.next_range(lo, hi)


def random_wall(rr):
    a = rr(0, SIDE * SIDE)
    options = []
    if a % SIDE < SIDE - 1:
        options.append(a + 1)
    if a % SIDE > 0:
        options.append(a - 1)
    if a // SIDE < SIDE - 1:
        options.append(a + SIDE)
    if a // SIDE > 0:
        options.append(a - SIDE)
    return (a, options[rr(0, len(options))])


def close_cell(index, walls):
    for other in (index + 1, index - 1, index + SIDE, index - SIDE):
        if other < 0 or other // SIDE >= SIDE:
            continue
        if frozenset((index, other)) not in walls:
            walls.add(frozenset((index, other)))


def slide_ends(x, y, walls):
    ends = []
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        cx, cy = x, y
        while 0 <= cx + dx < SIDE and 0 <= cy + dy < SIDE and \
                frozenset((cx + cy * SIDE, cx + dx + (cy + dy) * SIDE)) not in walls:
            cx, cy = cx + dx, cy + dy
        if (cx, cy) != (x, y):
            ends.append((cx, cy))
    return ends


def farthest(start, walls, min_length):
    nodes = [(start % SIDE, start // SIDE, 0)]
    i = 0
    while i < len(nodes):
        x, y, depth = nodes[i]
        for ex, ey in slide_ends(x, y, walls):
            if not any(n[0] == ex and n[1] == ey and n[2] < depth + 1 for n in nodes):
                nodes.append((ex, ey, depth + 1))
        i += 1
    best = max(n[2] for n in nodes)
    first = next(n for n in nodes if n[2] == best)
    return (-1 if best < min_length else first[0] + first[1] * SIDE), best


def generate(rr, segments):
    walls = []
    for _ in range(rr(9, 18)):
        wall = random_wall(rr)
        while frozenset(wall) in [frozenset(w) for w in walls]:
            wall = random_wall(rr)
        walls.append(wall)
    count = rr(2, 4)
    counts = [[0] * count for _ in range(segments)]
    ends = [0] * count
    for _attempt in range(100):
        while True:
            starts = [rr(0, SIDE * SIDE) for _ in range(count)]
            if len(set(starts)) == count:
                break
        current = list(starts)
        ok = True
        for s in range(segments):
            if s > 0:
                current = list(ends)
            for k in range(count):
                working = {frozenset(w) for w in walls}
                for j in range(count):
                    if j != k:
                        close_cell(ends[j] if j < k else current[j], working)
                ends[k], counts[s][k] = farthest(current[k], working, rr(1, 3))
                if ends[k] == -1:
                    ok = False
                    break
            if not ok:
                break
        if ok:
            break
    if not ok:
        return None
    order = list(range(count))
    entry = []
    while order:
        k = order.pop(rr(0, len(order)))
        entry += [starts[k], ends[k]]
    return [list(w) for w in walls] + [entry], counts


def cpp(value):
    if isinstance(value, list):
        return "{" + ", ".join(cpp(v) for v in value) + "}"
    return str(value)


def main():
    print("// seed, segments: draws, set, slides per segment and token")
    for seed, segments in ((1, 1), (2, 3), (7, 3), (2024, 2), (99, 4)):
        rr = Recorder(seed)
        made = generate(rr, segments)
        if made is None:
            print("{%d, %d, %d, {}, {}}," % (seed, segments, rr.count))
        else:
            print("{%d, %d, %d, %s, %s}," % (seed, segments, rr.count, cpp(made[0]), cpp(made[1])))


if __name__ == "__main__":
    main()
