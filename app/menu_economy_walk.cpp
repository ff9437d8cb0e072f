/*
 * Walks the bot through the menu's economy: start, wait for and open a chest, browse the shop and
 * buy there, read a room's info, level up a powerup, take a vault reward, then return to Battle.
 * step() handles, in this order, a chest reveal, a dialog change, an outstanding request and an
 * error dialog; when none of these holds the frame and the menu is idle, it calls stage(). A stage
 * sets pending_ when its tap should send a request, and lastSucceeded_ carries the outcome to the
 * code that runs next. sub_ is the position inside a stage.
 */
#include "app/menu_economy_walk.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "app/menu_tab_walk.h"
#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "cosmetics/vault_records.h"
#include "engine/input/input.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "menu/menu.h"
#include "ui/screens/battle_tab_loot_box_button_prefab_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/error_ui.h"
#include "ui/screens/loot_box_back_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/progress_ui.h"

namespace {

using D = DialogsUI;

// The order is the walk itself: step() goes on by adding 1 to the stage, and skipTo(SHOP - 1)
// relies on it too. OVER has to stay last.
enum EconomyStage {
  CHEST_TAP,
  CHEST_START,
  CHEST_STARTED,
  CHEST_OPEN,
  CHEST_OPENED,
  CHEST_REVEALED,
  SHOP,
  SHOP_CATEGORIES,
  SHOP_COIN_PACK,
  SHOP_DEAL,
  PROGRESS,
  PROGRESS_ROOMS,
  PROGRESS_POWERUPS,
  VAULT,
  VAULT_REWARD,
  BATTLE,
  OVER,
};

constexpr double CHEST_READY_LIMIT = 30.0;  // seconds a started chest may take to be ready
constexpr double MOVE_LIMIT = 10.0;         // seconds a move may wait for the menu
constexpr int TAP_EVERY = 20;               // frames between two taps on a reveal

double utcSeconds() { return static_cast<double>(engine::Time::utcNowTicks()) / engine::Time::kTicksPerSecond; }

bool shownNow(const engine::Component* component) { return component && component->gameObject()->activeInHierarchy(); }

std::string textOf(const engine::Ref<engine::Text>& text) { return text ? text->text : std::string(); }

const char* rewardKindName(VaultRewardKind kind) {
  switch (kind) {
    case VaultRewardKind::Gems: return "gems";
    case VaultRewardKind::Gold: return "gold";
    case VaultRewardKind::FutureKeys: return "future keys";
    case VaultRewardKind::Chests: return "chests";
    case VaultRewardKind::SpeedUpDays: return "speed-up days";
    case VaultRewardKind::Cosmetic: return "cosmetic";
  }
  return "reward";
}

// Looks at the part's own active flag, where shownNow also needs its parents active, so a card's
// parts can be read while something above them is hidden.
bool partShown(const engine::Component* part) { return part && part->gameObject()->activeSelf(); }

// What a dealt card shows: its kind by the parts its set-up showed, its header as what.
std::string cardLine(const ShopItemButton& card, const FinalMenuGraphicLib* graphics) {
  // Gold is the fallback when no other test matches. The order counts: a card showing its raw
  // image is a cosmetic whatever else is on, and the gems test, which compares the sprite with the
  // library's first gems image, comes last.
  std::string kind = "gold";
  if (partShown(card.rawItemImage.get())) {
    kind = "cosmetic";
  } else if (partShown(card.powerupLevel.get()) || (card.room && card.room->activeSelf())) {
    kind = "piece";
  } else if (graphics && card.itemImage && !graphics->gems.empty() && card.itemImage->sprite == graphics->gems[0].image) {
    kind = "gems";
  }
  std::string line = "chest card: " + kind + " " + textOf(card.header);
  if (card.lootBoxCardIsDuplicate) line += " duplicate " + std::to_string(card.duplicateGoldValue);
  return line;
}

// The title is part of the result, so step() also reports a dialog whose title changes while it
// stays open. The error is looked for first; an empty string means none of the four is shown.
std::string shownDialogName() {
  if (shownNow(ErrorUI::root.get())) return "error: " + textOf(ErrorUI::SafeArea_ErrorDialog_Text);
  if (shownNow(D::SafeArea_LootBoxDialog.get())) return "chest dialog " + textOf(D::SafeArea_LootBoxDialog_Title);
  if (shownNow(D::SafeArea_InteractionDialog.get())) return "interaction dialog " + textOf(D::SafeArea_InteractionDialog_Title);
  if (shownNow(D::SafeArea_InfoDialog.get())) return "info dialog " + textOf(D::SafeArea_InfoDialog_Title);
  return "";
}

// The open dialog's close button.
engine::Button* closeButton() {
  // When several dialogs are up at once, the info dialog is closed first. Null when none of the
  // three is open; the error dialog is not among them, since step() closes that through its Blur.
  if (shownNow(D::SafeArea_InfoDialog.get())) return D::SafeArea_InfoDialog_CloseButton.get();
  if (shownNow(D::SafeArea_LootBoxDialog.get())) return D::SafeArea_LootBoxDialog_CloseButton.get();
  if (shownNow(D::SafeArea_InteractionDialog.get())) return D::SafeArea_InteractionDialog_CloseButton.get();
  return nullptr;
}

// The cheapest card of the category that can be bought in that currency now, if any.
const MenuUIItem* cheapestBuyable(const Menu& menu, ItemCategoryId category, CurrencyType currency, bool dealOnly) {
  // Points into the menu's own lists, so callers use it at once rather than keep it between
  // frames. The strict < keeps the first of equal prices: 80, 50, 50 gives the second card. Null
  // when no card passes the tests.
  const MenuUIItem* best = nullptr;
  for (const TabCategory& row : menu.shopTab.categories) {
    if (row.itemId != category) continue;
    for (const MenuUIItem& card : row.items) {
      if (!card.buyable || card.owned || card.currency != currency || !card.elements || !card.elements->button) continue;
      if (dealOnly && !(card.shopItem && card.shopItem->isOnDailyDeal)) continue;
      if (Menu::cannotWear(card, menu.characterIsFemale)) continue;
      if (!best || card.priceAmount < best->priceAmount) best = &card;
    }
  }
  return best;
}

int32_t powerupLevelOf(const std::string& id) {
  const std::optional<PowerupMap>& levels = PlayerData::instance->powerupsLevel;
  if (!levels) return 0;
  for (const auto& [name, level] : *levels) {
    if (name == id) return level;
  }
  return 0;
}

}  // namespace

// A null button is passed over without a line, so callers can hand in lookups that found nothing.
// The handler is invoked directly, with no pointer input involved.
void MenuEconomyWalk::click(engine::Button* button, const std::string& what) {
  if (!button) return;
  say_("tap: " + what);
  button->onClick.invoke();
}

// Gives the stage a sub_ of 0 and a fresh clock. When called from inside a stage that then returns
// Done, the target must be one less than the wanted stage, since step() adds 1: skipTo(SHOP - 1)
// sets CHEST_REVEALED and the walk continues at SHOP.
void MenuEconomyWalk::skipTo(int stage) {
  stage_ = stage;
  sub_ = 0;
  stageStart_ = utcSeconds();
}

bool MenuEconomyWalk::waitedTooLong(double seconds) const { return utcSeconds() - stageStart_ > seconds; }

// True once the awaited request is settled. It must first see Services hold a request and then see
// it gone; if none appears within MOVE_LIMIT of stageStart_, the move counts as failed, so the
// walk does not hang on a tap that sent nothing.
bool MenuEconomyWalk::requestAnswered(Menu&) {
  const std::shared_ptr<Request>& request = Services::instance->request;
  if (request) {
    if (!requestSeen_) say_("request: " + pending_);
    requestSeen_ = true;
    return false;
  }
  if (!requestSeen_) {
    if (!waitedTooLong(MOVE_LIMIT)) return false;
    say_("request: " + pending_ + " was not sent");
    lastSucceeded_ = false;
    return true;
  }
  // No error dialog on screen is what counts as success, so this has to be read before step()
  // closes that dialog.
  lastSucceeded_ = !shownNow(ErrorUI::root.get());
  say_(std::string("result: ") + pending_ + (lastSucceeded_ ? " succeeded" : " failed"));
  requestSeen_ = false;
  return true;
}

void MenuEconomyWalk::followReveal(Menu& menu) {
  const LootBoxRevelation& reveal = menu.lootBoxRevelation;
  if (!revealSeen_) {
    revealSeen_ = true;
    cardsTold_ = 0;
    say_("chest reveal: " + std::to_string(std::max(reveal.numberOfCards, 0)) + " cards");
  }
  // cardsTold_ carries over between frames, so each opened card is told once. A negative slot
  // turns into a huge size_t and fails the bounds test.
  for (; cardsTold_ < reveal.openedCards.size(); ++cardsTold_) {
    const auto slot = static_cast<std::size_t>(reveal.openedCards[cardsTold_]);
    if (slot < reveal.cardsPool.size() && reveal.cardsPool[slot]) say_(cardLine(*reveal.cardsPool[slot], menu.graphicsLib.get()));
  }
  if (engine::Time::frameCount() - lastTap_ < TAP_EVERY) return;
  lastTap_ = engine::Time::frameCount();
  if (LootBoxBackUI::Background) LootBoxBackUI::Background->onClick.invoke();
}

bool MenuEconomyWalk::step(Menu& menu) {
  if (stage_ == OVER) return true;
  // 0 means the first call; without this the first timeout would be measured from the clock's zero
  // and be over at once.
  if (stageStart_ == 0) stageStart_ = utcSeconds();
  // An open reveal comes first: while it is active neither the pending request nor the stage is
  // looked at, so the result of opening the chest is told after the reveal has closed.
  if (menu.lootBoxRevelation.isActive) {
    followReveal(menu);
    return false;
  }
  if (revealSeen_) {
    revealSeen_ = false;
    say_("chest reveal: closed");
  }
  const std::string dialog = shownDialogName();
  if (dialog != shownDialog_) {
    shownDialog_ = dialog;
    if (!dialog.empty()) say_("dialog: " + dialog);
  }
  if (!pending_.empty()) {
    if (!requestAnswered(menu)) return false;
    pending_.clear();
  }
  const bool idle = menu.mainMenu.isDirty == 0 && !Services::instance->request;
  if (!idle) return false;
  // An error dialog is read and closed before anything else.
  if (shownNow(ErrorUI::root.get())) {
    click(ErrorUI::Blur.get(), "error dialog closed");
    return false;
  }
  if (stage(menu) == Next::Done) skipTo(stage_ + 1);
  return stage_ == OVER;
}

MenuEconomyWalk::Next MenuEconomyWalk::stage(Menu& menu) {
  PlayerData& player = *PlayerData::instance;
  BattleTab& battle = menu.battleTab;
  const auto slotButton = [&](int slot) -> engine::Button* {
    if (slot < 0 || static_cast<std::size_t>(slot) >= battle.lootBoxes.size() || !battle.lootBoxes[static_cast<std::size_t>(slot)].elementsUI) {
      return nullptr;
    }
    return battle.lootBoxes[static_cast<std::size_t>(slot)].elementsUI->Button.get();
  };
  // Taps the tab's navigation button, then taps again each time MOVE_LIMIT passes without the tab
  // showing. There is no giving up here: the stage ends when the tab is active, which may already
  // be so on the first call, with no tap.
  const auto goTo = [&](MenuTab tab, const char* name) {
    if (menu.activeTab.value == tab) {
      say_(std::string("menu: ") + name);
      return Next::Done;
    }
    if (sub_ == 0 || waitedTooLong(MOVE_LIMIT)) {
      sub_ = 1;
      stageStart_ = utcSeconds();
      click(navigationButton(tab), name);
    }
    return Next::Wait;
  };
  switch (stage_) {
    case CHEST_TAP: {
      // The tutorial's chest first: while it waits no other chest may be started.
      chestSlot_ = -1;
      // Two passes: the first takes only a tutorial chest, the second any chest whose timeTicks is
      // -1, not started. With a plain chest in slot 0 and the tutorial's in slot 1, the first pass
      // picks 1 and the second finds chestSlot_ already set.
      for (const bool tutorial : {true, false}) {
        for (std::size_t i = 0; i < battle.lootBoxes.size() && chestSlot_ < 0; ++i) {
          const PlayerDataLootbox& chest = battle.lootBoxes[i].data;
          if (chest.timeTicks == -1 && (chest.tutorialBox || !tutorial)) chestSlot_ = static_cast<int>(i);
        }
      }
      if (chestSlot_ < 0 || battle.tickingLootBoxId != -1) {
        say_("chest: none waits to be started");
        skipTo(SHOP - 1);
        return Next::Done;
      }
      click(slotButton(chestSlot_), "chest slot " + std::to_string(chestSlot_));
      return Next::Done;
    }
    case CHEST_START:
      if (!shownNow(D::SafeArea_LootBoxDialog.get())) {
        if (!waitedTooLong(MOVE_LIMIT)) return Next::Wait;
        say_("chest: no dialog opened");
        skipTo(SHOP - 1);
        return Next::Done;
      }
      click(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton.get(), "chest dialog: start the timer");
      // Done moves on to CHEST_STARTED at once, but step() holds that stage back until this
      // request is settled.
      pending_ = "start the chest's timer";
      return Next::Done;
    case CHEST_STARTED: {
      const auto at = static_cast<std::size_t>(chestSlot_);
      if (!lastSucceeded_ || at >= player.lootboxes.size()) {
        skipTo(SHOP - 1);
        return Next::Done;
      }
      say_("chest: timer started " + std::to_string(Menu::lootboxOpeningTime(player.lootboxes[at])) + " s");
      if (engine::Button* close = closeButton()) click(close, "close the dialog");
      return Next::Done;
    }
    case CHEST_OPEN: {
      const auto at = static_cast<std::size_t>(chestSlot_);
      if (at >= player.lootboxes.size()) return Next::Done;
      const int64_t end = player.lootboxes[at].timeTicks;
      // An end of 0 or less is no running timer, and a remaining time of 0 or more is not over
      // yet, so both wait, up to CHEST_READY_LIMIT from the stage's start.
      if (end <= 0 || Menu::ticksUntilServerMoment(end) >= 0) {
        if (!waitedTooLong(CHEST_READY_LIMIT)) return Next::Wait;
        say_("chest: not ready in time");
        skipTo(SHOP - 1);
        return Next::Done;
      }
      say_("chest: ready");
      click(slotButton(chestSlot_), "chest slot " + std::to_string(chestSlot_));
      pending_ = "open the chest";
      return Next::Done;
    }
    case CHEST_OPENED:
      if (lastSucceeded_) say_("chest: opened");
      return Next::Done;
    case CHEST_REVEALED:
      // The reveal itself is followed above; its slot is empty once it closed.
      say_("chest: " + std::to_string(battle.lootBoxes.size()) + " chests left in the slots");
      return Next::Done;
    case SHOP:
      return goTo(MenuTab::Shop, "Shop");
    case SHOP_CATEGORIES: {
      // category_ is a counter of its own, apart from sub_, and one category is handled per call:
      // with 4 categories, four calls wait and a fifth ends the stage.
      if (category_ >= static_cast<int>(menu.shopTab.categories.size())) return Next::Done;
      const TabCategory& row = menu.shopTab.categories[static_cast<std::size_t>(category_)];
      ++category_;
      if (row.uiElement && row.uiElement->Button) {
        click(row.uiElement->Button.get(), "shop category " + row.uiElement->Button->gameObject()->name());
        say_("shop: category " + row.uiElement->Button->gameObject()->name() + ", " + std::to_string(row.items.size()) + " cards");
      }
      return Next::Wait;
    }
    case SHOP_COIN_PACK:
    case SHOP_DEAL: {
      // Both purchases share these steps: card tapped, dialog confirmed, result read. The pack is
      // the cheapest Coins card paid in gems; the deal is the cheapest CC card paid in gold that
      // is on the daily deal.
      const bool pack = stage_ == SHOP_COIN_PACK;
      if (sub_ == 0) {
        const MenuUIItem* card = pack ? cheapestBuyable(menu, ItemCategoryId::Coins, CurrencyType::Gems, false)
                                      : cheapestBuyable(menu, ItemCategoryId::CC, CurrencyType::Gold, true);
        if (!card) {
          say_(pack ? "shop: no coin pack the gems pay for" : "shop: no deal cosmetic the gold pays for");
          return Next::Done;
        }
        bought_ = card->id + " (" + card->name + ") for " + card->price + (pack ? " gems" : " gold");
        click(card->elements->button.get(), "shop card " + card->id);
        sub_ = 1;
        stageStart_ = utcSeconds();
        return Next::Wait;
      }
      if (sub_ == 1) {
        if (!shownNow(D::SafeArea_InteractionDialog.get())) {
          if (!waitedTooLong(MOVE_LIMIT)) return Next::Wait;
          say_("shop: no dialog opened");
          return Next::Done;
        }
        click(D::SafeArea_InteractionDialog_ActionButton.get(), "buy");
        pending_ = "buy " + bought_;
        // The stage waits instead of ending, so it is entered again with sub_ 2 once the request
        // has settled, to print the balance and close the dialog.
        sub_ = 2;
        return Next::Wait;
      }
      if (lastSucceeded_) {
        say_("shop: bought " + bought_ + "; gems " + std::to_string(player.gems) + ", gold " + std::to_string(player.gold));
      }
      if (engine::Button* close = closeButton()) click(close, "close the dialog");
      return Next::Done;
    }
    case PROGRESS:
      return goTo(MenuTab::Progress, "Progress");
    case PROGRESS_ROOMS: {
      if (sub_ == 0) {
        click(ProgressUI::TogglePoint_BottomRight_Category1_Rooms.get(), "progress category Rooms");
        sub_ = 1;
        return Next::Wait;
      }
      const std::vector<engine::Ref<PuzzleButton>>& rooms = menu.progressTab.roomPuzzles;
      const auto room = std::find_if(rooms.begin(), rooms.end(), [](const auto& r) { return r && r->infoButton; });
      if (room == rooms.end()) {
        say_("progress: no room row");
        return Next::Done;
      }
      if (sub_ == 1) {
        click((*room)->infoButton.get(), "room info " + (*room)->roomNameIdKeyword);
        sub_ = 2;
        stageStart_ = utcSeconds();
        return Next::Wait;
      }
      engine::RectTransform* bubble = MainMenuUI::SafeArea_Popup.get();
      if (sub_ == 2) {
        if (!menu.popupWindow.isOpen) return waitedTooLong(MOVE_LIMIT) ? Next::Done : Next::Wait;
        say_("progress: room bubble " + textOf(MainMenuUI::SafeArea_Popup_Window_Header) + ": " +
             textOf(MainMenuUI::SafeArea_Popup_Window_Content));
        // A press anywhere closes the bubble.
        const engine::Vector3 at = (*room)->infoButton->transform()->position();
        engine::ScriptedInput::moveMouse({at.x, at.y});
        // Press and release fall in separate calls, which is why sub_ moves to 3 here; the release
        // below is repeated on each call that still finds the bubble up.
        engine::ScriptedInput::pressMouse(0);
        sub_ = 3;
        return Next::Wait;
      }
      engine::ScriptedInput::releaseMouse(0);
      if (bubble && bubble->gameObject()->activeSelf() && !waitedTooLong(MOVE_LIMIT)) return Next::Wait;
      say_("progress: room bubble closed");
      return Next::Done;
    }
    case PROGRESS_POWERUPS: {
      if (sub_ == 0) {
        click(ProgressUI::TogglePoint_BottomRight_Category0_Powerups.get(), "progress category Powerups");
        sub_ = 1;
        return Next::Wait;
      }
      if (sub_ == 1) {
        for (const auto& row : menu.progressTab.powerupPuzzles) {
          for (const PowerupElement& e : row) {
            if (!e.canLevelUp || !e.levelUpShopItem || !e.ui || !e.ui->LevelupButton) continue;
            // Takes the first level-up the gold covers in row order, not the cheapest. With 100
            // gold and prices 150, 80, 20 it picks the one for 80.
            if (e.levelUpShopItem->price > player.gold) continue;
            bought_ = e.id;
            click(e.ui->LevelupButton.get(), "level up " + e.id + " for " + std::to_string(e.levelUpShopItem->price) + " gold");
            sub_ = 2;
            stageStart_ = utcSeconds();
            return Next::Wait;
          }
        }
        say_("progress: no level-up the gold pays for");
        return Next::Done;
      }
      if (sub_ == 2) {
        if (!shownNow(D::SafeArea_InfoDialog.get())) return waitedTooLong(MOVE_LIMIT) ? Next::Done : Next::Wait;
        click(D::SafeArea_InfoDialog_Layout_ActionButton.get(), "buy the level-up");
        pending_ = "level up " + bought_;
        sub_ = 3;
        return Next::Wait;
      }
      if (lastSucceeded_) say_("progress: " + bought_ + " level " + std::to_string(powerupLevelOf(bought_)));
      if (engine::Button* close = closeButton()) click(close, "close the dialog");
      return Next::Done;
    }
    case VAULT:
      return goTo(MenuTab::Vault, "Vault");
    case VAULT_REWARD: {
      VaultTab& vault = menu.vaultTab;
      if (sub_ == 0) {
        for (std::size_t i = 0; i < vault.levelElements.size(); ++i) {
          const VaultButton* level = vault.levelElements[i].get();
          if (!level) continue;
          // A level with a basic reward is taken for that one, even if it has a premium one too;
          // premium is used only where basic is missing. Index 3 with basic gold is told as "F3
          // gold".
          const bool premium = !level->basicReward;
          const std::optional<VaultRewardConfig>& reward = premium ? level->premiumReward : level->basicReward;
          if (!reward) continue;
          bought_ = std::string(premium ? "P" : "F") + std::to_string(i) + " " + rewardKindName(vaultRewardKind(*reward));
          click((premium ? level->premiumButton : level->basicButton).get(), "vault reward " + bought_);
          sub_ = 1;
          stageStart_ = utcSeconds();
          return Next::Wait;
        }
        say_("vault: no reward listed");
        return Next::Done;
      }
      if (sub_ == 1) {
        if (vault.selectedLevelIndex == -1) return waitedTooLong(MOVE_LIMIT) ? Next::Done : Next::Wait;
        if (vault.selectedLevelIsOpenabled) {
          click(shownNow(D::SafeArea_LootBoxDialog.get()) ? D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton.get()
                                                          : D::SafeArea_InteractionDialog_ActionButton.get(),
                "collect");
          pending_ = "collect " + bought_;
          sub_ = 2;
          return Next::Wait;
        }
        if (vault.selectedLevelIsClaimed) {
          say_("vault: " + bought_ + " claimed before");
          return Next::Done;
        }
        // A selected level that is neither openable nor claimed has nothing to collect, so its
        // dialog is just closed and no request is awaited.
        click(closeButton(), "close the dialog");
        say_("vault: insufficient-level dialog closed");
        return Next::Done;
      }
      if (lastSucceeded_) say_("vault: claimed " + bought_);
      return Next::Done;
    }
    // The last stop: once Battle is active step() moves on to OVER, and from then on it returns
    // true at once.
    case BATTLE:
      return goTo(MenuTab::Battle, "Battle");
    default:
      return Next::Done;
  }
}
