#!/usr/bin/env python3
"""Reference model of the connect-the-colours level generator, written from its description
alone (no project code): plain Python lists and dictionaries, full breadth-first searches, lists
for the explored pieces, one step after another as the generator's steps are told. It draws from
the room's seeded generator modelled in tests/room/srand_reference.py. Run by hand:

    python3 tests/puzzles/color_conn_reference.py

and paste what it prints into the golden table of color_conn_generator_test.cpp.
"""

import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "room"))
from srand_reference import Srand  # noqa: E402

INT_MAX = 2147483647
UP, DOWN, RIGHT, LEFT = (0, 1), (0, -1), (1, 0), (-1, 0)


def as_float(value):
    """The nearest single-precision float."""
    return struct.unpack("f", struct.pack("f", value))[0]


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def dist(a, b):
    return abs(a[0] - b[0]) + abs(a[1] - b[1])


class Recorder:
    """The room's random range over a seeded generator, logging every draw."""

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


def shuffle(rr, items):
    for i in range(len(items)):
        j = rr(0, i + 1)
        if j != i:
            items[i], items[j] = items[j], items[i]


class Piece:
    def __init__(self):
        self.positions = []
        self.connections = []
        self.next_connection = None


class Connection:
    def __init__(self, p1, p2, poly1, poly2):
        self.position1, self.position2 = p1, p2
        self.polyomino1, self.polyomino2 = poly1, poly2


class Node:
    def __init__(self, pos):
        self.pos = pos
        self.out_arrows = []
        self.in_arrows = []


class Arrow:
    def __init__(self, frm, to, rev=None):
        self.capacity = 1
        self.flow = 0
        self.frm, self.to = frm, to
        if rev is not None:
            self.rev, self.is_rev, self.capacity = rev, True, rev.flow
        else:
            self.is_rev = False
            self.rev = Arrow(to, frm, self)


def is_tromino_middle(piece, pos):
    return len(piece.positions) == 3 and sum(dist(pos, c) for c in piece.positions) == 2


def opposite_point(piece, pos):
    if len(piece.positions) == 2:
        return [c for c in piece.positions if c != pos][0]
    if len(piece.positions) == 3:
        return [c for c in piece.positions if c != pos and dist(c, pos) == 2][0]
    raise ValueError("bad piece")


def edmonds_karp(source, sink, desired, paths):
    total = 0
    searches = 0
    while True:
        searches += 1
        if searches == 256:
            return False
        queue = [source]
        prev = {}
        while queue:
            n = queue.pop(0)
            for a in n.out_arrows:
                if a.to in prev or a.to is source or a.flow >= a.capacity:
                    continue
                prev[a.to] = a
                queue.append(a.to)
            for a in n.in_arrows:
                if a.frm in prev or a.frm is source:
                    continue
                r = a.rev
                if r.flow < r.capacity:
                    prev[a.frm] = r
                    queue.append(a.frm)
        if sink not in prev:
            break
        d = INT_MAX
        a = prev[sink]
        while True:
            d = min(d, a.capacity - a.flow)
            if a.frm not in prev:
                break
            a = prev[a.frm]
        a = prev[sink]
        while True:
            a.flow += d
            a.rev.flow -= d
            if a.frm not in prev:
                break
            a = prev[a.frm]
        total += d
    if total != desired:
        return False
    del paths[:]
    queue = [source]
    prev = {}
    while queue:
        n = queue.pop(0)
        for a in n.out_arrows:
            if a.flow >= 1:
                a.flow -= 1
                if a.to is sink:
                    paths.append([prev.get(n)])
                else:
                    prev[a.to] = a
                    queue.append(a.to)
    return True


class Generator:
    def __init__(self, rr, width, height, difficulty):
        self.rr, self.w, self.h, self.difficulty = rr, width, height, difficulty

    def dfs(self, start, min_len, max_len, pmap, stack, explored, snake):
        stack.append((start, None))
        snake["start"] = start
        limit = max_len - 1
        while stack:
            p, c = stack.pop()
            piece = pmap[p]
            if piece in explored:
                continue
            o = opposite_point(piece, p)
            if snake["pieces"]:
                q = c.polyomino2 if c.position1 == p else c.polyomino1
                if snake["pieces"][-1] is not q:
                    idx = snake["pieces"].index(q)
                    del snake["pieces"][idx + 1:]
                snake["pieces"][-1].next_connection = c
            explored.append(piece)
            snake["pieces"].append(piece)
            if len(snake["pieces"]) != limit:
                pushed = False
                for con in piece.connections:
                    if con.polyomino1 is piece:
                        if con.position1 == o and con.polyomino2 not in explored:
                            stack.append((con.position2, con))
                            pushed = True
                    elif con.polyomino2 is piece:
                        if con.position2 == o and con.polyomino1 not in explored:
                            stack.append((con.position1, con))
                            pushed = True
                if pushed:
                    continue
                if len(snake["pieces"]) < min_len:
                    snake["pieces"].pop()
                    continue
            if dist(snake["start"], o) > 1:
                snake["end"] = o
                return True
            snake["pieces"].pop()
        return False

    def middle(self, pmap, cell):
        return is_tromino_middle(pmap[cell], cell)

    def find_snakes(self, pmap, pieces, colors, required):
        rr = self.rr
        result = []
        free = [(x, y) for x in range(self.w) for y in range(self.h)]
        stack, explored = [], []
        snake = {"pieces": [], "start": (0, 0), "end": (0, 0)}

        def take(s):
            result.append({"pieces": list(s["pieces"]), "start": s["start"], "end": s["end"]})
            for piece in s["pieces"]:
                for cell in piece.positions:
                    free.remove(cell)

        ok = False
        for _ in range(32):
            explored = []
            while True:
                x = rr(0, self.w)
                y = rr(0, self.h)
                if not self.middle(pmap, (x, y)):
                    break
            ok = self.dfs((x, y), 4, self.w + 2, pmap, stack, explored, snake)
            if ok:
                take(snake)
            snake["pieces"] = []
            stack = []
            if ok:
                break
        if not ok:
            return None
        rep = 0
        while rep < 128 and free:
            shuffle(rr, free)
            explored = [p for s in result for p in s["pieces"]]
            candidates = []
            for cell in free:
                if self.middle(pmap, cell):
                    continue
                piece = pmap[cell]
                opens = [c for c in piece.connections
                         if c.polyomino1 not in explored and c.polyomino2 not in explored]
                if len(opens) == 1:
                    c = opens[0]
                    candidates.append(opposite_point(
                        piece, c.position1 if c.polyomino1 is piece else c.position2))
            if not candidates:
                rest = [c for c in free if not self.middle(pmap, c)]
                if not rest:
                    return None
                candidates = [rest[-1]]
            if rep >= 1:
                snake["pieces"] = []
                stack = []
                for piece in pieces:
                    shuffle(rr, piece.connections)
            remaining = len(pieces) - len(explored)
            if len(result) == colors - 1:
                min_len, max_len = remaining, INT_MAX
            else:
                min_len = 2
                max_len = self.w - 1 if remaining > self.w + 1 else INT_MAX
            for cand in candidates:
                explored = [p for s in result for p in s["pieces"]]
                snake["pieces"] = []
                stack = []
                if self.dfs(cand, min_len, max_len, pmap, stack, explored, snake):
                    if len(snake["pieces"]) == 1 and len(snake["pieces"][0].positions) == 3:
                        t = snake["pieces"][0]
                        first = [c for c in t.positions if not is_tromino_middle(t, c)][0]
                        snake["start"] = first
                        snake["end"] = opposite_point(t, first)
                    take(snake)
                    break
            rep += 1
        if len(result) > colors:
            return None
        if sum(len(s["pieces"]) for s in result) == required:
            return result
        return None

    def segmentation(self, snakes, pmap):
        total = 0
        for x in range(self.w):
            for y in range(self.h):
                cell = (x, y)
                piece = pmap[cell]
                own = next(i for i, s in enumerate(snakes) if piece in s["pieces"])
                if cell in (snakes[own]["start"], snakes[own]["end"]):
                    continue
                for d in (UP, DOWN, RIGHT, LEFT):
                    n = add(cell, d)
                    if n not in pmap or pmap[n] is piece:
                        continue
                    other = next(i for i, s in enumerate(snakes) if pmap[n] in s["pieces"])
                    if other != own:
                        total += 1
        # A float quotient of two exactly representable integers: the double quotient rounded
        # once more (53 bits are enough for that to round as single precision would).
        return as_float(total / (self.w * self.h - 2 * len(snakes)))

    def attempt(self, colors):
        rr, w, h = self.rr, self.w, self.h
        cells = [(x, y) for x in range(w) for y in range(h)]
        shuffle(rr, cells)
        self.random_dir = [UP, RIGHT, DOWN, LEFT]
        shuffle(rr, self.random_dir)
        self.random_dir_n = 0
        holes_wanted = 1
        if w % 2 == 0:
            holes_wanted = 0 if rr(0, 3) == 0 else 2
        holes = []
        while len(holes) < holes_wanted:
            cell = cells.pop()
            if len(holes) == 1 and dist(holes[0], cell) <= 3:
                continue
            holes.append(cell)
        grid = {(x, y): Node((x, y)) for x in range(w) for y in range(h)}
        source, sink = Node((-10000, -10000)), Node((10000, 10000))

        def arrow(frm, to):
            a = Arrow(frm, to)
            frm.out_arrows.append(a)
            to.in_arrows.append(a)

        for x in range(w):
            for y in range(h):
                if (x, y) in holes:
                    continue
                node = grid[(x, y)]
                if (x + y) % 2 == 1:
                    arrow(source, node)
                    for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                        if n in grid and n not in holes:
                            arrow(node, grid[n])
                else:
                    arrow(node, sink)
        shuffle(rr, source.out_arrows)
        desired = w * h // 2 - holes_wanted // 2
        paths = []
        if not edmonds_karp(source, sink, desired, paths):
            return None
        pieces, pmap = [], {}
        for path in paths:
            piece = Piece()
            for a in path:
                if a.frm is source or a.to is sink:
                    continue
                for c in (a.frm.pos, a.to.pos):
                    if c not in piece.positions:
                        piece.positions.append(c)
            for c in piece.positions:
                pmap[c] = piece
            pieces.append(piece)
        for hole in holes:
            shuffle(rr, self.random_dir)
            self.random_dir_n = 0
            joined = False
            for _ in range(4):
                if self.random_dir_n == 4:
                    self.random_dir_n = 0
                d = self.random_dir[self.random_dir_n]
                self.random_dir_n += 1
                n = add(hole, d)
                if n in pmap:
                    pmap[n].positions.append(hole)
                    pmap[hole] = pmap[n]
                    joined = True
                    break
            if not joined:
                return None

        def try_connect(a, piece, b):
            if b in piece.positions or b not in pmap or is_tromino_middle(pmap[b], b):
                return
            c = Connection(a, b, piece, pmap[b])
            piece.connections.append(c)
            pmap[b].connections.append(c)

        for piece in pieces:
            for cell in list(piece.positions):
                if is_tromino_middle(piece, cell):
                    continue
                if rr(0, 2) != 0:
                    try_connect(cell, piece, add(cell, DOWN))
                    try_connect(cell, piece, add(cell, RIGHT))
                else:
                    try_connect(cell, piece, add(cell, RIGHT))
                    try_connect(cell, piece, add(cell, DOWN))
        snakes = None
        for _ in range(100):
            snakes = self.find_snakes(pmap, pieces, colors, desired)
            if snakes is not None:
                break
        if snakes is None:
            return None
        for _ in range(16):
            if len(snakes) >= colors:
                break
            snakes = sorted(snakes, key=lambda s: -len(s["pieces"]))  # stable
            done = False
            for s in list(snakes):
                n = len(s["pieces"])
                if n < 2:
                    continue
                for _ in range(32):
                    k = n // 2
                    if n >= 10:
                        sign = -1 if rr(0, 2) == 0 else 1
                        k += sign * rr(0, 4)
                    elif n >= 4:
                        sign = -1 if rr(0, 2) == 0 else 1
                        k += sign * rr(0, 2)
                    first = {"pieces": s["pieces"][:k], "start": s["start"], "end": None}
                    second = {"pieces": s["pieces"][k:], "start": None, "end": s["end"]}
                    last = first["pieces"][-1]
                    c = last.next_connection
                    if c.polyomino1 is last:
                        first["end"], second["start"] = c.position1, c.position2
                    else:
                        first["end"], second["start"] = c.position2, c.position1
                    if dist(first["start"], first["end"]) >= 2 and \
                            dist(second["start"], second["end"]) >= 2:
                        snakes.remove(s)
                        snakes.append(first)
                        snakes.append(second)
                        done = True
                        break
                if done:
                    break
        if colors == 7:
            if len(snakes) < 6:
                return None
        elif len(snakes) != colors:
            return None
        seg = self.segmentation(snakes, pmap)
        if self.difficulty == 3 and seg > as_float(0.85):
            return None
        if self.difficulty > 3 and seg < as_float(0.85):
            return None
        level = [-1] * 14
        for i, s in enumerate(snakes):
            level[2 * i] = s["start"][0] + s["start"][1] * h
            level[2 * i + 1] = s["end"][0] + s["end"][1] * h
        return level


def generate(seed, size, difficulty):
    rr = Recorder(seed)
    gen = Generator(rr, size, size, difficulty)
    colors = {5: 3, 6: 4, 7: 7}[size]
    attempts = 0
    while True:
        attempts += 1
        level = gen.attempt(colors)
        if level is not None:
            return level, attempts, rr.count, rr.digest


CASES = [(5, 3, 1), (5, 3, 2024), (5, 4, 7), (5, 4, 99), (6, 5, 11), (6, 5, 31337),
         (7, 6, 5), (7, 6, 424242)]


def main():
    print("// size, difficulty, seed, level, attempts, draws, digest")
    for size, difficulty, seed in CASES:
        level, attempts, draws, digest = generate(seed, size, difficulty)
        print("    {%d, %d, %d, {%s}, %d, %d, 0x%016xull}," % (
            size, difficulty, seed, ", ".join(str(v) for v in level), attempts, draws, digest))


if __name__ == "__main__":
    main()
