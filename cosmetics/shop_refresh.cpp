// The shop tab following the player: owned, affordable and wearable goods, the piece counts on
// powerup piece cards, the daily deal's end and countdown, the highlighted category while the list
// scrolls, the "new" badges, and the tab's entry and clicks. Every moment compared here is a UTC
// moment: the deal's end, the last visit and the clock.
#include <algorithm>
#include <array>
#include <string>

#include "backend/save/save_data.h"
#include "backend/services/services.h"
#include "cosmetics/shop_text.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/time.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/audio/corvel_audio.h"
#include "framework/localization/localization.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/shop_ui.h"

namespace {

// Brings the built shop rows into line with the player's data and with the scroll position, all
// through the shared shopTab. refreshShopUI works out which entries are owned and sets their
// cards; refreshNotificationsShop and shopCardClick read those flags, so it has to run before
// them. refreshDailyDealTimer supplies the deal's end that the badges compare with the last visit
// in the save. A category click stores the selection and asks for centring, which
// updateShopScrollArea carries out on a later frame, and the same method moves the selection when
// the list is scrolled by hand.
constexpr int64_t DAY_TICKS = 24 * 3600 * engine::Time::kTicksPerSecond;
// Caps the number written on a badge, not the count itself: 120 unseen goods show as 99.
constexpr int MAX_BADGE_COUNT = 99;

// Null for a missing component as well as for a transform that is no RectTransform, so callers
// test one pointer for both.
engine::RectTransform* rectOfShopPart(const engine::Component* component) {
  return component ? dynamic_cast<engine::RectTransform*>(component->transform()) : nullptr;
}

void showShopPart(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->setActive(shown);
}
// Switches the component's whole game object, not the component alone.
template <class C>
void showShopPart(const engine::Ref<C>& component, bool shown) {
  if (component) component->gameObject()->setActive(shown);
}

// Both sides are lowered before the comparison, so case never decides ownership. The name comes
// without its code prefix: "room3_2", not "PZL_room3_2".
bool ownsPuzzle(const std::string& name) {
  const std::string wanted = shop_text::lower(name);
  const std::vector<std::string>& owned = PlayerData::instance->unlockedPuzzles;
  return std::any_of(owned.begin(), owned.end(), [&](const std::string& entry) { return shop_text::lower(entry) == wanted; });
}

// Whether a cosmetic's card shows for this body: colours, unisex goods and the body's own goods
// always; the other body's only when they are marked for one body alone (and so say so).
bool wearableCard(const MenuUIItem& entry, bool female) {
  if (!entry.shopItem || entry.isColor || entry.shopItem->isUnisex) return true;
  const ShopItem& good = *entry.shopItem;
  // For a female body, a good marked isMale is hidden; with isMaleOnly it stays on show, and
  // refreshShopUI writes "maleOnly" in place of its price.
  const bool otherBody = female ? good.isMale : good.isFemale;
  return !otherBody || good.isMaleOnly || good.isFemaleOnly;
}

bool ownsCosmetic(int32_t id) {
  const std::vector<int32_t>& owned = PlayerData::instance->ccSaveData.unlockedItems;
  return std::find(owned.begin(), owned.end(), id) != owned.end();
}

// A powerup piece card: a puzzle piece whose code names no room.
bool powerupPieceCard(const MenuUIItem& entry) {
  return entry.shopCategory == ItemCategoryId::Puzzles && shop_text::lower(entry.id).find("room") == std::string::npos;
}

float scrollContentWidth(const engine::ScrollRect& list) {
  return list.content ? list.content->rect().width : 0.0f;
}

float scrollViewWidth(const engine::ScrollRect& list) {
  const engine::RectTransform* own = rectOfShopPart(&list);
  return own ? own->rect().width : 0.0f;
}

}  // namespace

// Recomputes the state from scratch on each call, so it can be repeated after any change of the
// player's goods, currency or body. It leaves the "new" badges alone; they need
// refreshNotificationsShop afterwards.
void Menu::refreshShopUI() {
  // 1.
  float cardWidth = 0.0f;
  // One card is measured for the whole tab: every shown card counts with the width of the first
  // row's first card.
  if (!shopTab.categories.empty() && !shopTab.categories[0].items.empty() &&
      rectOfShopPart(shopTab.categories[0].items[0].elements.get())) {
    cardWidth = rectOfShopPart(shopTab.categories[0].items[0].elements.get())->rect().width;
  } else {
    engine::logWarning("Shop: the first category has no card to measure; the rows are measured without cards");
  }
  float spacing = 0.0f;
  if (ShopUI::TogglePoint_ScrollArea_Viewport_Area) {
    if (auto* layout = ShopUI::TogglePoint_ScrollArea_Viewport_Area->gameObject()->getComponent<engine::HorizontalLayoutGroup>()) {
      spacing = layout->spacing;
    }
  }
  // The counters live for one refresh and span all rows. Kept any longer, they would go on
  // numbering the cards from the previous refresh and shift the levels shown.
  PowerupCounter ownedCounter;
  PowerupCounter notOwnedCounter;
  const PlayerData& player = *PlayerData::instance;

  // 2.
  for (TabCategory& category : shopTab.categories) {
    float rowWidth = 0.0f;
    for (MenuUIItem& e : category.items) {
      // Reset first, because the checks below only ever change these flags one way.
      e.buyable = true;
      e.owned = false;
      std::string label;
      bool show = true;
      bool priceTag = true;
      // Drops the four characters before the name: "PZL_room3_2" becomes "room3_2". The min
      // matters for malformed short codes, since substr throws when it starts past the end; they
      // yield an empty name instead.
      if (e.shopCategory == ItemCategoryId::Puzzles && ownsPuzzle(e.id.substr(std::min<std::size_t>(4, e.id.size())))) {
        label = Localization::lookupInDictionary("owned");
        e.owned = true;
        priceTag = false;
      }
      if (e.shopCategory == ItemCategoryId::CC && e.shopItem) {
        const ShopItem& good = *e.shopItem;
        // Ownership is tested before the body, so an owned good reads "owned" even when it is made
        // for the other body.
        if (ownsCosmetic(e.customiseId)) {
          label = Localization::lookupInDictionary("owned");
          e.owned = true;
          priceTag = false;
        } else if (!e.isColor && !good.isUnisex) {
          if (characterIsFemale && good.isMaleOnly) {
            label = Localization::lookupInDictionary("maleOnly");
            priceTag = false;
          } else if (!characterIsFemale && good.isFemaleOnly) {
            label = Localization::lookupInDictionary("femaleOnly");
            priceTag = false;
          }
        }
        // Cosmetics alone can be hidden; entries of the other categories keep show at true.
        show = wearableCard(e, characterIsFemale);
      }
      // 4. Judged by the price's own currency only.
      if ((e.currency == CurrencyType::Gems && player.gems < e.priceAmount) ||
          (e.currency == CurrencyType::Gold && player.gold < e.priceAmount)) {
        // Says nothing about ownership or body, and a price in a currency other than gems or gold
        // leaves the entry buyable.
        e.buyable = false;
      }
      // 5.
      ShopItemButton* card = e.elements.get();
      // The entry's flags are already set here, so an entry without a card still counts as owned
      // or not for the badges and clicks.
      if (!card) continue;
      card->gameObject()->setActive(show);
      // Leaves before the width is added, so a hidden card takes no room in the row's background.
      if (!show) continue;
      // 6.
      showShopPart(card->priceTagGems, priceTag && e.currency == CurrencyType::Gems);
      showShopPart(card->priceTagCoins, priceTag && e.currency == CurrencyType::Gold);
      if (card->image && graphicsLib) {
        // The sign is tested before the cast, which would turn -1 into a huge index. An unknown
        // tier keeps the card's present sprite.
        if (e.priceCategory >= 0 && static_cast<std::size_t>(e.priceCategory) < graphicsLib->menuCardTiers.size()) {
          card->image->sprite = graphicsLib->menuCardTiers[static_cast<std::size_t>(e.priceCategory)];
        } else {
          engine::logWarning("Shop: no card tier " + std::to_string(e.priceCategory) + " for " + e.id);
        }
      }
      // An owned or one-body label takes the place of the number.
      if (card->price) card->price->text = label.empty() ? std::to_string(e.priceAmount) : label;
      // 7.
      if (powerupPieceCard(e)) {
        // The second part is the powerup's name: "PZL_abc_2" splits into "PZL", "abc" and "2". A
        // code without "_" gives an empty name.
        const std::vector<std::string> parts = shop_text::split(e.id);
        const std::string puzzle = parts.size() > 1 ? shop_text::lower(parts[1]) : std::string();
        showShopPart(card->powerupLevel, true);
        const int colour = getPowerupLevelColorIndex(puzzle);
        if (card->powerupLevel && graphicsLib && static_cast<std::size_t>(colour) < graphicsLib->powerupColors.size()) {
          card->powerupLevel->color = graphicsLib->powerupColors[static_cast<std::size_t>(colour)];
        }
        // Advances a counter, so it must run once per card and in the order of the cards.
        e.level = powerupLevel(puzzle, e.owned, ownedCounter, notOwnedCounter);
        if (card->powerupLevelText) card->powerupLevelText->text = std::to_string(e.level);
      } else {
        showShopPart(card->powerupLevel, false);
      }
      // 8.
      rowWidth += spacing + cardWidth;
    }
    // 9.
    if (category.divider && category.divider->background) {
      engine::RectTransform* row = category.divider->background->rectTransform();
      const engine::RectTransform* own = rectOfShopPart(category.divider.get());
      // Each card has added its width and one spacing; one more spacing closes the row. Three
      // cards of 200 with a spacing of 20 give 660 + 20 = 680.
      row->setSizeDelta({spacing + rowWidth, own ? own->rect().height : row->sizeDelta().y});
    }
  }
}

// Numbers the cards of one powerup and turns the number into a piece count from 0 to 3. Unowned
// cards count up from the owned pieces and owned cards count down from them: with 2 pieces, the
// first unowned card shows 3, the first owned card 2 and the second owned card 1.
int32_t Menu::powerupLevel(const std::string& puzzleName, bool owned, PowerupCounter& ownedCounter,
                           PowerupCounter& notOwnedCounter) const {
  PowerupCounter& counter = owned ? ownedCounter : notOwnedCounter;
  // Counts the current card too, so the first card has a = 1.
  const int32_t a = ++counter[puzzleName];
  const int32_t value = owned ? 1 - a : a;
  int32_t pieces = 0;
  bool known = false;
  if (const auto& owners = PlayerData::instance->powerupsOwnedPieces) {
    for (const auto& [name, count] : *owners) {
      // An exact comparison; refreshShopUI passes the name already lowered.
      if (name == puzzleName) {
        pieces = count;
        known = true;
        break;
      }
    }
  }
  if (!known) engine::logWarning("Shop: no piece count for the powerup " + puzzleName + "; counted as 0");
  return std::clamp(value + pieces, 0, 3);
}

// The green sets are asked first, so a name in both lists gets 1. The 0 stands for a name in
// neither list and for a missing library alike.
int32_t Menu::getPowerupLevelColorIndex(const std::string& puzzleName) const {
  if (!graphicsLib) return 0;
  const auto holds = [&](const std::vector<PuzzleSet>& sets) {
    return std::any_of(sets.begin(), sets.end(), [&](const PuzzleSet& set) { return set.name == puzzleName; });
  };
  if (holds(graphicsLib->powerupsGreen)) return 1;
  if (holds(graphicsLib->powerupRed)) return 2;
  return 0;
}

void Menu::refreshDailyDealTimer() {
  // The deal ends 5 s after the first UTC midnight after the last pull; the pull's fraction of a
  // second stays. Before the first listing no deal is known and its end stays unset.
  const int64_t pulled = Services::instance->lastItemsUpdateTime;
  if (pulled <= 0) return;
  const int64_t fraction = pulled % engine::Time::kTicksPerSecond;
  // Cuts the pull down to its day's midnight. A pull at 13:20:07.25 gives 00:00 of that day, a
  // fraction of 0.25 s, and so an end at 00:00:05.25 on the next day. The clock plays no part, so
  // repeated calls give the same end until a new pull.
  const int64_t midnight = pulled - pulled % DAY_TICKS;
  shopTab.newDailyDealTime = midnight + fraction + DAY_TICKS + 5 * engine::Time::kTicksPerSecond;
}

// Negative once the deal is over, and also while its end is still unset.
int64_t Menu::dailyDealTimeLeft() const { return shopTab.newDailyDealTime - engine::Time::utcNowTicks(); }

// Works out the end again before showing it, so the countdown follows a new pull without further
// calls.
void Menu::updateShopTimers() {
  refreshDailyDealTimer();
  const std::string text =
      shop_text::upper(Localization::lookupInDictionary("dailyDeal")) + "\n" + formatTimespan(dailyDealTimeLeft(), false);
  // The rows are picked by position, and both get the same text. If row 1 is missing, so is row 2,
  // hence the break.
  for (std::size_t i : {std::size_t{1}, std::size_t{2}}) {
    if (i >= shopTab.categories.size()) break;
    const engine::Ref<CategoryDivider>& divider = shopTab.categories[i].divider;
    if (divider && divider->dealTimer) divider->dealTimer->text = text;
  }
}

void Menu::updateShopScrollArea() {
  // 1.
  if (centerShopScrollAreaOnFrame > 0 && engine::Time::frameCount() >= centerShopScrollAreaOnFrame) {
    // Runs once per request: the -1 below clears the frame that shopCategoryClick set.
    centerShopScrollArea();
    centerShopScrollAreaOnFrame = -1;
  }
  // 2.
  engine::ScrollRect* list = ShopUI::TogglePoint_ScrollArea.get();
  // A list at rest keeps its selection, so a clicked category is not replaced by whichever one
  // fills the view.
  if (!list || list->velocity().x == 0.0f) return;
  // 3.
  const float view = scrollViewWidth(*list);
  // The normalized position covers the part of the content that exceeds the view: content 3000,
  // view 1000 and position 0.25 make the visible span 500 to 1500.
  const float left = list->horizontalNormalizedPosition() * (scrollContentWidth(*list) - view);
  const float right = left + view;
  // 4-5.
  std::array<int, 5> counts{};
  for (const TabCategory& category : shopTab.categories) {
    for (const MenuUIItem& e : category.items) {
      const engine::RectTransform* card = rectOfShopPart(e.elements.get());
      const auto kind = static_cast<std::size_t>(e.shopCategory);
      // A negative category casts to a huge value, so this one test passes over ids on both sides
      // of the array.
      if (!card || kind >= counts.size()) continue;
      const float x = card->anchoredPosition().x;
      if (x >= left && x <= right) ++counts[kind];
    }
  }
  // The category with the most cards in view wins; a tie goes to the lower id, and no card in view
  // gives 0. The id then serves as a row index, which relies on the categories standing in
  // ItemCategoryId order.
  const int candidate = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  // 6.
  if (candidate == shopTab.selectedCategoryIndex) return;
  shopTab.selectedCategoryIndex = candidate;
  shopCategoryButtonsColorChange();
  // The sounds are shifted by one: category 0 plays entry 1.
  const auto sound = static_cast<std::size_t>(candidate + 1);
  if (audioLib && sound < audioLib->ShopCategorySounds.size() && audioLib->ShopCategorySounds[sound]) {
    CorvelAudio::play2D(audioLib->ShopCategorySounds[sound], 0.0f);
  }
}

void Menu::centerShopScrollArea() {
  engine::ScrollRect* list = ShopUI::TogglePoint_ScrollArea.get();
  const auto selected = static_cast<std::size_t>(shopTab.selectedCategoryIndex);
  // A negative selection has become a huge index by the cast, so the size test stops it as well.
  if (!list || shopTab.categories.empty() || selected >= shopTab.categories.size()) return;
  const engine::RectTransform* first = rectOfShopPart(shopTab.categories[0].divider.get());
  const engine::RectTransform* chosen = rectOfShopPart(shopTab.categories[selected].divider.get());
  if (!first || !chosen) return;
  const float offset = chosen->anchoredPosition().x - first->anchoredPosition().x;
  // The distance from the first header as a share of the scrollable width: 500 of 3000 - 1000 is
  // 0.25.
  const float target = engine::Mathf::inverseLerp(0.0f, scrollContentWidth(*list) - scrollViewWidth(*list), offset);
  // Starts at the present position, so the list does not jump, and replaces the tween of an
  // earlier click.
  shopTab.scrollAreaCenteringTween =
      CorvelTween::tweenFloat(list->horizontalNormalizedPosition(), target, TWEEN_SHORT_DURATION);
  shopCategoryButtonsColorChange();
}

void Menu::shopCategoryButtonsColorChange() {
  // Keeps one slot per category, so that a tween and its button share an index.
  shopTab.buttonIconTween.resize(shopTab.categories.size());
  for (std::size_t i = 0; i < shopTab.categories.size(); ++i) {
    const engine::Ref<ShopCategoryElementPrefabUI>& button = shopTab.categories[i].uiElement;
    if (!button || !button->Background) continue;
    const bool selected = static_cast<int>(i) == shopTab.selectedCategoryIndex;
    shopTab.buttonIconTween[i] =
        CorvelTween::tweenCol(button->Background.get(), selected ? engine::Color::white : unselectedColor, ICON_IMAGE_TWEEN_DURATION);
  }
}

// Needs the owned flags of refreshShopUI and the deal's end of refreshDailyDealTimer to be
// current.
void Menu::refreshNotificationsShop() {
  SaveData& disk = *PlayerData::instance->disk;
  if (!disk.lastSeenShopCategory) disk.lastSeenShopCategory = std::vector<int32_t>();
  std::vector<int32_t>& seen = *disk.lastSeenShopCategory;
  // 1. A visit before the current deal began saw another deal.
  if (disk.lastShopEnterTicks < shopTab.newDailyDealTime - DAY_TICKS) {
    seen.clear();
    SaveData::flush();
  }
  // 2-3.
  int total = 0;
  for (TabCategory& category : shopTab.categories) {
    if (category.itemId != ItemCategoryId::Puzzles && category.itemId != ItemCategoryId::CC) continue;
    const bool unseen = std::find(seen.begin(), seen.end(), static_cast<int32_t>(category.itemId)) == seen.end();
    int count = 0;
    for (const MenuUIItem& e : category.items) {
      ShopItemButton* card = e.elements.get();
      // Taken off first, so a badge from an earlier refresh does not stay on a good that is now
      // owned or seen.
      if (card) showShopPart(card->notification, false);
      if (!unseen || e.owned) continue;
      if (card) showShopPart(card->notification, true);
      // A cosmetic hidden for this body is left out, so the number agrees with the cards on show.
      if (category.itemId == ItemCategoryId::Puzzles || wearableCard(e, characterIsFemale)) ++count;
    }
    if (ShopCategoryElementPrefabUI* button = category.uiElement.get()) {
      showShopPart(button->Button_NotificationIconPrefab, count > 0);
      if (count > 0 && button->Button_NotificationIconPrefab_Text) {
        button->Button_NotificationIconPrefab_Text->text = std::to_string(std::min(MAX_BADGE_COUNT, count));
      }
    }
    total += count;
  }
  // 4.
  engine::Image* badge = MainMenuUI::SafeArea_Navigation_Bar_Buttons_Shop_Notification.get();
  if (!badge) return;
  badge->gameObject()->setActive(total >= 1);
  if (total < 1) return;
  // The number is the text on the badge's first child; the child count is checked before that
  // child is asked for.
  if (engine::Text* text = badge->transform()->childCount() > 0
                               ? badge->transform()->getChild(0)->gameObject()->getComponent<engine::Text>()
                               : nullptr) {
    text->text = std::to_string(std::min(MAX_BADGE_COUNT, total));
  }
}

// Once the stamp is moved, refreshNotificationsShop takes the last visit as belonging to the
// running deal, so a seen list from an older deal is cleared only by a badge refresh made before
// this call.
void Menu::enterShopTab() {
  // The visit is kept in UTC, the clock the deal's start is compared on.
  PlayerData::instance->disk->lastShopEnterTicks = engine::Time::utcNowTicks();
  SaveData::flush();
  refreshShopUI();
}

bool Menu::shopCategoryClick(int index) {
  // A list still moving would let updateShopScrollArea overwrite the clicked category with the one
  // in view.
  if (ShopUI::TogglePoint_ScrollArea) ShopUI::TogglePoint_ScrollArea->stopMovement();
  centerShopScrollAreaOnFrame = engine::Time::frameCount() + 1;
  // Compared before the assignment below. Centring is asked for even when the category was already
  // selected, since the player may have scrolled away from it.
  const bool changed = index != shopTab.selectedCategoryIndex;
  shopTab.selectedCategoryIndex = index;
  return changed;
}

// True means the click may go on; a bad index or an owned good gives false and changes nothing.
bool Menu::shopCardClick(int categoryIndex, int itemIndex) {
  if (categoryIndex < 0 || static_cast<std::size_t>(categoryIndex) >= shopTab.categories.size()) return false;
  const TabCategory& category = shopTab.categories[static_cast<std::size_t>(categoryIndex)];
  if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= category.items.size()) return false;
  if (category.items[static_cast<std::size_t>(itemIndex)].owned) return false;
  SaveData& disk = *PlayerData::instance->disk;
  if (!disk.lastSeenShopCategory) disk.lastSeenShopCategory = std::vector<int32_t>();
  std::vector<int32_t>& seen = *disk.lastSeenShopCategory;
  // One click marks the good's whole category as seen, and the save and the badges are touched
  // just the first time.
  if (std::find(seen.begin(), seen.end(), static_cast<int32_t>(category.itemId)) == seen.end()) {
    seen.push_back(static_cast<int32_t>(category.itemId));
    SaveData::flush();
    refreshNotificationsShop();
  }
  return true;
}
