/*
 * Decides whether a pointer hits a visible element, refills its geometry when it is dirty and
 * measures text with fixed metrics. Measuring goes through parsedText first, so tags count for
 * neither the preferred size nor auto-sizing. forceMeshUpdate leaves its result in fontSize, which
 * the preferred sizes then read.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_extent.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Image)
ENGINE_DEFINE_COMPONENT(RawImage)
ENGINE_DEFINE_COMPONENT(Text)

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return gameObject()->getComponentInParent<Canvas>(true); }

bool Graphic::hitBy(const Vector2& screenPoint) const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  RectTransform* rect = rectTransform();
  if (!rect || !RectTransformUtility::rectangleContainsScreenPoint(*rect, screenPoint)) return false;
  return CanvasGroup::allowsRaycasts(*gameObject());
}

void Graphic::rebuildGeometry() {
  if (!verticesDirty_) return;
  // The flag drops before the fill, so a setVerticesDirty made while filling survives until the
  // next rebuild.
  verticesDirty_ = false;
  onPopulateMesh(geometry_);
}

void Image::setFillAmount(float amount) { fillAmount_ = Mathf::clamp01(amount); }

std::string Text::parsedText() const {
  if (!richText) return text;
  static constexpr std::string_view kNoParse = "<noparse>";
  static constexpr std::string_view kNoParseEnd = "</noparse>";
  std::string shown;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, kNoParse.size(), kNoParse) == 0) {
      const std::size_t from = i + kNoParse.size();
      const std::size_t end = text.find(kNoParseEnd, from);
      shown += text.substr(from, end == std::string::npos ? std::string::npos : end - from);
      if (end == std::string::npos) break;
      i = end + kNoParseEnd.size();
      continue;
    }
    // A "<" with no ">" after it is shown as a character, so "2 < 3" comes out whole; with one,
    // everything up to it is dropped.
    if (text[i] == '<') {
      std::size_t close = text.find('>', i + 1);
      if (close != std::string::npos) {
        i = close + 1;
        continue;
      }
    }
    shown += text[i++];
  }
  return shown;
}

std::string Text::escapeRichText(std::string_view plain) {
  std::string escaped;
  for (char c : plain) {
    if (c == '<') {
      // parsedText turns this back into a single "<", but only where richText is set.
      escaped += "<noparse><</noparse>";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

float Text::preferredWidth() const {
  return measureText(parsedText()).longest * kCharacterAdvance * fontSize;
}

float Text::preferredHeight() const {
  return measureText(parsedText()).lines * kLineHeight * fontSize;
}

void Text::forceMeshUpdate() {
  if (!enableAutoSizing) return;
  const TextExtent extent = measureText(parsedText());
  Rect area = rectTransform() ? rectTransform()->rect() : Rect();
  float size = fontSizeMax;
  if (extent.longest > 0.0f) {
    size = std::min(size, area.width / (extent.longest * kCharacterAdvance));
  }
  size = std::min(size, area.height / (extent.lines * kLineHeight));
  fontSize = std::max(size, fontSizeMin);
}

}  // namespace engine
