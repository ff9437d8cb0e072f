#!/usr/bin/env python3
"""Reference model of the room's seeded subtractive generator, written from its description
alone (no project code) with Python's unbounded integers wrapped to 32 bits by hand and Python
floats (IEEE doubles) for the products. Run by hand:

    python3 tests/room/srand_reference.py

and paste what it prints into the golden tables of srand_test.cpp.
"""

import struct

MBIG = 2147483647
MSEED = 161803398


def i32(value):
    """Wraps an integer to signed 32 bits."""
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value >= (1 << 31) else value


def trunc(value):
    """Truncation toward zero of a double."""
    return int(value)


class Srand:
    def __init__(self, seed):
        self.seed_array = [0] * 56
        subtraction = MBIG if seed == -2147483648 else abs(seed)
        mj = i32(MSEED - subtraction)
        self.seed_array[55] = mj
        mk = 1
        for i in range(1, 55):
            ii = (21 * i) % 55
            self.seed_array[ii] = mk
            mk = i32(mj - mk)
            if mk < 0:
                mk = i32(mk + MBIG)
            mj = self.seed_array[ii]
        for _ in range(4):
            for i in range(1, 56):
                value = i32(self.seed_array[i] - self.seed_array[1 + (i + 30) % 55])
                if value < 0:
                    value = i32(value + MBIG)
                self.seed_array[i] = value
        self.inext = 0
        self.inextp = 21

    def internal_sample(self):
        self.inext = 1 if self.inext + 1 >= 56 else self.inext + 1
        self.inextp = 1 if self.inextp + 1 >= 56 else self.inextp + 1
        r = i32(self.seed_array[self.inext] - self.seed_array[self.inextp])
        if r == MBIG:
            r -= 1
        if r < 0:
            r = i32(r + MBIG)
        self.seed_array[self.inext] = r
        return r

    def sample(self):
        return self.internal_sample() * (1.0 / MBIG)

    def next(self):
        return self.internal_sample()

    def next_max(self, max_value):
        if max_value < 0:
            return 0
        return trunc(self.sample() * max_value)

    def large_sample(self):
        a = self.internal_sample()
        b = self.internal_sample()
        v = a if b % 2 == 1 else -a
        return (v + 2147483646.0) / 4294967293.0

    def next_range(self, min_value, max_value):
        if min_value == max_value:
            return min_value
        if min_value > max_value:
            return 0
        span = max_value - min_value
        if span <= MBIG:
            return i32(min_value + trunc(self.internal_sample() * (1.0 / MBIG) * span))
        return i32(min_value + trunc(self.large_sample() * span))

    def next_double(self):
        return self.sample()


SEEDS = [0, 42, 1, -1, 1000000000, 2147483647, -2147483648]

FNV_OFFSET = 0xCBF29CE484222325
FNV_PRIME = 0x100000001B3


def fnv_fold(digest, value):
    """Folds the eight little-endian bytes of a 64-bit value into an FNV-1a digest."""
    value &= 0xFFFFFFFFFFFFFFFF
    for i in range(8):
        digest ^= (value >> (8 * i)) & 0xFF
        digest = (digest * FNV_PRIME) & 0xFFFFFFFFFFFFFFFF
    return digest


def mixed_fingerprint():
    """61 draws of every kind in turn from each of 3,000 seeds: the count and the digest."""
    digest = FNV_OFFSET
    count = 0
    for i in range(3000):
        s = Srand(i32(i * 1431655765))
        for k in range(61):
            op = k % 6
            if op == 0:
                value = s.next()
            elif op == 1:
                value = s.next_max(k * 37 - 100)
            elif op == 2:
                value = s.next_range(-50, 1000)
            elif op == 3:
                value = s.next_range(-2147483648, 2147483647)
            elif op == 4:
                value = struct.unpack("<q", struct.pack("<d", s.next_double()))[0]
            else:
                value = s.next_range(0, k // 6)
            digest = fnv_fold(digest, value)
            count += 1
    return count, digest


def cpp_list(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


def main():
    print("// seed: next() x6 | next(1000) x6 | next(-50, 50) x6 | nextDouble() x3 (%.17g)")
    print("//       | next(INT32_MIN, INT32_MAX) x4 | next(-2000000000, 2000000000) x2")
    for seed in SEEDS:
        s = Srand(seed)
        raw = [s.next() for _ in range(6)]
        s = Srand(seed)
        below = [s.next_max(1000) for _ in range(6)]
        s = Srand(seed)
        ranged = [s.next_range(-50, 50) for _ in range(6)]
        s = Srand(seed)
        doubles = ["%.17g" % s.next_double() for _ in range(3)]
        s = Srand(seed)
        large = [s.next_range(-2147483648, 2147483647) for _ in range(4)]
        s = Srand(seed)
        wide = [s.next_range(-2000000000, 2000000000) for _ in range(2)]
        print("{%d, %s, %s, %s, {%s}, %s, %s}," % (seed, cpp_list(raw), cpp_list(below),
                                                 cpp_list(ranged), ", ".join(doubles),
                                                 cpp_list(large), cpp_list(wide)))
    # A mixed sequence on one generator: the draws interleave in this order.
    s = Srand(42)
    mixed = [s.next_range(0, 100), s.next_max(7), s.next(), s.next_range(5, 5),
             s.next_range(5, 4), s.next_range(0, 1), s.next_max(-3), s.next_max(0),
             s.next_range(-2147483648, 2147483647), s.next_range(0, 100)]
    print("// seed 42 mixed:", cpp_list(mixed))
    # Seeded shuffle of 0..9 (i from 0 to n-2 swaps with next(i, n)), seeds 7 and 123456.
    for seed in (7, 123456):
        s = Srand(seed)
        array = list(range(10))
        for i in range(len(array) - 1):
            j = s.next_range(i, len(array))
            array[i], array[j] = array[j], array[i]
        print("// shuffleArray(0..9, %d):" % seed, cpp_list(array))
    # GenUtils.shuffle of 0..9 with a Srand binding (one draw per element, j in [0, i]).
    s = Srand(2024)
    array = list(range(10))
    for i in range(len(array)):
        j = s.next_range(0, i + 1)
        if j != i:
            array[i], array[j] = array[j], array[i]
    print("// GenUtils.shuffle(0..9, seed 2024):", cpp_list(array))
    count, digest = mixed_fingerprint()
    print("// mixed fingerprint: %d draws, digest 0x%016X" % (count, digest))


if __name__ == "__main__":
    main()
