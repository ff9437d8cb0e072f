#!/usr/bin/env python3
"""Reference model of the arithmetic swap grid's level generator and of the draws its init makes
for missing items, written from their description alone (no project code): the score, the value
attempts, the equations, the fixed cells and the scramble one step after another as told. It
draws from the room's seeded generator modelled in tests/room/srand_reference.py. Run by hand:

    python3 tests/puzzles/picture/math_swap_reference.py

and paste what it prints into the golden tables of math_swap_board_test.cpp.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "room"))
from srand_reference import Srand, fnv_fold, FNV_OFFSET  # noqa: E402

# (operator after the first number, after the second, score); 1 minus, 2 plus.
PAIRS = [(2, 2, -2), (1, 1, 1), (1, 2, 3), (2, 1, 3)]


class Counter:
    """The room's random range over a seeded generator, counting draws."""

    def __init__(self, seed):
        self.srand = Srand(seed)
        self.count = 0

    def __call__(self, lo, hi):
        self.count += 1
        return self.srand.next_range(lo, hi)


def apply(a, op, b):
    return a + b if op == 2 else a - b


def generate(rr, difficulty, goal, log):
    """One call; the eight arrays, or None on a give-up."""
    low = goal - 1
    attempts = 0
    while True:
        attempts += 1
        v = rr(3, 6)
        score = {5: 13, 4: 6}.get(v, 0)
        m = rr(3, 6)
        if m == 5:
            score -= 15
        elif m == 4:
            score -= 7
        counts = [0] * 5
        values = []
        for _ in range(9):
            tries = 0
            while True:
                x = rr(0, 5)
                tries += 1
                if tries == 100:
                    return None
                if counts[x] < m:
                    break
            values.append(x)
            counts[x] += 1
        if attempts == 100:
            log.append("%d, generatorScoreValue: %d" % (attempts, score))
            return None
        if sum(1 for n in counts if n) == v and max(counts) == m:
            break
    log.append("%d, generatorScoreValue: %d" % (attempts, score))

    row_skip = [0, 0, 0]
    col_skip = [0, 0, 0]
    columns = False
    if difficulty >= 7:
        if score < low:
            score += 7
            columns = True
        if difficulty in (7, 8):
            while sum(col_skip) < 2:
                col_skip[rr(0, 3)] = 1
        elif difficulty == 9:
            row_skip[rr(0, 3)] = 1
            col_skip[rr(0, 3)] = 1

    ops = [0] * 12
    row_res = [-1, -1, -1]
    col_res = [-1, -1, -1]
    lines = [("row", r, (3 * r, 3 * r + 1, 3 * r + 2), (5 * r, 5 * r + 1)) for r in range(3) if not row_skip[r]]
    if columns:
        lines += [("col", k, (k, k + 3, k + 6), (k + 2, k + 7)) for k in range(3) if not col_skip[k]]
    tries = 0
    for kind, index, cells, places in lines:
        while True:
            tries += 1
            if tries > 100:
                return None
            t = rr(1, 4) if score < low else rr(0, 2)
            first, second, points = PAIRS[t]
            ops[places[0]] = first
            ops[places[1]] = second
            result = apply(apply(values[cells[0]], first, values[cells[1]]), second, values[cells[2]])
            score += points
            if result >= 0:
                (row_res if kind == "row" else col_res)[index] = result
                break
            score -= points
    log.append("generatorScoreValue: %d" % score)

    fixed = []
    t = 0
    while True:
        t += 2
        c = rr(0, 9)
        while t - 1 <= 99 and c in fixed:
            t += 1
            c = rr(0, 9)
        fixed.append(c)
        score -= 8
        if score < low or t >= 100:
            break

    pool = [-1 if c in fixed else c for c in range(9)]
    pairs = []
    n = 3
    done = 0
    while done < n:
        tries = 1
        while True:
            a = rr(0, 9)
            b = rr(0, 9)
            if tries > 99:
                return None
            ok = (pool[a] != -1 and pool[b] != -1 and a != b and a // 3 != b // 3 and a % 3 != b % 3
                  and values[pool[a]] != values[pool[b]]
                  and not any((p == a and q == b) or (p == b and q == a) for p, q in pairs))
            if ok:
                break
            tries += 1
        pool[a], pool[b] = pool[b], pool[a]
        pairs.append((pool[a], pool[b]))
        score += 2
        done += 1
        if done == n and score < low:
            n += 1
    layout = list(pool)
    for c in fixed:
        layout[c] = c
    log.append("difficulty: %d, generatorScoreGoal: %d, generatorScoreValue: %d , shuffleCount: %d"
               % (difficulty, goal, score, n))
    level = [row_res, col_res, row_skip, col_skip, values, layout, fixed, ops]
    if solved(level, [values[i] for i in layout]):
        return None
    return level


def solved(level, cells):
    row_res, col_res, row_skip, col_skip, _, _, _, ops = level
    ok = True
    for r in range(3):
        if not row_skip[r]:
            s = apply(apply(cells[3 * r], ops[5 * r], cells[3 * r + 1]), ops[5 * r + 1], cells[3 * r + 2])
            ok = ok and s == row_res[r]
    if any(x != -1 for x in col_res):
        for k in range(3):
            if not col_skip[k]:
                s = apply(apply(cells[k], ops[k + 2], cells[k + 3]), ops[k + 7], cells[k + 6])
                ok = ok and s == col_res[k]
    return ok


def init(seed, difficulty, min_difficulty, missing):
    """What the puzzle's init draws: the level (generator called until it gives one), then a cell
    to hide per missing item. (level, calls, draws, log, hidden)."""
    rr = Counter(seed)
    goal = (difficulty - min_difficulty) * 10 - 10
    log = []
    calls = 0
    level = None
    while level is None:
        calls += 1
        level = generate(rr, difficulty, goal, log)
    hidden = []
    for _ in range(missing):
        b = rr(0, 9)
        draws = 1
        while b in hidden and draws < 101:
            b = rr(0, 9)
            draws += 1
        hidden.append(b)
    return level, calls, rr.count, log, hidden


def digest(difficulty, min_difficulty, seeds):
    """FNV-1a over every level's arrays and the draws its init spent, seeds 0..seeds-1."""
    h = FNV_OFFSET
    for seed in range(seeds):
        level, calls, draws, _, _ = init(seed, difficulty, min_difficulty, 0)
        for array in level:
            h = fnv_fold(h, len(array))
            for x in array:
                h = fnv_fold(h, x)
        h = fnv_fold(h, calls)
        h = fnv_fold(h, draws)
    return h


def cpp_array(values):
    return "{" + ", ".join(str(x) for x in values) + "}"


def main():
    print("// seed, difficulty, min difficulty: calls, draws, level, hidden (two items), log")
    for difficulty, minimum, seeds in [(5, 5, (1, 7, 2024)), (6, 5, (1, 7, 2024)), (7, 5, (1, 7, 2024)),
                                       (8, 5, (1, 7, 2024)), (9, 5, (1, 7, 2024)), (7, 7, (3,)), (8, 7, (3,)),
                                       (9, 7, (3,))]:
        for seed in seeds:
            level, calls, draws, log, hidden = init(seed, difficulty, minimum, 2)
            print("{%d, %d, %d, %d, %d, {%s}, %s," % (seed, difficulty, minimum, calls, draws,
                                                      ", ".join(cpp_array(a) for a in level), cpp_array(hidden)))
            print(" {" + ", ".join('"%s"' % line for line in log) + "}},")
    print("// difficulty, min difficulty: digest over seeds 0..199")
    for difficulty, minimum in [(5, 5), (6, 5), (7, 5), (8, 5), (9, 5), (7, 7), (8, 7), (9, 7)]:
        print("{%d, %d, 0x%016xull}," % (difficulty, minimum, digest(difficulty, minimum, 200)))


if __name__ == "__main__":
    main()
