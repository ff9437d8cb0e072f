#!/usr/bin/env python3
"""Reference model of the repeat-the-sequence puzzle's series, written from its description
alone: from the room's seeded generator (the independent model of tests/room/srand_reference.py)
the series count is drawn from (1, 4); a lone series is five buttons long, else four; each button
is drawn from (0, 4), and a series in which a button occurs more than twice is drawn again as a
whole. Run by hand:

    python3 tests/puzzles/picture/simon_reference.py

and paste what it prints into simon_test.cpp.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "room"))
from srand_reference import Srand  # noqa: E402


def series(seed):
    s = Srand(seed)
    count = s.next_range(1, 4)
    length = 5 if count == 1 else 4
    out = []
    redraws = 0
    for _ in range(count):
        while True:
            buttons = [s.next_range(0, 4) for _ in range(length)]
            if all(buttons.count(b) <= 2 for b in buttons):
                break
            redraws += 1
        out.append(buttons)
    return out, redraws


def main():
    for seed in (1, 2, 3, 7, 12345):
        drawn, redraws = series(seed)
        print("{%d, {%s}},  // %d redrawn" % (seed, ", ".join("{" + ", ".join(map(str, b)) + "}" for b in drawn), redraws))


if __name__ == "__main__":
    main()
