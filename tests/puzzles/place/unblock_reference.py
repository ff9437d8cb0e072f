#!/usr/bin/env python3
"""Reference model of the block-sliding level table, written from the puzzle's rules alone (no
project code): a layout is a pair of numbers per block (first cell, kind) on the 6 x 6 board,
cell = row * 6 + column; kind 0 is the main block and kinds 1 and 3 lie along a row, 2 and 4 along
a column, 2 or 3 cells long; one move slides one block over any number of free cells along its
line; a layout's moves are the fewest that bring the main block's first cell to cell 12, its own
last slide counted, found by a breadth-first search over tuples of first cells. Run by hand:

    python3 tests/puzzles/place/unblock_reference.py [table file]   # some minutes

and paste the two digests it prints into unblock_levels_test.cpp: the 64-bit FNV-1a of the
table's numbers as one byte each (level 0 first, layouts in order, no separators) and of every
layout's moves as one byte each, in the same order. It also prints the first shortest solution
of level 0, entry 0 that a search meets trying blocks in order and their first cells ascending,
for unblock_board_test.cpp.
"""

import json
import os
import sys

WIDTH = 6
HEIGHT = 6
EXIT_CELL = 2 * WIDTH
# kind -> (length, along a column)
KINDS = {0: (2, False), 1: (2, False), 2: (2, True), 3: (3, False), 4: (3, True)}


def covered(first, kind):
    length, vertical = KINDS[kind]
    step = WIDTH if vertical else 1
    return [first + i * step for i in range(length)]


def first_cells_along(first, kind):
    """Every first cell the block can have on its line."""
    length, vertical = KINDS[kind]
    row, column = divmod(first, WIDTH)
    if vertical:
        return [r * WIDTH + column for r in range(HEIGHT - length + 1)]
    return [row * WIDTH + c for c in range(WIDTH - length + 1)]


def moves_from(state, kinds, lines):
    """(block, first cell, state reached) of every move: blocks in order, first cells ascending."""
    taken = set()
    for first, kind in zip(state, kinds):
        taken.update(covered(first, kind))
    for block, (first, kind) in enumerate(zip(state, kinds)):
        own = set(covered(first, kind))
        line = lines[block]
        at = line.index(first)
        for direction in (-1, 1):
            reachable = []
            place = at + direction
            while 0 <= place < len(line) and not (set(covered(line[place], kind)) - own) & taken:
                reachable.append(line[place])
                place += direction
            if direction < 0:
                reachable.reverse()
            for target in reachable:
                yield block, target, state[:block] + (target,) + state[block + 1:]


def solution(layout):
    """The moves (block, first cell) of the first shortest solution met, or None."""
    firsts = tuple(layout[0::2])
    kinds = tuple(layout[1::2])
    main = kinds.index(0)
    lines = [first_cells_along(first, kind) for first, kind in zip(firsts, kinds)]
    if firsts[main] == EXIT_CELL:
        return []
    came_from = {firsts: None}
    frontier = [firsts]
    while frontier:
        following = []
        for state in frontier:
            for block, target, reached in moves_from(state, kinds, lines):
                if reached in came_from:
                    continue
                came_from[reached] = (state, (block, target))
                if reached[main] == EXIT_CELL:
                    moves = []
                    while came_from[reached] is not None:
                        reached, move = came_from[reached]
                        moves.append(move)
                    return moves[::-1]
                following.append(reached)
        frontier = following
    return None


def fewest_moves(layout):
    moves = solution(layout)
    return None if moves is None else len(moves)


def fnv1a64(data):
    digest = 0xCBF29CE484222325
    for byte in data:
        digest ^= byte
        digest = (digest * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return digest


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "..", "data", "resources", "Puzzles", "UnblockPuzzleLevels.json")
    path = sys.argv[1] if len(sys.argv) > 1 else default
    with open(path) as table_file:
        levels = json.load(table_file)["levels"]
    table_bytes = []
    moves = []
    for number, level in enumerate(levels):
        counts = {}
        for layout in level:
            table_bytes.extend(layout)
            fewest = fewest_moves(layout)
            if fewest is None:
                sys.exit("level %d, entry %d cannot be solved" % (number, len(moves)))
            moves.append(fewest)
            counts[fewest] = counts.get(fewest, 0) + 1
        print("level %d: layouts by moves %s" % (number, dict(sorted(counts.items()))))
    print("level 0, entry 0 solved by (block, first cell): %s" % solution(levels[0][0]))
    print("table: %d bytes, digest 0x%016x" % (len(table_bytes), fnv1a64(table_bytes)))
    print("moves: %d layouts, digest 0x%016x" % (len(moves), fnv1a64(moves)))


if __name__ == "__main__":
    main()
