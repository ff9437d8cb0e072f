#pragma once
// Shared stateless helpers: array flattening and seeded shuffling, invariant number parsing,
// render layers, and ordering scene parts by the number that ends their names.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "room/srand.h"

namespace engine {
class GameObject;
}

enum class ZarvoLayer { Default = 0, Item = 1, Volumes = 2, ModalCam = 3 };

struct Utility {
  // Row by row: element [r][c] lands at r * C + c.
  template <class T, std::size_t R, std::size_t C>
  static std::vector<T> flattenArray(const T (&grid)[R][C]) {
    std::vector<T> flat;
    flat.reserve(R * C);
    for (const auto& row : grid) flat.insert(flat.end(), std::begin(row), std::end(row));
    return flat;
  }

  // The rows one after another.
  template <class T>
  static std::vector<T> flattenArray(const std::vector<std::vector<T>>& rows) {
    std::vector<T> flat;
    for (const auto& row : rows) flat.insert(flat.end(), row.begin(), row.end());
    return flat;
  }

  // In place, from a fresh seeded generator: for i from 0 to n-2 the element at i is swapped with
  // the one at next(i, n). The same seed gives the same order on every device.
  template <class Array>
  static Array& shuffleArray(Array& array, int seed) {
    CorvelUtils::Srand srand;
    CorvelUtils::Srand::init(srand, seed);
    const int n = static_cast<int>(array.size());
    for (int i = 0; i < n - 1; ++i) {
      using std::swap;
      swap(array[i], array[CorvelUtils::Srand::next(srand, i, n)]);
    }
    return array;
  }

  // A decimal number with a point as separator, whatever the locale; throws
  // std::invalid_argument when the text is not a number.
  static float parseFloatIC(std::string_view text);

  // Puts the object and all its descendants on the engine layer named after the member
  // ("ModalCam"). A value outside the enumeration names no layer: an error is logged and the
  // layers stay as they were.
  static void applyZarvoLayerToGO(engine::GameObject& object, ZarvoLayer layer);

  // The number ending the name once its tags ("#...") and extension (".001") are cut; 1000 when
  // it ends in no digit. Numbers too large for an int saturate at its maximum.
  static int getSuffixNumberFromName(std::string_view name);

  // Orders scene objects, or components (by their object's name), by the suffix numbers of their
  // names, with the exchange sort the content was authored with: equal numbers do not keep their
  // order, so the sort is spelled out here rather than left to a library sort.
  template <class Array>
  static void sortArrayElementsByLastDigit(Array& array) {
    const std::size_t n = array.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
      int k = getSuffixNumberFromName(array[i]->name());
      for (std::size_t j = i + 1; j < n; ++j) {
        if (getSuffixNumberFromName(array[j]->name()) < k) {
          using std::swap;
          swap(array[i], array[j]);
          k = getSuffixNumberFromName(array[i]->name());
        }
      }
    }
  }
};
