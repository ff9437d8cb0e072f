#!/usr/bin/env python3
"""Reference model of the tilt boards' level generator and test bench, written from their
description alone (no project code): boards as dictionaries keyed by (column, row), tilts as one
token at a time, the walk and the attempts one step after another as told. It draws from the
room's seeded generator modelled in tests/room/srand_reference.py. Run by hand:

    python3 tests/puzzles/grid/multi_move_reference.py

and paste what it prints into the golden tables of multi_move_tools_test.cpp.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "room"))
from srand_reference import Srand  # noqa: E402

SIDE = 6
EMPTY, WALL, TARGET, TOKEN, BOTH = 0, 1, 2, 3, 4
UP, DOWN, LEFT, RIGHT = 0, 1, 2, 3
STEP = {UP: (0, -1), DOWN: (0, 1), LEFT: (-1, 0), RIGHT: (1, 0)}
OPPOSITE = {UP: DOWN, DOWN: UP, LEFT: RIGHT, RIGHT: LEFT}


class Counter:
    """The room's random range over a seeded generator, counting draws."""

    def __init__(self, seed):
        self.srand = Srand(seed)
        self.count = 0

    def __call__(self, lo, hi):
        self.count += 1
        return self.srand.next_range(lo, hi)


def number(cell):
    return cell[1] * SIDE + cell[0]


def on_board(c, r):
    return 0 <= c < SIDE and 0 <= r < SIDE


def board_hash(board):
    h = 23
    for c in range(SIDE):
        for r in range(SIDE):
            h = (h * 17 + board[(c, r)]) & 0xFFFFFFFF
    return h - (1 << 32) if h >= (1 << 31) else h


def shuffle(rr, items):
    for i in range(len(items)):
        j = rr(0, i + 1)
        items[i], items[j] = items[j], items[i]


def tilt(board, direction):
    """One tilt; (moved, collisions, group moves, blocked, blocked by tokens)."""
    dx, dy = STEP[direction]
    moves = []
    collisions = group = blocked = by_tokens = 0
    for c in range(SIDE):
        for r in range(SIDE):
            if board[(c, r)] not in (TOKEN, BOTH):
                continue
            path = []
            x, y = c + dx, r + dy
            while on_board(x, y) and board[(x, y)] != WALL:
                path.append((x, y))
                x, y = x + dx, y + dy
            tokens_on_path = [i for i, p in enumerate(path) if board[p] in (TOKEN, BOTH)]
            if not path:
                blocked += 1
                continue
            travel = len(path) - len(tokens_on_path)
            if travel == 0:
                by_tokens += 1
                continue
            moves.append(((c, r), (c + dx * travel, r + dy * travel)))
            if tokens_on_path and tokens_on_path[0] == 0:
                group += 1
            elif tokens_on_path:
                collisions += 1
    for old, _ in moves:
        board[old] = TARGET if board[old] == BOTH else EMPTY
    for _, new in moves:
        board[new] = BOTH if board[new] == TARGET else TOKEN
    return bool(moves), collisions, group, blocked, by_tokens


def level_generator(rr, unique_moves, tokens_num):
    board = {(c, r): EMPTY for c in range(SIDE) for r in range(SIDE)}
    cells = [(c, r) for c in range(SIDE) for r in range(SIDE)]
    shuffle(rr, cells)
    walls = []
    for _ in range(rr(5, 15)):
        cell = cells.pop()
        board[cell] = WALL
        walls.append(number(cell))
    starts = []
    for _ in range(tokens_num):
        c, r = cells.pop()
        free = [(c + dx, r + dy) for dx, dy in STEP.values()
                if on_board(c + dx, r + dy) and board[(c + dx, r + dy)] == EMPTY]
        if free:
            board[(c, r)] = TOKEN
            starts.append(number((c, r)))
    if len(starts) < tokens_num:
        return None
    seen = [board_hash(board)]
    order = [DOWN, LEFT, UP, RIGHT]
    moves = []
    before = dict(board)
    back = False
    step = 0
    while step < unique_moves:
        shuffle(rr, order)
        taken = False
        for d in order:
            if moves and d == OPPOSITE[moves[-1]]:
                continue
            saved = dict(board)
            if not tilt(board, d)[0]:
                continue
            if board_hash(board) in seen:
                board = saved
                continue
            seen.append(board_hash(board))
            moves.append(d)
            before = saved
            taken = True
            break
        if taken:
            back = False
            step += 1
            continue
        if step < 2 or back:
            return None
        moves.pop()
        board = before
        back = True
    targets = []
    for c in range(SIDE):
        for r in range(SIDE):
            if board[(c, r)] in (TOKEN, BOTH):
                board[(c, r)] = BOTH
                targets.append(number((c, r)))
    return walls, starts, targets, moves


def generate(rr):
    unique = rr(7, 12)
    while True:
        made = level_generator(rr, unique, 2)
        if made:
            return made


def bench_slide(grid, pos, d):
    dx, dy = STEP[d]
    c, r = pos
    grid[r][c] = 0
    while on_board(c + dx, r + dy) and grid[r + dy][c + dx] == 0:
        c, r = c + dx, r + dy
    grid[r][c] = 2
    return (c, r)


def bench_tilt(grid, tokens, d):
    a, b = tokens
    first = 0
    if d in (UP, DOWN) and a[0] == b[0]:
        first = 1 if (b[1] < a[1]) == (d == UP) else 0
    if d in (LEFT, RIGHT) and a[1] == b[1]:
        first = 1 if (b[0] < a[0]) == (d == LEFT) else 0
    out = list(tokens)
    out[first] = bench_slide(grid, out[first], d)
    out[1 - first] = bench_slide(grid, out[1 - first], d)
    return tuple(out)


def random_free(rr, grid):
    while True:
        r = rr(0, SIDE)
        c = rr(0, SIDE)
        if grid[r][c] == 0:
            return (c, r)


def paths_hold(walls, start, end):
    depth = {start: 0}
    frontier = [start]
    while frontier:
        nxt = []
        for pair in frontier:
            for d in (UP, DOWN, LEFT, RIGHT):
                grid = [row[:] for row in walls]
                for c, r in pair:
                    grid[r][c] = 2
                to = bench_tilt(grid, pair, d)
                if to != pair and to not in depth:
                    depth[to] = depth[pair] + 1
                    nxt.append(to)
        frontier = nxt
    if any(n > 10 for n in depth.values()):
        return False
    for pair in (end, (end[1], end[0])):
        if pair in depth and depth[pair] < 6:
            return False
    return True


def bench_attempt(rr):
    grid = [[0] * SIDE for _ in range(SIDE)]
    w = rr(8, 10)
    for _ in range(w):
        c, r = random_free(rr, grid)
        grid[r][c] = 1
    walls = [row[:] for row in grid]
    k = rr(5, 10)
    tokens = []
    for _ in range(2):
        c, r = random_free(rr, grid)
        grid[r][c] = 2
        tokens.append((c, r))
    tokens = tuple(tokens)
    start = tokens
    history = []  # (tokens before, direction, tokens after)
    stop = False
    for t in range(k):
        if stop:
            break
        tried = set()
        while True:
            d = rr(0, 4)
            tried.add(d)
            if not (t > 0 and d == history[-1][1]):
                saved = [row[:] for row in grid]
                after = bench_tilt(grid, tokens, d)
                if t > 0 and after == history[-1][0]:
                    grid = saved
                else:
                    history.append((tokens, d, after))
                    tokens = after
                    break
            if len(tried) == 4:
                stop = True
                break
    end = tokens
    entered = [set(), set()]
    stays = [0, 0]
    both_stay = False
    for before, d, after in history:
        dx, dy = STEP[d]
        moved = [0, 0]
        for i in range(2):
            c, r = before[i]
            while (c, r) != after[i]:
                c, r = c + dx, r + dy
                entered[i].add((c, r))
                moved[i] += 1
            if moved[i] == 0:
                stays[i] += 1
        if moved == [0, 0]:
            both_stay = True
    free = SIDE * SIDE - w
    n = len(history)
    ok = (n > 0 and len(entered[0] | entered[1]) > 0.4 * free and len(entered[0]) > 0.25 * free
          and len(entered[1]) > 0.25 * free and not both_stay and stays[0] / n + stays[1] / n < 0.3
          and paths_hold(walls, start, end))
    if not ok:
        return None
    wall_cells = [r * SIDE + c for r in range(SIDE) for c in range(SIDE) if walls[r][c] == 1]
    return [wall_cells, [number(start[0]), number(start[1]), number(end[0]), number(end[1])]]


def bench(rr):
    for _ in range(9999):
        made = bench_attempt(rr)
        if made:
            return made
    return None


def cpp_list(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


def main():
    print("// generate: seed, walls, starts, targets, moves, draws")
    for seed in range(1, 11):
        rr = Counter(seed)
        walls, starts, targets, moves = generate(rr)
        print("      {%d, %s, %s, %s, %s, %d}," % (seed, cpp_list(walls), cpp_list(starts), cpp_list(targets),
                                                 cpp_list(moves), rr.count))
    print("// test: seed, board, draws")
    for seed in range(1, 11):
        rr = Counter(seed)
        made = bench(rr)
        print("      {%d, {%s, %s}, %d}," % (seed, cpp_list(made[0]), cpp_list(made[1]), rr.count) if made
              else "      {%d, none, %d}," % (seed, rr.count))


if __name__ == "__main__":
    main()
