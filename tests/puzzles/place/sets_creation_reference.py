#!/usr/bin/env python3
"""Reference model of the obstacle board bench, written from its rules alone (no project code),
on the seeded generator model of tests/room/srand_reference.py. For each case it prints what
`quorvia obstacle-board` prints for the first board: the log lines of the connectivity tests,
then the board as rows of "#" (obstacle) and "." (free). Run by hand:

    python3 tests/puzzles/place/sets_creation_reference.py

and paste what it prints into the golden tables of obstacle_board_run_test.cpp (the boards; the
6 x 4 one also in sets_creation_drawing_test.cpp) and sets_creation_test.cpp (the digests over
seeds 1 to 500).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "room"))
from srand_reference import Srand  # noqa: E402

MAX_ATTEMPTS = 100
MAX_TESTED_ATTEMPTS = 12


def generate(width, height, seed, obstacle_count, vertical, horizontal):
    """The log lines and the obstacle grid, indexed [x][y]."""
    obstacle = [[False] * height for _ in range(width)]
    # Tiles in index order (row by row from the top), shuffled by a fresh generator.
    tiles = [(k % width, k // width) for k in range(width * height)]
    srand = Srand(seed)
    for i in range(len(tiles) - 1):
        r = srand.next_range(i, len(tiles))
        tiles[i], tiles[r] = tiles[r], tiles[i]
    queue = {"tiles": tiles, "head": 0}
    log = []

    def random_free_tile():
        while True:
            tile = queue["tiles"][queue["head"]]
            queue["head"] = (queue["head"] + 1) % len(queue["tiles"])
            if not obstacle[tile[0]][tile[1]]:
                return tile

    def connected(count):
        sx, sy = random_free_tile()
        log.append("Random tile: %d, %d" % (sx, sy))
        seen = {(sx, sy)}
        frontier = [(sx, sy)]
        while frontier:
            x, y = frontier.pop(0)
            for nx, ny in ((x - 1, y), (x, y - 1), (x, y + 1), (x + 1, y)):
                if 0 <= nx < width and 0 <= ny < height and (nx, ny) not in seen \
                        and not obstacle[nx][ny]:
                    seen.add((nx, ny))
                    frontier.append((nx, ny))
        return len(seen) == width * height - count

    placed = 0
    attempts = 0
    while placed < obstacle_count:
        first = random_free_tile()
        group = [first]
        candidates = placed + 1
        if vertical:
            mirror = (first[0], height - 1 - first[1])
            if mirror != first:
                group.append(mirror)
                candidates = placed + 2
        if horizontal:
            mirrors = []
            for tile in group:
                mirror = (width - 1 - tile[0], tile[1])
                if mirror != tile:
                    mirrors.append(mirror)
                    candidates += 1
            group += mirrors
        if candidates > obstacle_count:
            attempts += 1
            if attempts >= MAX_ATTEMPTS:
                break
            continue
        for x, y in group:
            obstacle[x][y] = True
        if connected(candidates):
            placed = candidates
        else:
            for x, y in group:
                obstacle[x][y] = False
        attempts += 1
        if attempts >= MAX_TESTED_ATTEMPTS:
            break
    return log, obstacle


CASES = [
    # width, height, seed, obstacles, vertical, horizontal
    (6, 6, 10, 8, False, False),
    (6, 4, 3, 8, False, False),
    (7, 7, 5, 12, True, True),
    # Groups too large for the count carry the attempt counter from 2 to 13; the tested group
    # after them ends the generation with 6 obstacles (read as "reached 12" only on equality,
    # the generation would go on to place 8).
    (7, 7, 131, 8, True, True),
]


# Settings of the property test: width, height, obstacles, vertical, horizontal.
SWEEPS = [
    (6, 6, 8, False, False),
    (6, 7, 10, True, False),
    (7, 6, 10, False, True),
    (7, 7, 12, True, True),
    (8, 6, 16, True, True),
]

FNV_OFFSET = 0xCBF29CE484222325
FNV_PRIME = 0x100000001B3


def board_text(width, height, log, obstacle):
    """The log lines, then the rows, each line ended by a newline."""
    lines = log + ["".join("#" if obstacle[x][y] else "." for x in range(width))
                   for y in range(height)]
    return "".join(line + "\n" for line in lines)


def sweep_digest(width, height, count, vertical, horizontal):
    """FNV-1a (64 bits) of the texts of seeds 1 to 500, one after another."""
    digest = FNV_OFFSET
    for seed in range(1, 501):
        log, obstacle = generate(width, height, seed, count, vertical, horizontal)
        for byte in board_text(width, height, log, obstacle).encode():
            digest = ((digest ^ byte) * FNV_PRIME) & 0xFFFFFFFFFFFFFFFF
    return digest


def main():
    for width, height, seed, count, vertical, horizontal in CASES:
        log, obstacle = generate(width, height, seed, count, vertical, horizontal)
        print("// %d x %d, seed %d, %d obstacles%s%s" % (
            width, height, seed, count, ", vertical" if vertical else "",
            ", horizontal" if horizontal else ""))
        for line in log:
            print(line)
        print("Board %d x %d, seed %d:" % (width, height, seed))
        for y in range(height):
            print("".join("#" if obstacle[x][y] else "." for x in range(width)))
    print("// seeds 1 to 500: width, height, obstacles, vertical, horizontal, digest")
    for width, height, count, vertical, horizontal in SWEEPS:
        print("{%d, %d, %d, %s, %s, 0x%016Xull}," % (
            width, height, count, "true" if vertical else "false",
            "true" if horizontal else "false",
            sweep_digest(width, height, count, vertical, horizontal)))


if __name__ == "__main__":
    main()
