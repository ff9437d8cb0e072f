#!/usr/bin/env python3
"""Reference model of the gem-circle puzzle's scramble and of the jigsaw's loose pieces, written
from their descriptions alone. The generator is the independent model of
tests/room/srand_reference.py. Run by hand:

    python3 tests/puzzles/picture/circle_rot_reference.py

and paste what it prints into circle_rot_test.cpp and jigsaw_test.cpp.

Gem circles: a gem name is cut at its first "." and split at every upper-case "C"; the part
before starts with "gemBlue" for a blue gem, every later part is circle digit then slot digit,
counted from 1. A scramble pass: all = the distinct gems, moved = []; slots are visited circle by
circle, slot by slot; before a visit, when moved holds all gems but one, the pass stops. At slot
(i, j) holding c: a = draw(i, circles), b = draw(j if a == i else 0, slots of a), d = the gem at
(a, b); c in moved: next slot; d is c or in moved: draw again; else c and d exchange places in
circle i from slot j on and in every later circle, and d joins moved. Passes repeat while every
target slot holds a blue gem.

Jigsaw: one draw (0, 1000) seeds the seeded shuffle of 0 .. pieces - 1 (a fresh generator; for i
from 0 to n - 2 the element at i swaps with the one at next(i, n)); the first N are loose, on
holders 0 .. N - 1 in order.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "room"))
from srand_reference import Srand  # noqa: E402

# The template's gems in scene order.
TEMPLATE_GEMS = [
    "gemC11C34", "gemBlueC12C23", "gemC13", "gemBlueC14", "gemC15", "gemC16C25", "gemBlueC21",
    "gemC22C33", "gemC24", "gemC26C35", "gemC31", "gemC32", "gemBlueC36",
]


def parse(name):
    parts = name.split(".")[0].split("C")
    blue = parts[0].startswith("gemBlue")
    return blue, [(int(p[0]), int(p[1])) for p in parts[1:]]


def layout(names):
    circles, targets, blues = [], [], []
    for g, name in enumerate(names):
        blue, codes = parse(name)
        for n, s in codes:
            while len(circles) < n:
                circles.append([])
            while len(circles[n - 1]) < s:
                circles[n - 1].append(None)
            circles[n - 1][s - 1] = g
            if blue:
                while len(targets) < n:
                    targets.append([])
                targets[n - 1].append(s - 1)
                blues.append(g)
    return circles, targets, blues


def solved(circles, targets, blues):
    return all(circles[c][s] in blues for c in range(len(targets)) for s in targets[c])


def scramble(circles, targets, blues, draw):
    while True:
        everything = []
        for circle in circles:
            for g in circle:
                if g not in everything:
                    everything.append(g)
        moved = []
        stop = False
        for i in range(len(circles)):
            for j in range(len(circles[i])):
                if len(moved) == len(everything) - 1:
                    stop = True
                    break
                c = circles[i][j]
                while True:
                    a = draw(i, len(circles))
                    b = draw(j if a == i else 0, len(circles[a]))
                    d = circles[a][b]
                    if c in moved:
                        break
                    if d == c or d in moved:
                        continue
                    for k in range(i, len(circles)):
                        for s in range(j if k == i else 0, len(circles[k])):
                            if circles[k][s] == c:
                                circles[k][s] = d
                            elif circles[k][s] == d:
                                circles[k][s] = c
                    moved.append(d)
                    break
            if stop:
                break
        if not solved(circles, targets, blues):
            return circles


def shuffle_array(values, seed):
    s = Srand(seed)
    n = len(values)
    for i in range(n - 1):
        j = s.next_range(i, n)
        values[i], values[j] = values[j], values[i]
    return values


def main():
    for seed in (1, 7, 2024):
        room = Srand(seed)
        draws = []

        def draw(lo, hi):
            value = room.next_range(lo, hi)
            draws.append(value)
            return value

        circles, targets, blues = layout(TEMPLATE_GEMS)
        result = scramble(circles, targets, blues, draw)
        print("circles seed %d (%d draws): {%s}," % (
            seed, len(draws), ", ".join("{%s}" % ", ".join(str(g) for g in c) for c in result)))
    for seed in (0, 517, 999):
        print("jigsaw seed %d: {%s}," % (seed, ", ".join(str(v) for v in shuffle_array(list(range(10)), seed))))


if __name__ == "__main__":
    main()
