#pragma once
// A colour with float channels, usually in 0..1 but never clamped.
#include "engine/math/mathf.h"
#include "engine/math/vector4.h"

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
  // As a 4-vector (r, g, b, a) and back, for vector steps such as moveTowards.
  constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr operator Vector4() const { return Vector4(r, g, b, a); }

  static const Color red;
  static const Color green;
  static const Color blue;
  static const Color white;
  static const Color black;
  static const Color yellow;
  static const Color cyan;
  static const Color magenta;
  static const Color gray;
  static const Color grey;
  static const Color clear;

  float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
  float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

  bool equals(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

  static Color lerpUnclamped(const Color& x, const Color& y, float t) {
    return Color(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                 x.a + (y.a - x.a) * t);
  }
  static Color lerp(const Color& x, const Color& y, float t) {
    return lerpUnclamped(x, y, Mathf::clamp01(t));
  }
};

inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 0.921568632f, 0.0156862754f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

inline Color operator+(const Color& x, const Color& y) {
  return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
}
inline Color operator-(const Color& x, const Color& y) {
  return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
}
// Channel by channel (tinting).
inline Color operator*(const Color& x, const Color& y) {
  return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
}
inline Color operator*(const Color& x, float d) { return Color(x.r * d, x.g * d, x.b * d, x.a * d); }
inline Color operator*(float d, const Color& x) { return Color(x.r * d, x.g * d, x.b * d, x.a * d); }
inline Color operator/(const Color& x, float d) { return Color(x.r / d, x.g / d, x.b / d, x.a / d); }
// Approximate, as for vectors: equal when the squared distance is below 1e-10.
inline bool operator==(const Color& x, const Color& y) {
  float dr = x.r - y.r;
  float dg = x.g - y.g;
  float db = x.b - y.b;
  float da = x.a - y.a;
  return dr * dr + dg * dg + db * db + da * da < 0.00001f * 0.00001f;
}

}  // namespace engine
