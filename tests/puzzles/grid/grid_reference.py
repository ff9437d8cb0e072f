#!/usr/bin/env python3
"""Reference models of the maze, knight-move and fill-the-grid level generators, written from
their description alone (no project code): plain lists and dictionaries, a wall dictionary per
cell, an adjacency matrix and the plain depth-first path search, one step after another as the
generators' steps are told. They draw from the room's seeded generator modelled in
tests/room/srand_reference.py. Run by hand:

    python3 tests/puzzles/grid/grid_reference.py

and paste what it prints into the golden tables of grid_levels_test.cpp.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "room"))
from srand_reference import Srand  # noqa: E402


class Recorder:
    """The room's random range over a seeded generator, hashing every draw (FNV-1a over min, max
    and result as 32-bit little-endian ints)."""

    def __init__(self, seed):
        self.srand = Srand(seed)
        self.count = 0
        self.digest = 0xCBF29CE484222325

    def __call__(self, lo, hi):
        result = self.srand.next_range(lo, hi)
        self.count += 1
        for value in (lo, hi, result):
            for byte in (value & 0xFFFFFFFF).to_bytes(4, "little"):
                self.digest ^= byte
                self.digest = (self.digest * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
        return result


def cpp_list(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


# ----------------------------------------------------------------------------------------------
# Maze

NORTH, EAST, SOUTH, WEST = "N", "E", "S", "W"
STEP = {NORTH: (0, -1), EAST: (1, 0), SOUTH: (0, 1), WEST: (-1, 0)}
OPPOSITE = {NORTH: SOUTH, SOUTH: NORTH, EAST: WEST, WEST: EAST}


def maze(rr, width, height):
    walls = {(x, y): {NORTH: 1, EAST: 1, SOUTH: 1, WEST: 1}
             for x in range(width) for y in range(height)}
    visited = set()
    distance = {}

    def blocked(cell, direction):
        nx, ny = cell[0] + STEP[direction][0], cell[1] + STEP[direction][1]
        return not (0 <= nx < width and 0 <= ny < height) or (nx, ny) in visited

    def visit(cell, d):
        visited.add(cell)
        distance[cell] = d
        todo = [dr for dr in (NORTH, EAST, SOUTH, WEST) if not blocked(cell, dr)]
        while todo:
            index = rr(0, len(todo)) if len(todo) >= 2 else 0
            direction = todo.pop(index)
            nxt = (cell[0] + STEP[direction][0], cell[1] + STEP[direction][1])
            walls[cell][direction] = 0
            walls[nxt][OPPOSITE[direction]] = 0
            visit(nxt, d + 1)
            todo = [dr for dr in todo if not blocked(cell, dr)]

    visit((0, 0), 0)
    goal, best = (0, 0), 0
    for y in range(height):
        for x in range(width):
            if distance[(x, y)] > best:
                goal, best = (x, y), distance[(x, y)]
    record = []
    for x in range(width):
        for y in range(height):
            w = walls[(x, y)]
            record.append([w[NORTH], w[EAST], w[SOUTH], w[WEST]])
    record.append([0, goal[0] + goal[1] * width, width, height])
    return record


# ----------------------------------------------------------------------------------------------
# Knight-move

def knight_moves(n, c):
    x, y = c % n, c // n
    cells = []
    for cx, cy in ((x - 2, y - 1), (x - 2, y + 1), (x + 2, y - 1), (x + 2, y + 1),
                   (x - 1, y - 2), (x - 1, y + 2), (x + 1, y - 2), (x + 1, y + 2)):
        if 0 <= cx < n and 0 <= cy < n:
            cells.append(cx + cy * n)
    return cells


def knight_run(rr, n, difficulty, log):
    waypoints_count, steps, limit = {4: (4, 3, 5), 5: (4, None, 5), 6: (5, 5, 5),
                                     7: (5, None, 5)}.get(difficulty, (0, 0, 0))
    alt = {c: 0 for c in range(n * n)}
    path = set()
    waypoints = [rr(0, n * n)]
    for _ in range(waypoints_count - 1):
        leg_steps = steps
        if difficulty == 5:
            leg_steps = rr(3, 5)
        if difficulty == 7:
            leg_steps = rr(5, 7)
        attempt = 0
        while True:
            attempt += 1
            seen, leg = [], []
            position = waypoints[-1]
            for _ in range(leg_steps):
                candidates = [c for c in knight_moves(n, position) if c not in seen]
                seen.extend(reversed(candidates))
                if not candidates:
                    position = -1
                    break
                position = candidates[rr(0, len(candidates))]
                leg.append(position)
            ok = position != -1 and position not in waypoints and len(set(leg)) == len(leg)
            if ok and any(c in seen and c not in leg for c in knight_moves(n, position)):
                ok = False
            if attempt == 100:
                return None
            if ok:
                break
        path.update(leg)
        for c in seen:
            if c not in path and alt[c] >= 0:
                alt[c] += 1
            elif c in path:
                alt[c] = -1
        waypoints.append(position)
    total = sum(v for v in alt.values() if v != -1)
    log.append("unreachable tiles limit: %d, alternatives sum: %d, alternatives: %s"
               % (limit, total, "".join("%d " % alt[c] for c in range(n * n))))
    obstacles = []
    passes = 0
    while passes < n * n and total > limit:
        passes += 1
        choices = [c for c in range(n * n) if alt[c] != -1 and c not in waypoints]
        if not choices:
            continue
        best = max(choices, key=lambda c: (alt[c], -c))
        obstacles.append(best)
        total -= alt[best]
        alt[best] = -1
    log.append("alternativeSum: %d" % total)
    return [[waypoints[0]] + obstacles, waypoints[1:]]


def knight(rr, n):
    difficulty = {16: 4, 25: None, 36: 7}[n * n]
    if difficulty is None:
        difficulty = rr(5, 7)
    runs = 0
    while True:
        runs += 1
        log = []
        level = knight_run(rr, n, difficulty, log)
        if level is not None:
            return level, difficulty, runs, log


# ----------------------------------------------------------------------------------------------
# Fill-the-grid

def fill_grid(rr, n):
    v = n * n
    further_count = 3 if v > 16 else 2
    attempts = 0
    level = None
    while attempts < 1001:
        attempts += 1
        start = rr(0, v)
        end = rr(0, v)
        while end == start:
            end = rr(0, v)
        graph = [[0] * v for _ in range(v)]
        for c in range(v):
            x, y = c % n, c // n
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if 0 <= nx < n and 0 <= ny < n:
                    graph[c][nx + ny * n] = 1
        further = []
        for _ in range(further_count):
            rejected = 0
            while True:
                c = rr(0, v)
                if c != start and c != end and c not in further:
                    further.append(c)
                    break
                rejected += 1
                if rejected == 100:
                    rr(0, v)
                    return None, attempts
        further.sort()
        for c in further:
            for k in range(v):
                graph[c][k] = 0
                graph[k][c] = 0
        level = [further + [start, end], [-1]]
        if has_path(graph, v, start, end, v - further_count):
            return level, attempts
    return level, attempts


def has_path(graph, v, start, end, length):
    path = [start]

    def extend():
        if len(path) == length:
            return path[-1] == end
        for c in range(v):
            if graph[path[-1]][c] == 1 and c not in path:
                path.append(c)
                if extend():
                    return True
                path.pop()
        return False

    return extend()


# ----------------------------------------------------------------------------------------------

def main():
    print("// Maze: width, height, seed, record, draws, digest")
    for width, height, seed in ((4, 4, 1), (4, 4, 2024), (6, 6, 7), (6, 6, 99), (5, 3, 3),
                                (5, 3, 12345)):
        rr = Recorder(seed)
        record = maze(rr, width, height)
        print("    {%d, %d, %d, {%s}, %d, 0x%016xull}," % (
            width, height, seed, ", ".join(cpp_list(e) for e in record), rr.count, rr.digest))
    print("// Knight-move: n, seed, start and obstacles, goals, difficulty, runs, draws, digest, "
          "log")
    for n, seed in ((4, 1), (4, 77), (5, 2), (5, 3), (5, 31), (6, 3), (6, 7), (6, 500)):
        rr = Recorder(seed)
        level, difficulty, runs, log = knight(rr, n)
        print("    {%d, %d, %s, %s, %d, %d, %d, 0x%016xull,\n     \"%s\",\n     \"%s\"}," % (
            n, seed, cpp_list(level[0]), cpp_list(level[1]), difficulty, runs, rr.count,
            rr.digest, log[0], log[1]))
    print("// Fill-the-grid: n, seed, lit cells, attempts, draws, digest")
    for n, seed in ((4, 1), (4, 64), (4, 201), (5, 5), (5, 102), (5, 2024)):
        rr = Recorder(seed)
        level, attempts = fill_grid(rr, n)
        print("    {%d, %d, %s, %d, %d, 0x%016xull}," % (n, seed, cpp_list(level[0]), attempts,
                                                      rr.count, rr.digest))


if __name__ == "__main__":
    main()
