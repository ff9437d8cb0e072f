#!/usr/bin/env python3
"""An independent model of the one- and two-dimensional improved gradient noise, in single
precision (every operation rounded to a 32-bit float), that prints the goldens of noise_test.cpp."""
import math
import struct

# The reference permutation of the published improved-noise construction.
P = [151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142,
     8, 99, 37, 240, 21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203,
     117, 35, 11, 32, 57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165,
     71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41,
     55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89,
     18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186, 3, 64, 52, 217, 226, 250,
     124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206, 59, 227, 47, 16, 58, 17, 182, 189,
     28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9,
     129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218, 246, 97, 228, 251, 34,
     242, 193, 238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31,
     181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93, 222, 114,
     67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180]
assert sorted(P) == list(range(256))


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def noise(x):
    x = f32(x)
    fl = f32(math.floor(x))
    X = int(fl) & 255
    f = f32(x - fl)
    # fade(f) = f^3 (f (6f - 15) + 10)
    inner = f32(f32(f32(f * 6.0) - 15.0) * f)
    inner = f32(inner + 10.0)
    u = f32(f32(f32(f * f) * f) * inner)
    a = f if P[X] % 2 == 0 else -f
    d = f32(f - 1.0)
    b = d if P[(X + 1) % 256] % 2 == 0 else -d
    return f32(f32(a + f32(u * f32(b - a))) * 2.0)


def fade(f):
    inner = f32(f32(f32(f * 6.0) - 15.0) * f)
    inner = f32(inner + 10.0)
    return f32(f32(f32(f * f) * f) * inner)


def grad3(h, x, y, z):
    h = h & 15
    u = x if h < 8 else y
    v = y if h < 4 else (x if h in (12, 14) else z)
    return f32((u if h & 1 == 0 else -u) + (v if h & 2 == 0 else -v))


def lerp(t, a, b):
    return f32(a + f32(t * f32(b - a)))


def noise2d(x, y):
    """The reference three-dimensional improved noise at z = 0."""
    x, y = f32(x), f32(y)
    fx0, fy0 = f32(math.floor(x)), f32(math.floor(y))
    X, Y = int(fx0) & 255, int(fy0) & 255
    fx, fy = f32(x - fx0), f32(y - fy0)
    u, v = fade(fx), fade(fy)
    p = lambda i: P[i & 255]
    A = p(X) + Y
    AA, AB = p(A), p(A + 1)
    B = p(X + 1) + Y
    BA, BB = p(B), p(B + 1)
    fx1, fy1 = f32(fx - 1.0), f32(fy - 1.0)
    return lerp(v, lerp(u, grad3(p(AA), fx, fy, 0.0), grad3(p(BA), fx1, fy, 0.0)),
                lerp(u, grad3(p(AB), fx, fy1, 0.0), grad3(p(BB), fx1, fy1, 0.0)))


if __name__ == "__main__":
    for x in [0.5, 0.25, 1.75, 3.11, 7.3, 19.99, -0.5, -2.6, 255.5, 256.5, 1000.125]:
        print("      {%r, %r}," % (f32(x), noise(x)))
    print("2D:")
    for x, y in [(0.5, 0.5), (0.25, 0.75), (1.3, 2.7), (3.11, 0.0), (-0.5, 4.9), (-2.6, -7.25),
                 (255.5, 1.5), (256.5, 255.75), (12.345, 3.2), (100.7, 99.1)]:
        print("      {%r, %r, %r}," % (f32(x), f32(y), noise2d(x, y)))
