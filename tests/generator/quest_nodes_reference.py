#!/usr/bin/env python3
"""Reference model of the generator's quest stages (the regular quest nodes and the quest node
tree), written from the stages' description alone: no project code but the statistics stage's
model beside it, which it runs first, as a generator run does, on the same seeded draws.

It reads the collection from the generator room's scene file and the valid-pair sets from the
theme's file, and prints, for each room difficulty and seed, the linked quest (each node's kind,
ids, level and parents by index, "null" when the tree fails), the tree's attempts, the number of
draws of the whole run (randomRange calls and randomPercent draws) and the FNV-1a digest of its
randomRange draws. Run by hand:

    python3 tests/generator/quest_nodes_reference.py

and paste what it prints into the golden table of quest_nodes_golden_test.cpp.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from room_stats_reference import SCENE, Draws, f32, find, room_stats  # noqa: E402

PAIRS = os.path.join(HERE, "..", "fixtures", "room_generation", "generator", "GeneratorRoom.json")
DIFFICULTIES = [2, 8]
SEEDS = [1, 2, 3, 4, 5]
MAX_ATTEMPTS = 2500


class Part:
    def __init__(self, item=None, hint=None, parent=""):
        self.item = item
        self.hint = hint
        self.parent = parent

    def id(self):
        return self.hint if self.hint is not None else self.item


class Node:
    def __init__(self, kind):
        self.kind = kind  # plain, put, item, hint
        self.pickups = []
        self.nested = None
        self.parents = []
        self.level = 0
        self.powerup = False
        self.heap = None  # put: (id, parts)
        self.puzzle = None  # item: puzzle id; hint: the hint board's id
        self.difficulty = 0
        self.req = []  # item: required item ids
        self.req_hint = None  # hint: the hint part's id

    def producer_id(self):
        if self.kind == "put":
            return self.heap[0]
        if self.kind in ("item", "hint"):
            return self.puzzle
        return None


class Collection:
    def __init__(self, scene):
        roots = scene["roots"]

        def resolve(ref):
            names = ref["ref"].split("/")
            objects = roots
            obj = None
            for name in names:
                obj = next(o for o in objects if o["name"] == name)
                objects = obj.get("children", [])
            return next(c for c in obj["components"] if c["type"] == ref["component"])

        items = find(scene, "itemsIds")
        self.put = [(h["id"], h["partsIds"]) for h in items["put"]]
        self.puzzle_heaps = [(h["id"], h["partsIds"]) for h in items["puzzle"]]
        self.hints = [(resolve(h["scriptable"])["id"], [resolve(p)["id"] for p in h["parts"]])
                      for h in items["puzzleHint"] + items["interactionHint"]]
        self.powerups = items["powerups"]
        puzzles = find(scene, "puzzlesIds")
        interactions = find(scene, "interactionsIds")
        self.req_nothing = puzzles["reqNothing"]
        self.req_items = puzzles["reqItems"]
        self.req_hint = puzzles["reqHint"] + interactions["reqHint"]

    def puzzle_parts(self, pid):
        for heap_id, parts in self.puzzle_heaps:
            if heap_id == pid:
                return list(parts)
        return []


def quest_nodes(coll, nested_pairs, puzzles, item_count, key_id, draws):
    """The regular builder; shuffles `puzzles` in place."""
    for i in range(len(puzzles)):
        j = draws.range(0, i + 1)
        if j != i:
            puzzles[i], puzzles[j] = puzzles[j], puzzles[i]
    heaps = coll.put
    a = min(int(f32(f32(item_count) * f32(0.2))), len(heaps) - 1)
    puts = []
    if a > 0:
        taken = set()
        b = a
        while b > 0:
            while True:
                h = draws.range(0, len(heaps))
                if h not in taken and heaps[h][0] != key_id:
                    break
            taken.add(h)
            node = Node("put")
            node.heap = heaps[h]
            puts.append(node)
            b -= len(heaps[h][1])

    n = len(puzzles)
    allotted = [0] * n
    maximum = [0] * n
    open_list = []
    state = {"used": 0, "nesting": 0}
    budget = item_count - a
    state["nesting"] = draws.range(0, 5)
    nested = set()

    def from_puzzle(puzzle, i):
        pid, difficulty = puzzle
        if pid in coll.req_nothing or pid in coll.req_items:
            node = Node("item")
            node.puzzle = pid
            node.difficulty = difficulty
            if pid not in coll.req_nothing:
                allotted[i] = 1
                maximum[i] = len(coll.puzzle_parts(pid))
                open_list.append(i)
                state["used"] += 1
            return node
        if pid in coll.req_hint:
            hints = [h for h in coll.hints if h[0] == pid]
            board, parts = hints[draws.range(0, len(hints))]
            node = Node("hint")
            node.puzzle = board
            node.difficulty = difficulty
            node.req_hint = parts[0]
            state["used"] += 1
            return node
        return None

    def use_other(node, puzzle, i):
        for k in range(i + 1, n):
            if k in nested:
                return False
            if (puzzle[0], puzzles[k][0]) in nested_pairs:
                node.nested = from_puzzle(puzzles[k], k)
                nested.add(k)
                return True
        return False

    def use_put(node, puzzle, into_put):
        for put in list(puts):
            def put_in_puzzle():
                if (puzzle[0], put.heap[0]) in nested_pairs:
                    puts.remove(put)
                    node.nested = put
                    return True
                return False

            def puzzle_in_put():
                if (put.heap[0], puzzle[0]) in nested_pairs:
                    put.nested = node
                    into_put[0] = True
                    return True
                return False

            if draws.range(0, 2) != 0:
                if puzzle_in_put() or put_in_puzzle():
                    return True
            elif put_in_puzzle() or puzzle_in_put():
                return True
        return False

    puzzle_nodes = []
    i = 0
    while i < n and i not in nested:
        node = from_puzzle(puzzles[i], i)
        into_put = [False]
        if node is not None and state["nesting"] >= 1:
            if draws.range(0, 2) != 0:
                done = use_put(node, puzzles[i], into_put) or use_other(node, puzzles[i], i)
            else:
                done = use_other(node, puzzles[i], i) or use_put(node, puzzles[i], into_put)
            if done:
                state["nesting"] -= 1
        if node is not None and not into_put[0]:
            puzzle_nodes.append((node, i))
        i += 1

    if state["used"] < budget:
        while open_list:
            k = draws.range(0, len(open_list))
            position = open_list[k]
            allotted[position] += 1
            if allotted[position] == maximum[position]:
                del open_list[k]
            state["used"] += 1
            if state["used"] >= budget:
                break

    for node, position in puzzle_nodes:
        if node.kind == "item" and allotted[position] >= 1:
            node.req += coll.puzzle_parts(node.puzzle)
            while len(node.req) > allotted[position]:
                del node.req[draws.range(0, len(node.req))]
    return puts + [node for node, _ in puzzle_nodes]


def test_id(node):
    while node.nested is not None:
        node = node.nested
    return node.producer_id()


def quest_tree(nodes, key_id, powerups, pickup_pairs, two_pickups, draws):
    """The linked quest and the attempts made; None after the last failed attempt."""
    parts = [Part(item=p) for p in powerups if p != "Shield"]
    attempts = 0
    while attempts < MAX_ATTEMPTS:
        attempts += 1
        result = []
        open_list = list(range(len(parts)))
        producers = list(nodes)
        pending = [(Part(item=key_id), None)]
        upcoming = []

        def add_needs(node, owner):
            if node.kind == "hint":
                upcoming.append((Part(hint=node.req_hint), owner))
            elif node.kind == "item":
                upcoming.extend((Part(item=i, parent=node.puzzle), owner) for i in node.req)
            elif node.kind == "put":
                upcoming.extend((Part(item=i), owner) for i in node.heap[1])

        level = 0
        while True:
            while pending:
                if level == 0:
                    attach = True
                else:
                    p = draws.percent()
                    attach = f32(p) < f32(0.6) and len(producers) > 0
                l = draws.range(0, 4)  # drawn whether or not the step attaches
                takes = 2 if attach and l != 0 and len(pending) > 1 else 1
                powerup = None
                if takes == 2 and open_list and draws.range(0, 3) == 0:
                    powerup = draws.range(0, len(open_list))
                chosen = []
                candidates = []
                if attach and takes == 1:
                    pool = list(range(len(pending)))
                    while pool:
                        k = pool.pop(draws.range(0, len(pool)))
                        pid = pending[k][0].id()
                        candidates = [q for q in producers
                                      if test_id(q) is not None and (test_id(q), pid, "") in pickup_pairs]
                        if candidates:
                            chosen = [k]
                            break
                elif attach:
                    if powerup is None:
                        pairs = [(x, y) for x in range(len(pending)) for y in range(x + 1, len(pending))]
                    else:
                        pairs = [(-1, y) for y in range(len(pending))]
                    pool = list(range(len(pairs)))
                    while pool and not candidates:
                        x, y = pairs[pool.pop(draws.range(0, len(pool)))]
                        id1 = parts[open_list[powerup]].id() if x < 0 else pending[x][0].id()
                        id2 = pending[y][0].id()
                        for index, q in enumerate(producers):
                            t = test_id(q)
                            if t is None:
                                continue
                            if t in two_pickups:
                                if (t, id1, id2) in pickup_pairs:
                                    chosen = [x, y]
                                    candidates = [q]
                                    break
                            elif index >= len(producers) - 2:
                                if x >= 0 and (t, id1, "") in pickup_pairs:
                                    chosen = [x]
                                elif (t, id2, "") in pickup_pairs:
                                    chosen = [y]
                                    powerup = None
                                else:
                                    continue
                                takes = 1
                                candidates = [q]
                                break
                if not candidates:
                    pool = list(range(len(pending)))
                    chosen = [pool.pop(draws.range(0, len(pool))) for _ in range(takes)]
                    for k in chosen:
                        part, owner = pending[k]
                        node = Node("plain")
                        node.pickups = [part]
                        node.level = level
                        node.parents = [owner] if owner is not None else []
                        result.append(node)
                else:
                    producer = candidates[draws.range(0, len(candidates))]
                    producers.remove(producer)
                    add_needs(producer, producer)
                    if producer.nested is not None:
                        add_needs(producer.nested, producer)
                    for n in (producer, producer.nested):
                        if n is not None:
                            n.parents = []
                            n.pickups = []
                            n.level = level
                    target = producer.nested if producer.nested is not None else producer
                    for k in chosen:
                        if k < 0:
                            target.pickups.append(parts[open_list[powerup]])
                            continue
                        part, owner = pending[k]
                        target.pickups.append(part)
                        if owner is not None and not any(o is owner for o in producer.parents):
                            producer.parents.append(owner)
                    if powerup is not None and -1 in chosen:
                        del open_list[powerup]
                    result.append(producer)
                for k in sorted((k for k in chosen if k >= 0), reverse=True):
                    del pending[k]
            if upcoming:
                pending = upcoming
                upcoming = []
                level += 1
                continue
            break
        if producers:
            continue
        for part in [Part(item="Shield")] + [parts[i] for i in open_list]:
            node = Node("plain")
            node.pickups = [part]
            node.powerup = True
            result.append(node)
        return result, attempts
    return None, attempts


def describe(node, nodes=None):
    if node.kind == "put":
        text = "put:" + node.heap[0]
    elif node.kind == "item":
        text = "item:" + node.puzzle + ("[" + ",".join(node.req) + "]" if node.req else "")
    elif node.kind == "hint":
        text = "hint:" + node.puzzle + "[" + node.req_hint + "]"
    else:
        text = "powerup" if node.powerup else "pick"
    if node.nested is not None:
        text += "(" + describe(node.nested) + ")"
    text += "{" + ",".join(p.id() for p in node.pickups) + "}@" + str(node.level)
    if nodes is not None:
        indices = []
        for parent in node.parents:
            at = [i for i, n in enumerate(nodes) if n is parent]
            indices.append(str(at[0]) if at else "?")
        text += "^" + (",".join(indices) if indices else "-")
    return text


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    with open(PAIRS) as f:
        pair_sets = json.load(f)
    stats = find(scene, "puzzleStats")
    categories = find(scene, "puzzleCategoryMap")
    coll = Collection(scene)
    pickup_pairs = {tuple(p) for p in pair_sets["validQuestPickupPairs"]}
    two_pickups = set(pair_sets["validParentsWithTwoPickups"])
    nested_pairs = {(p[0], p[1]) for p in pair_sets["validQuestNestedPairs"]}
    key_id = coll.put[0][0]
    print("// difficulty, seed: the linked quest | attempts, draws, digest of the randomRange draws")
    for d in DIFFICULTIES:
        params = stats["genParams"][d - 1]
        for seed in SEEDS:
            draws = Draws(seed)
            puzzles, item_count, _, _ = room_stats(params, stats, categories, None, None, draws)
            nodes = quest_nodes(coll, nested_pairs, puzzles, item_count, key_id, draws)
            tree, attempts = quest_tree(nodes, key_id, coll.powerups, pickup_pairs, two_pickups, draws)
            text = "null" if tree is None else " ".join(describe(n, tree) for n in tree)
            print('{%d, %d, "%s", %d, %d, 0x%016Xull},' % (d, seed, text, attempts, draws.calls, draws.digest))


if __name__ == "__main__":
    main()
