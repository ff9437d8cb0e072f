#!/usr/bin/env python3
"""Reference model of the memory puzzle's layout, written from its description alone: one seed
drawn from (0, 10000), then the seeded shuffle of 0 .. n - 1 (a fresh generator seeded with it;
for i from 0 to n - 2 the element at i swaps with the one at next(i, n)). The generator is the
independent model of tests/room/srand_reference.py. Run by hand:

    python3 tests/puzzles/picture/memory_reference.py

and paste what it prints into memory_test.cpp.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "room"))
from srand_reference import Srand  # noqa: E402


def shuffle_array(values, seed):
    s = Srand(seed)
    n = len(values)
    for i in range(n - 1):
        j = s.next_range(i, n)
        values[i], values[j] = values[j], values[i]
    return values


def main():
    for seed in (0, 4711, 9999):
        print("{%d, {%s}}," % (seed, ", ".join(str(v) for v in shuffle_array(list(range(12)), seed))))
    # The room's draw: seed 1 of the room generator, its first draw (0, 10000).
    room = Srand(1)
    seed = room.next_range(0, 10000)
    print("room seed 1 draws", seed, "->", shuffle_array(list(range(12)), seed))


if __name__ == "__main__":
    main()
