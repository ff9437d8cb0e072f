#!/usr/bin/env python3
"""Reference check of the colour-chain board table, written from the table's rules alone (no
project code): a board is five columns, each a tuple of colours from the bottom up, so that
taking gems out of a column is the gravity; a search of its own (three-gem chains before two-gem
ones, remembered failures) looks for a way to clear each board. Run by hand:

    python3 tests/puzzles/grid/dots_reference.py

It checks every board (25 digits 1 to 5; all five colours, each 2 to 12 times, at most 11 on
level 0; isolated gems at most 1 on level 0, 2 to 12 on level 1; one or three colours an odd
number of times; no board twice in a level; the given boards at their places; cleared by chains of
two and three gems) and prints the FNV-1a 64 digest of the table's 25,000 digits, level 0 first;
paste it into dots_boards_test.cpp.
"""

import json
import os
import sys

SIDE = 5
HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "..", "..", "data", "resources", "Puzzles", "DotsBoards.json")
GIVEN = {
    (0, 0): "51311 51331 54424 54334 33222",
    (0, 1): "42335 41135 44135 42135 22111",
    (0, 499): "24421 22421 52234 55234 52211",
    (1, 0): "35152 31122 51455 51455 15544",
    (1, 1): "23213 43115 44425 22223 33222",
    (1, 499): "23133 25355 45334 41334 22144",
}


def fnv1a64(text):
    h = 0xCBF29CE484222325
    for byte in text.encode():
        h ^= byte
        h = (h * 0x100000001B3) % (1 << 64)
    return h


def rule_breaks(digits, level):
    rows = [digits[r * SIDE:(r + 1) * SIDE] for r in range(SIDE)]
    counts = {colour: digits.count(colour) for colour in "12345"}
    most = 11 if level == 0 else 12
    breaks = []
    if any(not 2 <= n <= most for n in counts.values()):
        breaks.append("colour counts %s" % counts)
    isolated = 0
    for r in range(SIDE):
        for c in range(SIDE):
            around = [(r + dr, c + dc) for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1))]
            if not any(0 <= y < SIDE and 0 <= x < SIDE and rows[y][x] == rows[r][c] for y, x in around):
                isolated += 1
    if (level == 0 and isolated > 1) or (level == 1 and not 2 <= isolated <= 12):
        breaks.append("%d isolated" % isolated)
    odd = sum(1 for n in counts.values() if n % 2)
    if odd not in (1, 3):
        breaks.append("%d odd colours" % odd)
    return breaks


def columns_of(digits):
    return tuple(tuple(digits[r * SIDE + c] for r in reversed(range(SIDE))) for c in range(SIDE))


def chains(columns):
    """Every set of two or three joined gems of one colour, as (column, height) cells; triples
    first."""
    def around(cell):
        c, h = cell
        for nc, nh in ((c, h - 1), (c, h + 1), (c - 1, h), (c + 1, h)):
            if 0 <= nc < SIDE and 0 <= nh < len(columns[nc]):
                yield nc, nh

    def colour(cell):
        return columns[cell[0]][cell[1]]

    pairs = set()
    for c in range(SIDE):
        for h in range(len(columns[c])):
            for other in around((c, h)):
                if colour(other) == colour((c, h)):
                    pairs.add(frozenset(((c, h), other)))
    triples = set()
    for pair in pairs:
        for cell in pair:
            for other in around(cell):
                if other not in pair and colour(other) == colour(cell):
                    triples.add(pair | {other})
    return sorted(triples, key=sorted) + sorted(pairs, key=sorted)


def without(columns, cells):
    return tuple(tuple(g for h, g in enumerate(col) if (c, h) not in cells) for c, col in enumerate(columns))


def clearable(columns, failed):
    if not any(columns):
        return True
    if columns in failed:
        return False
    gems = "".join("".join(col) for col in columns)
    if all(gems.count(colour) != 1 for colour in "12345"):
        for cells in chains(columns):
            if clearable(without(columns, cells), failed):
                return True
    failed.add(columns)
    return False


def main():
    with open(TABLE) as f:
        table = json.load(f)
    levels = table["levels"]
    faults = []
    if len(levels) != 2:
        faults.append("%d levels" % len(levels))
    for level, boards in enumerate(levels):
        if len(boards) != 500:
            faults.append("level %d: %d boards" % (level, len(boards)))
        if len(set(boards)) != len(boards):
            faults.append("level %d: a board twice" % level)
        for place, digits in enumerate(boards):
            where = "level %d board %d" % (level, place)
            if len(digits) != SIDE * SIDE or any(d not in "12345" for d in digits):
                faults.append(where + ": not 25 digits 1 to 5")
                continue
            given = GIVEN.get((level, place))
            if given is not None and digits != given.replace(" ", ""):
                faults.append(where + ": not the given board")
            for fault in rule_breaks(digits, level):
                faults.append(where + ": " + fault)
            if not clearable(columns_of(digits), set()):
                faults.append(where + ": does not clear")
    for fault in faults:
        print(fault, file=sys.stderr)
    print("0x%016x" % fnv1a64("".join(levels[0] + levels[1])))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
