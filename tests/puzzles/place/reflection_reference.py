#!/usr/bin/env python3
"""Reference model of the laser puzzle's level generator and its constraint solver, written from
their description alone (no project code), with the decisions taken where it left a choice open:
each pair's chain starts on a diagonal cell of its own ((0, 0), (1, 1), (2, 2), (3, 3) by pair
order: the pair resolution places a chain from where its first mirror stands, not from one common
origin), relaxable constraints on the blocked line's own axis are skipped, a nested state's counterpart of
the blocked line is the reserved line at the same index, the final check tests each pair's end line
and its start line toward the start gem, the hashes that drop a state are those found in the same
stage (so a state no line blocks goes on to the next stage), and an attempt counts only when every
mirror has a cell of its own and a beam trace of the placed board lights all four pairs. It draws from the room's seeded
generator modelled in tests/room/srand_reference.py. Run by hand:

    python3 tests/puzzles/place/reflection_reference.py

and paste what it prints into the golden table of reflection_generator_test.cpp.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "room"))
from srand_reference import Srand  # noqa: E402

RIGHT, UP, LEFT, DOWN, NONE = 0, 1, 2, 3, 4
POSITIVE, NEGATIVE = 0, 1
GRID = 4
FNV_OFFSET = 0xCBF29CE484222325
FNV_PRIME = 0x100000001B3


def fnv_bytes(digest, data):
    for byte in data:
        digest ^= byte
        digest = (digest * FNV_PRIME) & 0xFFFFFFFFFFFFFFFF
    return digest


def draws_digest(draws):
    digest = FNV_OFFSET
    for triple in draws:
        for value in triple:
            digest = fnv_bytes(digest, (value & 0xFFFFFFFF).to_bytes(4, "little"))
    return digest


def log_digest(lines):
    digest = FNV_OFFSET
    for line in lines:
        digest = fnv_bytes(digest, line.encode("utf-8") + b"\n")
    return digest


def opposite(d):
    return {RIGHT: LEFT, UP: DOWN, LEFT: RIGHT, DOWN: UP}.get(d, NONE)


def turn(d, rotation):
    if rotation == POSITIVE:
        return {RIGHT: UP, UP: RIGHT, LEFT: DOWN, DOWN: LEFT}.get(d, NONE)
    return {RIGHT: DOWN, UP: LEFT, LEFT: UP, DOWN: RIGHT}.get(d, NONE)


def is_row(d):
    return d in (RIGHT, LEFT)


def is_positive(d):
    return d in (RIGHT, DOWN)


def gem_index(d, pos):
    x, y = pos
    return {RIGHT: 15 - y, UP: 11 - x, LEFT: 4 + y, DOWN: x}.get(d, -1)


def vec(v):
    return "(%d, %d)" % (v[0], v[1])


class Mirror:
    def __init__(self):
        self.rotation = POSITIVE
        self.used_positive = False
        self.used_negative = False
        self.placed = False
        self.pos = (0, 0)
        self.links = []


class Link:
    """A constraint: kind 'inline', 'reserved' or 'empty'."""

    def __init__(self, kind):
        self.kind = kind
        self.m1 = None
        self.m2 = None
        self.horizontal = False
        self.distance = 1
        self.mirror = None
        self.direction = NONE

    def offset(self):
        return (self.distance, 0) if self.horizontal else (0, self.distance)

    def other(self, m):
        return self.m2 if m is self.m1 else self.m1


class Candidate:
    def __init__(self):
        self.mirrors = []
        self.pairs = []  # [start direction, start mirror, end direction, end mirror]
        self.inline = []
        self.others = []
        self.mapping = {}  # id(old link) -> new link

    def hash(self):
        h = 23
        for m in self.mirrors:
            h = (((h + m.pos[0]) * 19 + m.pos[1]) * 17) & 0xFFFFFFFF
        return h - (1 << 32) if h >= (1 << 31) else h

    def copy(self):
        c = Candidate()
        by_id = {}
        for m in self.mirrors:
            n = Mirror()
            n.rotation, n.used_positive, n.used_negative, n.placed, n.pos = (
                m.rotation, m.used_positive, m.used_negative, m.placed, m.pos)
            by_id[id(m)] = n
            c.mirrors.append(n)
        for sd, sm, ed, em in self.pairs:
            c.pairs.append([sd, by_id[id(sm)], ed, by_id[id(em)]])
        for group, target in ((self.inline, c.inline), (self.others, c.others)):
            for old in group:
                new = Link(old.kind)
                new.horizontal, new.distance, new.direction = old.horizontal, old.distance, old.direction
                if old.kind == "inline":
                    new.m1, new.m2 = by_id[id(old.m1)], by_id[id(old.m2)]
                    new.m1.links.append(new)
                    new.m2.links.append(new)
                elif old.kind == "reserved":
                    new.mirror = by_id[id(old.mirror)]
                    new.mirror.links.append(new)
                target.append(new)
                c.mapping[id(old)] = new
        return c


class Solver:
    def __init__(self, log):
        self.log = log
        self.depth = 0

    @staticmethod
    def walk(start, end, allowed):
        """Depth-first from start over allowed links; the predecessor link of each reached mirror."""
        allowed_ids = {id(a) for a in allowed}
        pred = {}
        stack = [(start, None)]
        while stack:
            mirror, via = stack.pop()
            if mirror is end:
                break
            for link in mirror.links:
                if link is via or id(link) not in allowed_ids:
                    continue
                o = link.other(mirror)
                if id(o) in pred:
                    continue
                pred[id(o)] = link
                stack.append((o, link))
        return pred if id(end) in pred else None

    @staticmethod
    def back(end, pred):
        cur = end
        while id(cur) in pred:
            link = pred[id(cur)]
            yield cur, link
            cur = link.other(cur)

    def offset_between(self, start, end, allowed):
        pred = self.walk(start, end, allowed)
        if pred is None:
            return None, None
        ox, oy = 0, 0
        for cur, link in self.back(end, pred):
            dx, dy = link.offset()
            if cur is link.m1:
                ox, oy = ox - dx, oy - dy
            else:
                ox, oy = ox + dx, oy + dy
        return (ox, oy), pred

    @staticmethod
    def move_group(start, delta, allowed):
        allowed_ids = {id(a) for a in allowed}
        seen = set()
        stack = [(start, None)]
        while stack:
            mirror, via = stack.pop()
            if id(mirror) in seen:
                continue
            seen.add(id(mirror))
            mirror.pos = (mirror.pos[0] + delta[0], mirror.pos[1] + delta[1])
            for link in mirror.links:
                if link is not via and id(link) in allowed_ids:
                    stack.append((link.other(mirror), link))

    @staticmethod
    def in_way(state, start, d):
        sx, sy = start.pos
        found = []
        for o in state.mirrors:
            x, y = o.pos
            if d == RIGHT:
                hit = x > sx and y == sy
            elif d == LEFT:
                hit = x < sx and y == sy
            elif d == DOWN:
                hit = y > sy and x == sx
            else:
                hit = y < sy and x == sx
            if hit:
                found.append(o)
        return found

    def clear_and_place(self, links, first):
        for link in links:
            link.m1.placed = False
            link.m2.placed = False
        return self.place(links, first)

    def place(self, links, first):
        for i, c in enumerate(links):
            a, b = c.m1, c.m2
            dx, dy = c.offset()
            new = None
            clash = False
            if not a.placed and not b.placed:
                b.pos = (a.pos[0] + dx, a.pos[1] + dy)
                a.placed = b.placed = True
            elif a.placed and not b.placed:
                b.pos = (a.pos[0] + dx, a.pos[1] + dy)
                b.placed = True
                new = b
            elif b.placed and not a.placed:
                a.pos = (b.pos[0] - dx, b.pos[1] - dy)
                a.placed = True
                new = a
            else:
                clash = (a.pos[0] + dx, a.pos[1] + dy) != b.pos
            before = links[:i]
            if clash:
                self.log.append("Constraint dependancy collision")
                existing, pred = self.offset_between(a, b, before)
                if existing is not None:
                    d = (dx - existing[0], dy - existing[1])
                    self.log.append("desiredOffset: " + vec((dx, dy)))
                    self.log.append("existingOffset: " + vec(existing))
                    self.log.append("delta: " + vec(d))
                    last = pred[id(b)]
                    if last.horizontal != c.horizontal:
                        return False
                    last.distance += abs(d[0] if last.horizontal else d[1])
                    if not self.clear_and_place(before, True):
                        return False
                else:
                    self.log.append("Independant chains")
                    self.move_group(b, (a.pos[0] + dx - b.pos[0], a.pos[1] + dy - b.pos[1]), before)
                continue
            if not first or i == 0 or new is None:
                continue
            over = None
            for cc in before:
                for cand in (cc.m1, cc.m2):
                    if cand is not new and cand.placed and cand.pos == new.pos:
                        over = cand
                        break
                if over is not None:
                    break
            if over is None:
                continue
            ok = False
            for link in before:
                if link.m1 is not over and link.m2 is not over:
                    continue
                link.distance += 1
                if self.clear_and_place(before, False):
                    ok = True
                    break
                link.distance -= 1
            if not ok:
                return False
        return True

    def search(self, initial, length):
        self.depth += 1
        self.log.append("+++++%d" % self.depth)
        seen = set()  # the hashes found in the current stage
        pending = [initial]
        result = []
        for i in range(length):
            self.log.append("#%d / %d" % (i, length))
            if not pending:
                self.log.append("-----%d" % self.depth)
                self.depth -= 1
                return None
            found = []
            seen.clear()

            def keep(s):
                h = s.hash()
                if h not in seen:
                    seen.add(h)
                    found.append(s)

            while pending:
                self.log.append("stateStack.Count: %d" % len(pending))
                s = pending.pop()
                c = s.others[i]
                if c.kind == "empty":
                    continue
                way = self.in_way(s, c.mirror, c.direction)
                self.log.append("mirrorsInWay.Count: %d" % len(way))
                if not way:
                    keep(s)
                    continue

                def dist(m):
                    return abs(m.pos[0] - c.mirror.pos[0]) + abs(m.pos[1] - c.mirror.pos[1])

                closest = way[0]
                for m in way:
                    if dist(m) < dist(closest):
                        closest = m
                pred = self.walk(c.mirror, closest, s.inline)
                if pred is None:
                    self.log.append("Path doesn't exist")
                    break
                relax = []
                for _, link in self.back(closest, pred):
                    if all(link is not r for r in relax):
                        relax.append(link)
                if not relax:
                    self.log.append("Unresolvable")
                    continue
                for rc in relax:
                    if rc is c or rc.horizontal == is_row(c.direction):
                        continue
                    self.log.append("Trying to relax by 1")
                    t = s.copy()
                    tc = t.mapping[id(c)]
                    t.mapping[id(rc)].distance += 1
                    if not self.clear_and_place(t.inline, True):
                        self.log.append("Unable to relax and maintain pair constraints")
                        continue
                    if i == 0:
                        if not self.in_way(t, tc.mirror, tc.direction):
                            self.log.append("Relaxed successfully 1")
                            keep(t)
                        else:
                            self.log.append("Still overlapping 1")
                        continue
                    sub = self.search(t, i)
                    if not sub:
                        self.log.append("Unable to resolve previous reserved line constrains in a new state")
                        continue
                    for u in sub:
                        uc = u.others[i]
                        if not self.in_way(u, uc.mirror, uc.direction):
                            self.log.append("Relaxed successfully 2")
                            keep(u)
                        else:
                            self.log.append("Still overlapping 2")
            if i < length - 1:
                pending.extend(found)
            else:
                result.extend(found)
        self.log.append("-----%d" % self.depth)
        self.depth -= 1
        return result

    def fits(self, s):
        xs = [m.pos[0] for m in s.mirrors]
        ys = [m.pos[1] for m in s.mirrors]
        lo = (min([10000] + xs), min([10000] + ys))
        hi = (max([-10000] + xs), max([-10000] + ys))
        if hi[0] - lo[0] >= GRID or hi[1] - lo[1] >= GRID:
            self.log.append("Solution is bigger than grid!")
            return False
        for m in s.mirrors:
            m.pos = (m.pos[0] - lo[0], m.pos[1] - lo[1])
        for sd, sm, ed, em in s.pairs:
            if self.in_way(s, em, ed) or self.in_way(s, sm, opposite(sd)):
                return False
        return True


def attempt(rand, log):
    s = Candidate()
    links = []
    pool = [RIGHT] * 4 + [UP] * 4 + [LEFT] * 4 + [DOWN] * 4
    for i in range(len(pool)):
        j = rand(0, i + 1)
        if j != i:
            pool[i], pool[j] = pool[j], pool[i]
    while len(s.pairs) < 4:
        origin = (len(s.pairs), len(s.pairs))
        d = pool.pop()
        f = rand(1, 4)
        log.append("Reflections: %d" % f)
        pair = [NONE, None, NONE, None]
        prev = None
        for k in range(f):
            m = Mirror()
            m.rotation = rand(0, 2)
            m.pos = origin
            s.mirrors.append(m)
            if k == 0:
                c = Link("reserved")
                c.mirror, c.direction = m, opposite(d)
                m.links.append(c)
                links.append(c)
                pair[0], pair[1] = d, m
            else:
                c = Link("inline")
                c.horizontal = is_row(d)
                if is_positive(d):
                    c.m1, c.m2 = prev, m
                    prev.used_positive = m.used_negative = True
                else:
                    c.m1, c.m2 = m, prev
                    prev.used_negative = m.used_positive = True
                m.links.append(c)
                prev.links.append(c)
                links.append(c)
            d = turn(d, m.rotation)
            prev = m
        c = Link("reserved")
        c.mirror, c.direction = prev, d
        prev.links.append(c)
        links.append(c)
        pair[2], pair[3] = d, prev
        if d in pool:
            pool.remove(d)
        s.pairs.append(pair)
    log.append("Mirrors: %d" % len(s.mirrors))
    s.inline = [c for c in links if c.kind == "inline"]
    s.others = [c for c in links if c.kind != "inline"]
    solver = Solver(log)
    ok = solver.place(s.inline, True)
    log.append("resolved: " + ("True" if ok else "False"))
    if not ok:
        return None
    states = solver.search(s, len(s.others))
    if not states:
        return None
    for st in states:
        if solver.fits(st):
            return st
    return None


def beams_light_all(level):
    """A beam trace of the placed level: every pair's start gem lights its end gem."""
    spots = {}
    for p, (sd, sm, ed, em) in enumerate(level.pairs):
        start = gem_index(sd, sm.pos)
        end = gem_index(opposite(ed), em.pos)
        if start in spots:
            continue
        spots[start] = ("start", p)
        if end in spots:
            continue
        spots[end] = ("end", p)
    cells = {m.pos[0] + 4 * m.pos[1]: m.rotation for m in level.mirrors}
    entry_of_side = [UP, RIGHT, DOWN, LEFT]
    shoot_of_side = [DOWN, LEFT, UP, RIGHT]
    closest = [0, 1, 2, 3, 3, 7, 11, 15, 15, 14, 13, 12, 12, 8, 4, 0]
    lit = set()
    for spot, (kind, p) in spots.items():
        if kind != "start":
            continue
        d = shoot_of_side[spot // 4]
        x, y = closest[spot] % 4, closest[spot] // 4
        while 0 <= x < 4 and 0 <= y < 4:
            if x + 4 * y in cells:
                d = turn(d, cells[x + 4 * y])
            lx, ly = x, y
            x += {RIGHT: 1, LEFT: -1}.get(d, 0)
            y += {DOWN: 1, UP: -1}.get(d, 0)
        exit_spot = {UP: lx, RIGHT: 4 + ly, DOWN: 11 - lx, LEFT: 15 - ly}[d]
        if spots.get(exit_spot) == ("end", p) and entry_of_side[exit_spot // 4] == d:
            lit.add(p)
    return len(lit) == 4


def accepted(level):
    cells = [m.pos[0] + 4 * m.pos[1] for m in level.mirrors]
    return len(set(cells)) == len(cells) and beams_light_all(level)


def generate(seed):
    srand = Srand(seed)
    draws = []
    log = []

    def rand(lo, hi):
        value = srand.next_range(lo, hi)
        draws.append((lo, hi, value))
        return value

    tries = 0
    level = None
    while level is None and tries < 32:
        tries += 1
        level = attempt(rand, log)
        if level is not None and not accepted(level):
            level = None
    log.append("tries: %d" % tries)
    if level is None:
        log.append("Reflection: no level after 32 tries")
    return tries, level, log_digest(log), draws_digest(draws)


def main():
    for seed in range(1, 21):
        tries, level, logged, drawn = generate(seed)
        if level is None:
            print("    {%d, %d, {}, {}, 0x%016Xull, 0x%016Xull}," % (seed, tries, logged, drawn))
            continue
        pairs = ", ".join("{%d, %d}" % (gem_index(sd, sm.pos), gem_index(opposite(ed), em.pos))
                          for sd, sm, ed, em in level.pairs)
        mirrors = ", ".join("{%d, %d}" % (m.pos[0] + 4 * m.pos[1], 45 if m.rotation == POSITIVE else -45)
                            for m in level.mirrors)
        print("    {%d, %d, {%s}, {%s}, 0x%016Xull, 0x%016Xull}," % (seed, tries, pairs, mirrors, logged, drawn))


if __name__ == "__main__":
    main()
