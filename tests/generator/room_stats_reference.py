#!/usr/bin/env python3
"""Reference model of the generator's statistics stage (the room's puzzles within the time
budget, its item pickups and empty slots), written from the stage's description alone: no
project code but the seeded generator's own model beside the room tests. Single-precision
arithmetic is modelled by rounding every float result through struct, one operation at a time.

It reads the statistics and the category map from the generator room's scene file and prints,
for each room difficulty the statistics fill and each seed, without and with the count maps of
a batch, the chosen puzzles, itemCount, emptySlotCount, the bits of usedTotalTime, the number
of draws (randomRange calls and the one randomPercent) and the FNV-1a digest of the randomRange
draws. Run by hand:

    python3 tests/generator/room_stats_reference.py

and paste what it prints into the golden table of room_stats_golden_test.cpp.
"""

import json
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "room"))
from srand_reference import Srand  # noqa: E402

SCENE = os.path.join(HERE, "..", "fixtures", "room_generation", "scenes", "GeneratorRoom.json")
DIFFICULTIES = [2, 5, 8]
SEEDS = [1, 2, 3, 2147483647]
BATCH = 10  # rooms in the batch the caps are made for

FNV_OFFSET = 0xCBF29CE484222325
FNV_PRIME = 0x100000001B3


def f32(x):
    """The float nearest x."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def f32_bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def fdiv(a, b):
    """IEEE division of two floats, infinities and NaN included."""
    if b == 0.0:
        if a == 0.0 or math.isnan(a):
            return math.nan
        return math.copysign(math.inf, a) * math.copysign(1.0, b)
    return f32(a / b)


def find(node, key):
    """The first value under `key` anywhere in the JSON tree."""
    if isinstance(node, dict):
        if key in node:
            return node[key]
        children = node.values()
    elif isinstance(node, list):
        children = node
    else:
        return None
    for child in children:
        found = find(child, key)
        if found is not None:
            return found
    return None


class Draws:
    def __init__(self, seed):
        self.srand = Srand(seed)
        self.calls = 0
        self.digest = FNV_OFFSET

    def range(self, lo, hi):
        result = self.srand.next_range(lo, hi)
        self.calls += 1
        for value in (lo, hi, result):
            bits = value & 0xFFFFFFFF
            for i in range(4):
                self.digest ^= (bits >> (8 * i)) & 0xFF
                self.digest = (self.digest * FNV_PRIME) & 0xFFFFFFFFFFFFFFFF
        return result

    def percent(self):
        self.calls += 1
        return self.srand.next_double()


def max_counts(stats, d, total):
    """The caps of a batch: insertion-ordered list of ((id, difficulty), cap)."""
    caps = []
    t = f32(total)
    for p in stats["probabilities"][d - 1]["list"]:
        caps.append(((p["id"], p["difficulty"]), int(math.ceil(f32(f32(f32(p["value"]) / 100.0) * t)))))
    for i in stats["interactionProbabilities"][d - 1]["list"]:
        caps.append(((i["id"], 0), int(round(f32(t * f32(i["value"]))))))  # Python rounds half to even
    return caps


def batch_counts(caps):
    """The batch so far: the first key at its cap, the second two over it, the interaction once."""
    counts = [(caps[0][0], caps[0][1]), (caps[1][0], caps[1][1] + 2)]
    counts += [(key, 1) for key, _ in caps if key[1] == 0]
    return counts


def room_stats(params, stats, categories, counts, caps, draws):
    d = params["difficulty"]
    times = stats["times"]
    category_ids = categories["puzzles"]

    def category(pid):
        return categories["categories"][category_ids.index(pid)]

    def puzzle_time(pid, diff):
        for t in times:
            if t["id"] == pid and t["difficulty"] == diff and f32(t["value"]) >= 0:
                return f32(t["value"])
        return f32(times[0]["value"])

    def allocation(diff):
        value = 0
        for a in stats["allocations"][d - 1]["list"]:
            if a["difficulty"] == diff:
                value = a["value"]
        return value

    budget = f32(params["puzzleTime"])
    min_left = f32(params["minTime"])
    max_left = f32(params["maxTime"])
    used_puzzle_time = 0.0
    puzzles = []

    maps = counts is not None and caps is not None
    count_of = dict(counts) if maps else {}
    cap_of = dict(caps) if maps else {}
    capped = []
    never_used = []
    if maps:
        capped = [key for key, count in counts if count >= cap_of[key]]
        interactions = [i["id"] for i in stats["interactionProbabilities"][d - 1]["list"]]
        never_used = [key for key, _ in caps if key not in count_of and key[0] not in interactions]
        for i in range(len(interactions)):
            j = draws.range(0, i + 1)
            if j != i:
                interactions[i], interactions[j] = interactions[j], interactions[i]
        for iid in interactions:
            key = (iid, 0)
            if key not in count_of or count_of[key] < cap_of[key]:
                never_used.append(key)
                break

    candidates = [[p["id"], p["difficulty"], f32(p["value"])] for p in stats["probabilities"][d - 1]["list"]]
    available = [(c[0], c[1]) for c in candidates if (c[0], c[1]) not in capped]
    total = sum(allocation(c[1]) for c in candidates)

    while candidates:
        chosen = len(puzzles)
        key = None
        if never_used and (chosen == 0 or draws.range(0, 2 * chosen) == 0):
            key = never_used[draws.range(0, len(never_used))]
        rejections = 0
        while key is None:
            if available:
                if chosen == 0:
                    key = available[draws.range(0, len(available))]
                else:
                    u = draws.range(0, 2)
                    if draws.range(0, chosen + u) == 0:
                        key = available[draws.range(0, len(available))]
            if key is None:
                c = candidates[draws.range(0, len(candidates))]
                k = (c[0], c[1])
                if maps and rejections <= 24 and k in count_of and count_of[k] >= cap_of[k] + 2:
                    rejections += 1
                    continue
                key = k
        puzzles.append(key)
        cat = category(key[0])
        for i in range(len(candidates) - 1, -1, -1):
            c = candidates[i]
            if category(c[0]) == cat:
                if (c[0], c[1]) in available:
                    available.remove((c[0], c[1]))
                total -= allocation(c[1])
                del candidates[i]
        never_used = [k for k in never_used if category(k[0]) != cat]
        for c in candidates:
            c[2] = f32(100.0 * fdiv(f32(allocation(c[1])), f32(total)))
        t = puzzle_time(key[0], key[1])
        used_puzzle_time = f32(used_puzzle_time + t)
        budget = f32(budget - t)
        min_left = f32(min_left - t)
        max_left = f32(max_left - t)
        if budget < 0:
            break
        expected = 0.0
        for c in candidates:
            expected = f32(expected + f32(puzzle_time(c[0], c[1]) * fdiv(c[2], 100.0)))
        if not fdiv(expected, budget) < 1.25:
            break

    p = draws.percent()
    room_time = f32(min_left + f32(p * f32(max_left - min_left)))
    item_count = int(fdiv(f32(f32(0.4) * room_time), f32(stats["itemPickupTime"])))
    empty_slot_count = int(fdiv(f32(room_time * f32(0.6)), f32(stats["emptySlotTime"])))
    used_total_time = f32(f32(f32(0.6) * room_time) +
                          f32(f32(f32(0.4) * room_time) + f32(f32(params["maxTime"]) - max_left)))
    return puzzles, item_count, empty_slot_count, used_total_time


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    stats = find(scene, "puzzleStats")
    categories = find(scene, "puzzleCategoryMap")
    print("// difficulty, seed, with count maps: puzzles | itemCount, emptySlotCount, usedTotalTime bits,")
    print("// draws, digest of the randomRange draws")
    for d in DIFFICULTIES:
        params = stats["genParams"][d - 1]
        caps = max_counts(stats, d, BATCH)
        counts = batch_counts(caps)
        for seed in SEEDS:
            for maps in (False, True):
                draws = Draws(seed)
                puzzles, items, slots, total = room_stats(
                    params, stats, categories, counts if maps else None, caps if maps else None, draws)
                names = " ".join("%s/%d" % key for key in puzzles)
                print('{%d, %d, %s, "%s", %d, %d, 0x%08Xu, %d, 0x%016Xull},' % (
                    d, seed, "true" if maps else "false", names, items, slots, f32_bits(total), draws.calls,
                    draws.digest))


if __name__ == "__main__":
    main()
