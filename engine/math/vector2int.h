#pragma once
// A 2D vector of ints (grid cells and board coordinates).
#include "engine/math/vector2.h"

namespace engine {

struct Vector2Int {
  int x = 0;
  int y = 0;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x, int y) : x(x), y(y) {}
  constexpr operator Vector2() const {
    return Vector2(static_cast<float>(x), static_cast<float>(y));
  }

  static const Vector2Int zero;
  static const Vector2Int one;
  static const Vector2Int up;
  static const Vector2Int down;
  static const Vector2Int left;
  static const Vector2Int right;

  friend constexpr bool operator==(const Vector2Int&, const Vector2Int&) = default;
};

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

inline constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) {
  return Vector2Int(a.x + b.x, a.y + b.y);
}
inline constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) {
  return Vector2Int(a.x - b.x, a.y - b.y);
}
inline constexpr Vector2Int operator-(const Vector2Int& a) { return Vector2Int(-a.x, -a.y); }
inline constexpr Vector2Int operator*(const Vector2Int& a, int d) {
  return Vector2Int(a.x * d, a.y * d);
}
inline constexpr Vector2Int& operator+=(Vector2Int& a, const Vector2Int& b) { return a = a + b; }
inline constexpr Vector2Int& operator-=(Vector2Int& a, const Vector2Int& b) { return a = a - b; }

}  // namespace engine
