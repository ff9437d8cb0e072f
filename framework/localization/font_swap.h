#pragma once
// The fonts a language needs instead of the scenes' own: a rich text in `originalFonts[i]` is
// given `newFonts[i]` when the scene is translated to `language`.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/asset.h"
#include "engine/ui/graphic.h"

class FontSwap : public engine::Asset {
 public:
  std::string language;
  std::vector<std::shared_ptr<engine::Font>> originalFonts;
  std::vector<std::shared_ptr<engine::Font>> newFonts;

  template <class V>
  void fields(V& v) {
    v("language", language);
    v("originalFonts", originalFonts);
    v("newFonts", newFonts);
  }
};
