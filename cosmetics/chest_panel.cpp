// The chest content both chest panels show (chest_panel.h).
#include "cosmetics/chest_panel.h"

#include <cmath>

#include "backend/services/tables.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/localization/localization.h"
#include "ui/graphic_lib.h"

namespace chest_panel {

namespace {

// Turns a chest kind's server figures into what a panel displays and keeps nothing between calls.
// Filling the drop rows comes first: it splits each figure into whole cards and a percentage,
// writes both and returns the whole cards summed by tier. The caller passes those sums to the
// counters and to the guaranteed row, where a short-lived builder deals epic and rare cards into
// ten slots. The tier numbers are positions in the server's list, not row numbers.
constexpr int kRareTier = 1;
constexpr int kEpicTier = 2;

void showPanelPart(engine::Component* component, bool shown) {
  if (component) component->gameObject()->setActive(shown);
}

// Changes ASCII letters only, so the bytes of accented UTF-8 letters pass through intact.
std::string lowerCaseWord(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A whole count of a server figure, within a bound that keeps the sums in range.
int wholeCount(float value) {
  constexpr float bound = 1'000'000.0f;
  // The negated comparisons also catch NaN, which ends at the lower bound and so counts as no
  // card. Converting an out-of-range float to int would be undefined. Otherwise it floors: 2.7
  // gives 2.
  if (!(value > -bound)) return value > 0.0f ? static_cast<int>(bound) : -static_cast<int>(bound);
  if (!(value < bound)) return static_cast<int>(bound);
  return static_cast<int>(std::floor(value));
}

// Deals cards into the slots from left to right; used_ is the next free slot. The epics must be
// added before splitAfterEpics, the rares after it, and finish comes last. It keeps a reference to
// the views, which must outlive it.
class GuaranteedRow {
 public:
  GuaranteedRow(const GuaranteedViews& views, const FinalMenuGraphicLib* graphics) : views_(views), graphics_(graphics) {}

  void add(int count, const std::vector<std::shared_ptr<engine::Sprite>>* icons, std::size_t icon, const char* word) {
    std::shared_ptr<engine::Sprite> picture;
    if (icons && icon < icons->size()) {
      // A missing icon is logged only if a card needs it; the card is then shown without a
      // picture.
      picture = (*icons)[icon];
    } else if (count > 0) {
      engine::logError("The menu's picture library has no guaranteed-card icon " + std::to_string(icon));
    }
    // Cards beyond the tenth are dropped: 7 epics and 5 rares show 7 and 3.
    for (int n = 0; n < count && used_ < kGuaranteedCards; ++n, ++used_) {
      const std::size_t at = static_cast<std::size_t>(used_);
      showPanelPart(views_.elements[at], true);
      if (engine::Image* image = views_.images[at]) image->sprite = picture;
      if (engine::Text* text = views_.texts[at]) text->text = Localization::lookupInDictionary(word);
    }
  }
  void splitAfterEpics() {
    if (!views_.splitter) return;
    views_.splitter->gameObject()->setActive(used_ > 0);
    // After three epics the splitter takes sibling place 3, right behind them if the cards are the
    // layout's first children.
    if (used_ > 0) views_.splitter->setSiblingIndex(used_);
  }
  void finish() {
    showPanelPart(views_.row, used_ > 0);
    // Hides cards that a fuller chest may have left on.
    for (std::size_t i = static_cast<std::size_t>(used_); i < views_.elements.size(); ++i) {
      showPanelPart(views_.elements[i], false);
    }
  }
  const std::vector<std::shared_ptr<engine::Sprite>>* customise() const { return graphics_ ? &graphics_->customiseIcons : nullptr; }
  const std::vector<std::shared_ptr<engine::Sprite>>* puzzles() const { return graphics_ ? &graphics_->puzzlesIcons : nullptr; }

 private:
  const GuaranteedViews& views_;
  const FinalMenuGraphicLib* graphics_;
  int used_ = 0;
};

}  // namespace

std::string chestTitle(const LootboxConfig* config, int rarity) {
  // A kind named "Rare" is looked up as "chestRare"; one listed without a name also falls back to
  // its number.
  const std::string kindName = config && config->name ? Localization::lookupInDictionary("chest" + *config->name)
                                                      : std::to_string(rarity);
  return kindName + " " + lowerCaseWord(Localization::lookupInDictionary("chest"));
}

std::shared_ptr<engine::Sprite> closedChestPicture(const FinalMenuGraphicLib* graphics, int rarity) {
  if (!graphics) return nullptr;
  // The rarity is itself the index, so the library's pictures must stand in rarity order.
  if (rarity >= 0 && rarity < static_cast<int>(graphics->chestsClose.size())) {
    return graphics->chestsClose[static_cast<std::size_t>(rarity)].image;
  }
  engine::logError("No chest picture for rarity " + std::to_string(rarity));
  return nullptr;
}

DropTotals fillDropRows(const std::vector<float>& rates, const DropRowViews& views, const char* listName) {
  DropTotals totals;
  const int count = static_cast<int>(rates.size());
  if (count < kDropRows) {
    engine::logWarning(std::string("Chest drop list \"") + listName + "\" has " + std::to_string(count) +
                       " values, the dialog shows " + std::to_string(kDropRows));
  }
  for (int i = 0; i < kDropRows; ++i) {
    // Reads from the list's end: three values fill the rows with tiers 2, 1, 0; two values give 1,
    // 0 and an empty row.
    const int tier = count - 1 - i;
    const float value = tier >= 0 ? rates[static_cast<std::size_t>(tier)] : 0.0f;
    const int whole = wholeCount(value);
    const float part = std::isfinite(value) ? value - static_cast<float>(whole) : 0.0f;
    const int percent = wholeCount(part * 100.0f);
    if (whole > 0) {
      totals.total += whole;
      if (tier == kEpicTier) totals.epic += whole;
      if (tier == kRareTier) totals.rare += whole;
    }
    if (engine::Text* text = views.texts[static_cast<std::size_t>(i)]) {
      text->gameObject()->setActive(true);
      if (whole > 0) {
        // 2.5 shows "2+" with "50%", 0.25 shows "1?" with "25%", and a plain 1 shows "1" with its
        // percentage hidden.
        text->text = std::to_string(whole) + (percent != 0 ? "+" : "");
      } else {
        text->text = percent != 0 ? "1?" : "0";
      }
    }
    if (engine::Text* fillText = views.fillTexts[static_cast<std::size_t>(i)]) {
      fillText->text = std::to_string(percent) + "%";
      fillText->gameObject()->setActive(percent > 0);
    }
    if (engine::Image* bar = views.fillBars[static_cast<std::size_t>(i)]) {
      engine::RectTransform* rect = bar->rectTransform();
      // The width grows with the fraction: anchored at x = -100, a bar gets 100 for no fraction
      // and 150 for a half.
      rect->setSizeDelta(engine::Vector2(-(1.0f + part) * rect->anchoredPosition().x, rect->sizeDelta().y));
    }
  }
  return totals;
}

std::string counterText(int total) { return total < 1 ? "-" : "X" + std::to_string(total); }

void fillGuaranteedRow(const GuaranteedViews& views, const FinalMenuGraphicLib* graphics, const DropTotals& cosmetics,
                       const DropTotals& pieces) {
  GuaranteedRow row(views, graphics);
  row.add(cosmetics.epic, row.customise(), 1, "epic");
  row.add(pieces.epic, row.puzzles(), 1, "epic");
  row.splitAfterEpics();
  row.add(cosmetics.rare, row.customise(), 0, "rare");
  row.add(pieces.rare, row.puzzles(), 0, "rare");
  row.finish();
}

}  // namespace chest_panel
