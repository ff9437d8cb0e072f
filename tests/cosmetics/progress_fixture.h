#pragma once
// The menu scene with the progress tab's offers on sale: three level-ups of the freeze powerup,
// the green shield's first, and the combines of room1 and room10; the player's pieces and levels
// are set per powerup.
#include <gtest/gtest.h>

#include <string>

#include "framework/localization/localization.h"
#include "tests/support/menu_fixture.h"
#include "ui/screens/progress_ui.h"

namespace testing_support {

class ProgressFixture : public MenuFixture {
 protected:
  ProgressFixture() {
    Localization::init();
    load();
    ProgressUI::init();
    for (const char* code : {"COMBINE_FreezePowerup_1", "COMBINE_FreezePowerup_2", "COMBINE_FreezePowerup_3",
                             "COMBINE_GreenShield_1", "COMBINE_Room1", "COMBINE_Room10"}) {
      const std::string text(code);
      sellCombine(text, text.ends_with("10") ? 900 : text.ends_with("1") ? 100 : 200);
    }
    setPowerup("freezepowerup", 0, 0);
  }

  // A combine good sold for gold, named as its code after "COMBINE_".
  static void sellCombine(const std::string& code, int64_t price) {
    ShopItem item;
    item.shortCode = code;
    item.name = code.substr(8);
    item.type = "Combine";
    item.currencyType = CurrencyType::Gold;
    item.price = price;
    Services::instance->shopItems.push_back(item);
  }

  static void setPowerup(const std::string& id, int32_t pieces, int32_t level) {
    const auto put = [&](std::optional<PowerupMap>& map, int32_t value) {
      if (!map) map = PowerupMap{};
      for (auto& [name, count] : *map) {
        if (name == id) {
          count = value;
          return;
        }
      }
      map->emplace_back(id, value);
    };
    put(player().powerupsOwnedPieces, pieces);
    put(player().powerupsLevel, level);
  }
  PowerupElement& element(const std::string& id) {
    for (auto& row : menu->progressTab.powerupPuzzles) {
      for (PowerupElement& e : row) {
        if (e.id == id) return e;
      }
    }
    ADD_FAILURE() << id;
    static PowerupElement none;
    return none;
  }
  PuzzleButton& room(const std::string& keyword) {
    for (const auto& button : menu->progressTab.roomPuzzles) {
      if (button && button->roomNameIdKeyword == keyword) return *button;
    }
    ADD_FAILURE() << keyword;
    static PuzzleButton none;
    return none;
  }
  static bool shown(const engine::Component* component) { return component->gameObject()->activeSelf(); }
  static std::string text(const std::string& key) { return Localization::lookupInDictionary(key); }
};

}  // namespace testing_support
