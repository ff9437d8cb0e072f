#pragma once
// The chest content that two panels show, the menu's chest dialog and the stacked dialog's chest
// panel: the title, the closed-chest picture, the drop figures with their two counters, and the
// guaranteed cards. Each panel hands its own objects in; missing ones are skipped.
#include <array>
#include <memory>
#include <string>
#include <vector>

class FinalMenuGraphicLib;
struct LootboxConfig;
namespace engine {
class Component;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace chest_panel {

inline constexpr int kDropRows = 3;
inline constexpr int kGuaranteedCards = 10;

// One drop list's rows, tiers from the highest down.
struct DropRowViews {
  std::array<engine::Text*, kDropRows> texts{};
  std::array<engine::Text*, kDropRows> fillTexts{};
  std::array<engine::Image*, kDropRows> fillBars{};
};

// The cards the chest guarantees, and of them the rare and the epic ones.
struct DropTotals {
  int total = 0;
  int rare = 0;
  int epic = 0;
};

struct GuaranteedViews {
  engine::Component* row = nullptr;
  std::array<engine::RectTransform*, kGuaranteedCards> elements{};
  std::array<engine::Image*, kGuaranteedCards> images{};
  std::array<engine::Text*, kGuaranteedCards> texts{};
  engine::RectTransform* splitter = nullptr;
};

// "<kind's name> chest" in the player's language; a kind the server did not list is named by its
// number.
std::string chestTitle(const LootboxConfig* config, int rarity);
// The closed chest of that rarity; none (logged) when the library has no such picture.
std::shared_ptr<engine::Sprite> closedChestPicture(const FinalMenuGraphicLib* graphics, int rarity);
// Fills the rows from a drop list (the server's: a short list shows its missing figures as 0,
// warned) and counts the guaranteed cards.
DropTotals fillDropRows(const std::vector<float>& rates, const DropRowViews& views, const char* listName);
// "X<total>", or "-" below one card.
std::string counterText(int total);
// Epic cosmetics, epic pieces, the splitter after them, rare cosmetics, rare pieces; the row is
// shown only when it has a card, and the elements past the last card are hidden.
void fillGuaranteedRow(const GuaranteedViews& views, const FinalMenuGraphicLib* graphics, const DropTotals& cosmetics,
                       const DropTotals& pieces);

}  // namespace chest_panel
