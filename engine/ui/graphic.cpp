#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return gameObject()->getComponentInParent<Canvas>(true); }

bool Graphic::hitBy(const Vector2& screenPoint) const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  RectTransform* rect = rectTransform();
  if (!rect || !RectTransformUtility::rectangleContainsScreenPoint(*rect, screenPoint)) return false;
  return CanvasGroup::allowsRaycasts(*gameObject());
}

void Image::setFillAmount(float amount) { fillAmount_ = Mathf::clamp01(amount); }

std::string Text::parsedText() const {
  if (!richText) return text;
  std::string shown;
  std::size_t i = 0;
  while (i < text.size()) {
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

void Text::measure(float& longest, float& lines) const {
  longest = 0.0f;
  lines = 1.0f;
  float length = 0.0f;
  for (char c : parsedText()) {
    if (c == '\n') {
      lines += 1.0f;
      length = 0.0f;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {  // one per UTF-8 character
      length += 1.0f;
      longest = std::max(longest, length);
    }
  }
}

float Text::preferredWidth() const {
  float longest, lines;
  measure(longest, lines);
  return longest * kCharacterAdvance * fontSize;
}

float Text::preferredHeight() const {
  float longest, lines;
  measure(longest, lines);
  return lines * kLineHeight * fontSize;
}

void Text::forceMeshUpdate() {
  if (!enableAutoSizing) return;
  float longest, lines;
  measure(longest, lines);
  Rect area = rectTransform() ? rectTransform()->rect() : Rect();
  float size = fontSizeMax;
  if (longest > 0.0f) size = std::min(size, area.width / (longest * kCharacterAdvance));
  size = std::min(size, area.height / (lines * kLineHeight));
  fontSize = std::max(size, fontSizeMin);
}

}  // namespace engine
