#pragma once
// Small character models built in code for the look tests: palettes, categories and items of a
// test's choosing on one root with its CharacterData and an animator with the layer "Male". An
// item with slots gets a renderer with a material per slot and colours from the palettes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cosmetics/character_data.h"
#include "engine/object/game_object.h"

namespace cosmetics_testing {

enum class Body { Male, Female, Both };

class ModelFixture {
 public:
  explicit ModelFixture(const std::string& name = "Model");

  // Colours as (id, band) pairs.
  CC_ColorCollection* palette(const std::string& name, std::vector<std::pair<int32_t, int32_t>> colors,
                              int32_t emptyPixels = 0);
  // A category taking its colour into the slots named as its materials.
  CC_Category& category(const std::string& name, CC_ColorCollection* palette, std::vector<std::string> materials);
  // An item of category c on the bodies given, with renderer slots (the category's when empty).
  CC_Item* item(std::size_t c, int32_t id, Body body, std::vector<std::string> slots = {});
  // A banner whose picture is the child named `picture`.
  CC_Item* banner(std::size_t c, int32_t id, const std::string& picture);
  static void combine(CC_Item* first, CC_Item* second, bool canceling);

  engine::GameObject* root = nullptr;
  CharacterData* data = nullptr;

 private:
  CC_Item* addItem(std::size_t c, int32_t id, Body body, engine::GameObject* object, std::vector<std::string> slots,
                   engine::GameObject* drawn);
};

// Whether the item's object is shown.
bool shown(const CC_Item* item);

}  // namespace cosmetics_testing
