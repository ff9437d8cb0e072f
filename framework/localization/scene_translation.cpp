#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "framework/localization/font_swap.h"
#include "framework/localization/localization.h"

void Localization::translateObjects(engine::GameObject* rootGo, const FontSwap* fontSwap) {
  const std::vector<engine::Text*> labels = rootGo->getComponentsInChildren<engine::Text>(true);
  for (engine::Text* label : labels) {
    if (!label->richText) label->text = translate(label->text);
  }
  const bool swapFonts = fontSwap && fontSwap->language == currentLanguage;
  for (engine::Text* label : labels) {
    if (!label->richText) continue;
    if (swapFonts) {
      // The walk goes on after a swap, so a font that a later entry lists is swapped again.
      for (std::size_t i = 0; i < fontSwap->originalFonts.size() && i < fontSwap->newFonts.size(); ++i) {
        if (label->font == fontSwap->originalFonts[i]) label->font = fontSwap->newFonts[i];
      }
    }
    label->text = translate(label->text);
  }
}

void Localization::translateCurrentScene(const FontSwap* fontSwap) {
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    for (engine::GameObject* root : engine::SceneManager::sceneAt(i)->rootObjects()) {
      translateObjects(root, fontSwap);
    }
  }
}
