// The battle tab's chest clicks in the menu scene: what a tap on each slot does by the chests'
// timers, the tutorial chest's gate and the analytics, the first look that clears a badge, and
// the chest dialog's action and video buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "backend/analytics.h"
#include "backend/save/player_data.h"
#include "backend/save/save_data.h"
#include "backend/services/services.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "tests/support/analytics_lines.h"
#include "tests/support/menu_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/battle_tab_loot_box_button_prefab_ui.h"
#include "ui/screens/dialogs_ui.h"

namespace {

using D = DialogsUI;
constexpr int64_t TICKS_PER_SECOND = engine::Time::kTicksPerSecond;
constexpr int64_t LOCKED = -1;
constexpr int64_t NOW = engine::Time::kUnixEpochTicks + 1'800'000'000LL * TICKS_PER_SECOND;

bool partShown(const engine::Component* component) { return component && component->gameObject()->activeSelf(); }

PlayerDataLootbox chestAt(int id, int64_t timeTicks, bool tutorial = false) {
  return PlayerDataLootbox{id, 1, timeTicks, tutorial};
}

class MenuChestClicksTest : public testing_support::MenuSceneTest {
 protected:
  // The menu with these chests in its slots, a 30-minute chest kind skipped in 10-minute blocks
  // of 6 gems, and the clock at NOW on both sides.
  Menu* open(const std::vector<PlayerDataLootbox>& chests) {
    Services::serverTimeDelta = 0;
    engine::Time::setUtcNowTicks(NOW);
    PlayerData::instance->lootboxes = chests;
    PlayerData::instance->disk->lastRewardedLootBoxes = std::vector<int32_t>{};
    Menu* m = start();
    endFade();
    LootboxConfig kind;
    kind.rarity = 1;
    kind.name = "Silver";
    kind.openingTime = 30;
    Services::instance->lootboxConfigs = {kind};
    Services::instance->config.skipTimerCost = {10, 6};
    engine::Time::setUtcNowTicks(NOW);
    return m;
  }
  static engine::Button* slotButton(Menu& m, std::size_t slot) { return m.battleTab.lootBoxes.at(slot).elementsUI->Button.get(); }
  static RequestJob* job() { return Services::instance->request ? &Services::instance->request->job : nullptr; }
  static void forgetRequest() { Services::instance->request = nullptr; }
  // The action the dialog shows: the gem icon for gems, a time on the button for starting the
  // timer, the button's text untouched for none.
  static DialogAction shownAction() {
    if (partShown(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon_Gems.get())) return DialogAction::BuyWithGems;
    return actionText()->text == UNTOUCHED ? DialogAction::None : DialogAction::UnlockInTime;
  }
  static engine::Text* actionText() { return D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Text.get(); }
  static void closeDialog(Menu& m) {
    m.closeLootBoxDialog(false, false);
    actionText()->text = UNTOUCHED;
  }
  static inline const std::string UNTOUCHED = "untouched";
  testing_support::SoundCapture capture;
};

// A ready chest opens at once without a dialog; otherwise the first rule that fits: the ticking
// chest offers its skip with the video, a locked one while none ticks starts its timer, a locked
// one while another ticks opens now for its whole cost, anything else offers nothing.
TEST_F(MenuChestClicksTest, ASlotTapFollowsTheChestsTimers) {
  const int64_t running = NOW + 15 * 60 * TICKS_PER_SECOND;
  const int64_t ended = NOW - TICKS_PER_SECOND;
  struct Case {
    const char* name;
    std::vector<int64_t> timers;
    int ticking;
    std::size_t slot;
    bool opensAtOnce;
    DialogAction action;
    bool video;
    std::string actionText;
  };
  const Case cases[] = {
      {"ready while another ticks", {running, ended, LOCKED}, 0, 1, true, DialogAction::None, false, UNTOUCHED},
      {"the ticking chest", {running, LOCKED, LOCKED}, 0, 0, false, DialogAction::BuyWithGems, true, "12"},
      {"locked while none ticks", {LOCKED, LOCKED}, -1, 1, false, DialogAction::UnlockInTime, false, "30m"},
      {"running while none is counted ticking", {running, LOCKED}, -1, 0, false, DialogAction::None, false, UNTOUCHED},
      {"locked while another ticks", {running, LOCKED, LOCKED}, 0, 2, false, DialogAction::BuyWithGems, false, "18"},
      {"running while another ticks", {running, running}, 1, 0, false, DialogAction::None, false, UNTOUCHED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PlayerDataLootbox> chests;
    for (std::size_t i = 0; i < c.timers.size(); ++i) chests.push_back(chestAt(static_cast<int>(i), c.timers[i]));
    Menu* m = open(chests);
    m->battleTab.tickingLootBoxId = c.ticking;
    actionText()->text = UNTOUCHED;
    m->onButtonClick(slotButton(*m, c.slot));
    ASSERT_TRUE(m->battleTab.selectedLootBox);
    EXPECT_EQ(m->battleTab.selectedLootBox->id, static_cast<int>(c.slot));
    EXPECT_EQ(job() && *job() == RequestJob::LootboxOpen, c.opensAtOnce);
    EXPECT_EQ(partShown(D::SafeArea_LootBoxDialog.get()), !c.opensAtOnce);
    if (!c.opensAtOnce) {
      EXPECT_EQ(shownAction(), c.action);
      EXPECT_EQ(partShown(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton2.get()), c.video);
    }
    EXPECT_EQ(actionText()->text, c.actionText);
    EXPECT_TRUE(log.contains("lootbox clicked: Button " + std::to_string(c.slot)));
    forgetRequest();
  }
}

// While the tutorial chest waits, only starting its timer shows the dialog (sent as a tutorial
// chest click); any other tap only logs. Without it, starting a timer and the other actions
// send their own events.
TEST_F(MenuChestClicksTest, TheTutorialChestGatesTheDialogAndTheEvents) {
  struct Case {
    const char* name;
    bool hasTutorialChest;
    std::vector<PlayerDataLootbox> chests;
    std::size_t slot;
    bool dialog;
    std::vector<std::string> events;
    bool tutorialFlag;
  };
  const int64_t running = NOW + 60 * TICKS_PER_SECOND;
  const Case cases[] = {
      {"another chest while the tutorial's waits", true, {chestAt(0, LOCKED, true), chestAt(1, LOCKED)}, 1, false, {}, false},
      {"the tutorial chest", true, {chestAt(0, LOCKED, true), chestAt(1, LOCKED)}, 0, true, {"LootboxClick"}, true},
      {"the tutorial chest ticking", true, {chestAt(0, running, true)}, 0, false, {}, false},
      {"a locked chest", false, {chestAt(0, LOCKED)}, 0, true, {"LootboxClick"}, false},
      {"a ticking chest", false, {chestAt(0, running)}, 0, true, {"LootboxOnTimerClick"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu* m = open(c.chests);
    m->hasTutorialLootbox = c.hasTutorialChest;
    Analytics::sentEvents.clear();
    Analytics::sentEventPairs.clear();
    const std::size_t before = testing_support::analyticsNames().size();
    m->onButtonClick(slotButton(*m, c.slot));
    EXPECT_EQ(partShown(D::SafeArea_LootBoxDialog.get()), c.dialog);
    const std::vector<nlohmann::json> lines = testing_support::analyticsLines();
    std::vector<std::string> events;
    for (std::size_t i = before; i < lines.size(); ++i) events.push_back(lines[i]["name"]);
    EXPECT_EQ(events, c.events);
    if (!events.empty() && events[0] == "LootboxClick") {
      EXPECT_EQ(lines[before]["parameters"]["tutorial"], c.tutorialFlag);
    }
    EXPECT_TRUE(log.contains("lootbox clicked: Button " + std::to_string(c.slot)));
    closeDialog(*m);
  }
}

// The first look at a chest clears its badge, adds it to the seen list and writes the save once;
// the next look writes nothing.
TEST_F(MenuChestClicksTest, TheFirstLookAtAChestIsSavedOnce) {
  Menu* m = open({chestAt(0, LOCKED), chestAt(1, LOCKED)});
  testing_support::FileWrites writes(dir.path(), SaveData::SAVE_FILE_NAME);
  BattleTabLootBoxButtonPrefabUI& view = *m->battleTab.lootBoxes[1].elementsUI;
  view.Notification->gameObject()->setActive(true);
  writes.take();
  m->onButtonClick(slotButton(*m, 1));
  EXPECT_FALSE(partShown(view.Notification.get()));
  EXPECT_EQ(PlayerData::instance->disk->lastRewardedLootBoxes, List<int32_t>(std::vector<int32_t>{1}));
  EXPECT_EQ(writes.take(), 1);
  closeDialog(*m);
  m->onButtonClick(slotButton(*m, 1));
  EXPECT_EQ(PlayerData::instance->disk->lastRewardedLootBoxes, List<int32_t>(std::vector<int32_t>{1}));
  EXPECT_EQ(writes.take(), 0);
}

// The dialog's action button: with a timer running it skips when the gems cover the cost, else
// the dialog closes for the shop; with none running it opens an ended chest and starts any other.
// The same sound plays in every case, also without a chest.
TEST_F(MenuChestClicksTest, TheDialogsActionSkipsOpensOrStarts) {
  const int64_t running = NOW + 15 * 60 * TICKS_PER_SECOND;  // skipping costs 12 gems
  struct Case {
    const char* name;
    int64_t timer;
    int ticking;
    int gems;
    bool selected;
    std::optional<RequestJob> request;
    bool dialogStays;
  };
  const Case cases[] = {
      {"skip with the gems it costs", running, 0, 12, true, RequestJob::LootboxSkip, true},
      {"skip one gem short", running, 0, 11, true, std::nullopt, false},
      {"open an ended chest", NOW - TICKS_PER_SECOND, -1, 0, true, RequestJob::LootboxOpen, true},
      {"start a locked chest", LOCKED, -1, 0, true, RequestJob::LootboxStartTimer, true},
      {"start a chest not ended", running, -1, 0, true, RequestJob::LootboxStartTimer, true},
      {"no chest selected", LOCKED, -1, 0, false, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu* m = open({chestAt(0, c.timer)});
    m->showLootBoxDialog(chestAt(0, c.timer), DialogAction::None, -1, false);
    engine::Host::step(30);  // the dialog has opened
    m->battleTab.tickingLootBoxId = c.ticking;
    if (c.selected) m->battleTab.selectedLootBox = chestAt(0, c.timer);
    PlayerData::instance->gems = c.gems;
    capture.clear();
    m->onButtonClick(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton.get());
    EXPECT_EQ(job() ? std::optional<RequestJob>(*job()) : std::nullopt, c.request);
    forgetRequest();
    engine::Host::step(30);
    EXPECT_EQ(partShown(D::SafeArea_LootBoxDialog.get()), c.dialogStays);
    EXPECT_EQ(std::count(capture.played().begin(), capture.played().end(), "ShopCategorySounds5"), 1);
  }
}

// The video button asks for the ad of the chest the dialog shows, and nothing without one.
TEST_F(MenuChestClicksTest, TheVideoButtonAsksForTheChestsAd) {
  Menu* m = open({chestAt(0, NOW + 60 * TICKS_PER_SECOND)});
  m->onButtonClick(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton2.get());
  EXPECT_EQ(job(), nullptr);
  m->battleTab.selectedLootBox = chestAt(0, NOW + 60 * TICKS_PER_SECOND);
  m->onButtonClick(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton2.get());
  ASSERT_NE(job(), nullptr);
  EXPECT_EQ(*job(), RequestJob::Ad);
}

// A tap raised by the toolkit reaches the slot through the menu's event queue.
TEST_F(MenuChestClicksTest, ASlotTapComesThroughTheEventQueue) {
  Menu* m = open({chestAt(0, LOCKED)});
  click(slotButton(*m, 0));
  engine::Host::step();
  EXPECT_TRUE(partShown(D::SafeArea_LootBoxDialog.get()));
  EXPECT_TRUE(log.contains("lootbox clicked: Button 0"));
}

}  // namespace
