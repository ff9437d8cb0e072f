#!/usr/bin/env python3
"""Reference model of the tetromino level generator and the set-up's loop that calls it until it
yields, written from their description alone (no project code): the covered cells as a Python set
of (column, row) tuples, the quarter turns from the cosine and sine formula in single precision.
It draws from the room's seeded generator modelled in tests/room/srand_reference.py. Run by hand:

    python3 tests/puzzles/place/tetromino_reference.py

and paste what it prints into the golden table of tetromino_board_test.cpp.
"""

import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "room"))
from srand_reference import Srand  # noqa: E402

SHAPES = [
    ([(0, 0), (1, 0), (2, 0), (3, 0)], 1),
    ([(0, 0), (1, 0), (1, -1), (1, -2)], 2),
    ([(0, 0), (-1, 0), (-1, -1), (-1, -2)], 2),
    ([(0, 0), (1, 0), (0, -1), (1, -1)], 1),
    ([(0, 0), (1, 0), (1, -1), (2, -1)], 3),
    ([(0, 0), (1, 0), (2, 0), (1, 1)], 3),
    ([(0, 0), (-1, 0), (-1, -1), (-2, -1)], 3),
]

PARAMETERS = {4: (5, 8, 2), 5: (6, 12, 1), 6: (5, 11, 0), 7: (7, 12, 1), 8: (7, 15, 0)}


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def turned(cells, turn):
    """Nearest integers to (cos a x - sin a y, cos a y + sin a x), a = turn x 90 degrees."""
    a = f32(f32(turn * 90.0) * f32(math.pi / 180.0))
    c, s = f32(math.cos(a)), f32(math.sin(a))
    return [(round(f32(f32(c * x) - f32(s * y))), round(f32(f32(c * y) + f32(s * x)))) for x, y in cells]


TURNS = [[turned(cells, t) for t in range(4)] for cells, _ in SHAPES]
WEIGHTS = [weight for _, weight in SHAPES]


class Draws:
    def __init__(self, seed):
        self.srand = Srand(seed)
        self.count = 0

    def __call__(self, lo, hi):
        self.count += 1
        return self.srand.next_range(lo, hi)


def dead_ends(covered, width, height):
    count = 0
    for (c, r) in covered:
        around = sum(1 for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)) if n in covered)
        count += around == 1
    return count


def one_call(rr, width, height, difficulty):
    """One generator call: the level, or None."""
    pieces, budget, target = PARAMETERS.get(difficulty, (0, 0, 0))
    attempt = 0
    while True:
        covered = set()
        placed = []
        uses = [0] * 7
        n, w = pieces, budget
        step = 0
        capped = False
        while True:
            anchors = 0
            while True:
                row = rr(0, height)
                column = rr(0, width)
                anchors += 1
                if anchors == 100:
                    return None
                if (column, row) not in covered:
                    break
            kinds = 0
            kind = None
            while True:
                k = rr(0, 7)
                kinds += 1
                if kinds == 100:
                    break
                if WEIGHTS[k] <= w and uses[k] < 2:
                    kind = k
                    break
            if kind is None:
                break
            order = [0, 1, 2, 3]
            turns = [order.pop(rr(0, size)) for size in (4, 3, 2, 1)]
            for turn in turns:
                cells = [(column + x, row + y) for x, y in TURNS[kind][turn]]
                if all(0 <= c < width and 0 <= r < height and (c, r) not in covered for c, r in cells):
                    placed.append((kind, turn))
                    uses[kind] += 1
                    w -= WEIGHTS[kind]
                    n -= 1
                    covered.update(cells)
                    break
            if n < 1 or w < 1:
                break
            if step == 99:
                capped = True
                break
            step += 1
        ends = 0 if capped else dead_ends(covered, width, height)
        if n >= 1 and w >= 1 and attempt <= 98 and ends != target:
            attempt += 1
            continue
        if n <= 0 and w <= 0 and attempt <= 98 and ends == target:
            level = [v for pair in placed for v in pair]
            for r in range(height):
                for c in range(width):
                    if (c, r) not in covered:
                        level += [-1, r * width + c]
            return level
        return None


def generate(seed, width, height, difficulty):
    rr = Draws(seed)
    calls = 0
    while True:
        calls += 1
        level = one_call(rr, width, height, difficulty)
        if level is not None:
            return level, calls, rr.count


def main():
    print("// seed, width, height, difficulty, calls, draws, tetrominoSet")
    for width, height in ((6, 6), (6, 5)):
        for difficulty in range(4, 9):
            for seed in range(1, 6):
                level, calls, draws = generate(seed, width, height, difficulty)
                print("{%d, %d, %d, %d, %d, %d, {%s}}," % (seed, width, height, difficulty, calls, draws,
                                                           ", ".join(str(v) for v in level)))


if __name__ == "__main__":
    main()
