// The menu's once-a-second pass over its clocks in the real scene, the UTC clock and the server
// delta set by the test: the search counter counts passes, the speed-up's start and end rebind
// the chest slots once each, the daily keys the client predicts arrive one a pass up to ten, and
// the chest slots' timers turn ready one tick after their end, with the chest dialog following
// (the other chest's opening time, the skip cost's colours).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "framework/localization/localization.h"
#include "tests/support/menu_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/battle_tab_loot_box_button_prefab_ui.h"
#include "ui/screens/dialogs_ui.h"

namespace {

using BM = BattleMenuUI;
using D = DialogsUI;
constexpr int64_t CLOCK_SECOND = engine::Time::kTicksPerSecond;
constexpr int64_t CLOCK_HOUR = 3600 * CLOCK_SECOND;
// The server's clock runs 90 s behind the device's.
constexpr int64_t CLOCK_DELTA = 90 * CLOCK_SECOND;
constexpr int64_t CLOCK_SERVER_NOW = engine::Time::kUnixEpochTicks + 1'800'000'000LL * CLOCK_SECOND;

bool clockPartShown(const engine::Component* part) { return part && part->gameObject()->activeSelf(); }

class MenuClockTest : public testing_support::MenuSceneTest {
 protected:
  // The menu started with these chests (server times), its opening fade over.
  Menu* open(std::vector<PlayerDataLootbox> chests = {}) {
    Services::serverTimeDelta = CLOCK_DELTA;
    setServerNow(CLOCK_SERVER_NOW);
    for (std::size_t i = 0; i < chests.size(); ++i) chests[i].id = static_cast<int32_t>(i);
    PlayerData::instance->lootboxes = std::move(chests);
    Menu* m = start();
    endFade();
    LootboxConfig kind;
    kind.rarity = 1;
    kind.name = "Silver";
    kind.openingTime = 90;
    Services::instance->lootboxConfigs = {kind};
    Services::instance->config.skipTimerCost = {10, 6};
    setServerNow(CLOCK_SERVER_NOW);
    return m;
  }
  static void setServerNow(int64_t serverTicks) { engine::Time::setUtcNowTicks(serverTicks + CLOCK_DELTA); }
  static int64_t serverNow() { return engine::Time::utcNowTicks() - CLOCK_DELTA; }
  static PlayerDataLootbox chest(int64_t timeTicks, int rarity = 1) {
    PlayerDataLootbox box;
    box.rarity = rarity;
    box.timeTicks = timeTicks;
    return box;
  }
  static BattleTabLootBoxButtonPrefabUI& slot(Menu* m, std::size_t i) { return *m->battleTab.lootBoxes.at(i).elementsUI; }
  static std::string keysText() { return BM::TogglePoint_Battle_Elements_KeysTimer_CountFront->text; }
  static bool keyTimerShown() {
    return clockPartShown(BM::TogglePoint_Battle_Elements_KeysTimer_TimerFront.get()) &&
           clockPartShown(BM::TogglePoint_Battle_Elements_KeysTimer_Fill.get());
  }
  // The chest dialog showing the chest of that slot.
  static void showDialog(Menu* m, std::size_t i) {
    m->battleTab.selectedLootBox = m->battleTab.lootBoxes.at(i).data;
    D::root->gameObject()->setActive(true);
    D::SafeArea_LootBoxDialog->gameObject()->setActive(true);
  }
  static engine::Text* actionText() { return D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Text.get(); }
};

TEST_F(MenuClockTest, TheSearchCounterCountsPassesAndShowsMinutesOfTheHour) {
  Menu* m = open();
  m->battleTab.initNewMatch = true;
  const engine::Text& counter = *BM::TogglePoint_LookingForMatch_Cancel_Timer_Text;
  for (int pass = 0; pass < 65; ++pass) m->updateTimers();
  EXPECT_EQ(counter.text, "01 : 05");
  // A pass while the battle panel slides counts nothing.
  m->battleTab.toggleGame.push_back(nullptr);
  m->updateTimers();
  EXPECT_EQ(counter.text, "01 : 05");
  m->battleTab.toggleGame.clear();
  // However long the passes take, each counts one second: an hour of them reads zero again.
  engine::Time::setUtcNowTicks(engine::Time::utcNowTicks() + 10 * CLOCK_HOUR);
  for (int pass = 65; pass < 3600; ++pass) m->updateTimers();
  EXPECT_EQ(counter.text, "00 : 00");
  EXPECT_EQ(m->battleTab.lookingForMatchTimer, CLOCK_HOUR);
}

TEST_F(MenuClockTest, KeysMissedWhileAwayArriveOneAPassWithTheirSoundAndTheBarThenShowsTheWait) {
  Menu* m = open();
  PlayerData& player = *PlayerData::instance;
  player.maxKeys = 5;
  // Three intervals and ten seconds since the server's last change of the limit.
  player.keyTimeTicks = CLOCK_SERVER_NOW - 3 * CLOCK_HOUR - 10 * CLOCK_SECOND;
  testing_support::SoundCapture sounds;
  const std::vector<std::string> counts{"6/10", "7/10", "8/10", "8/10"};
  for (std::size_t pass = 0; pass < counts.size(); ++pass) {
    SCOPED_TRACE(pass);
    m->battleTab.keysFillTween = nullptr;
    m->updateTimers();
    EXPECT_EQ(keysText(), counts[pass]);
    EXPECT_TRUE(keyTimerShown());
    // The bar and countdown are drawn once the current interval has not yet passed.
    EXPECT_EQ(m->battleTab.keysFillTween != nullptr, pass >= 2);
  }
  EXPECT_EQ(player.keyTimeTicks, CLOCK_SERVER_NOW - 10 * CLOCK_SECOND)
      << "each key starts the next interval where the last ended";
  EXPECT_EQ(std::count(sounds.played().begin(), sounds.played().end(), "KeysTimerEnd"), 3);
  EXPECT_EQ(BM::TogglePoint_Battle_Elements_KeysTimer_TimerFront->text, "00:59:50");
  // The bar moves from its fill to the share still to wait: 3590 of 3600 s.
  const CorvelTween::TweenFloat& fill = *m->battleTab.keysFillTween;
  EXPECT_FLOAT_EQ(fill.start, 1.0f - BM::TogglePoint_Battle_Elements_KeysTimer_Fill->fillAmount());
  EXPECT_FLOAT_EQ(fill.end, 1.0f - 3590.0f / 3600.0f);
  EXPECT_FLOAT_EQ(fill.duration, 0.99f);
}

TEST_F(MenuClockTest, TheKeyLimitStopsTheRefillAtTenOrAboveAndNoTimerHidesIt) {
  struct Case {
    int32_t maxKeys;
    int64_t keyTimeTicks;  // server time; -1 none
    const char* shows;
    int32_t keysAfter;
    bool timerShown;
    bool refillEnds;  // the limit's time becomes -1
  };
  const Case cases[] = {
      {9, CLOCK_SERVER_NOW - CLOCK_HOUR, "10/10", 10, false, true},
      {12, CLOCK_SERVER_NOW - CLOCK_HOUR, "12/10", 12, false, true},
      {9, CLOCK_SERVER_NOW - CLOCK_HOUR + CLOCK_SECOND, "9/10", 9, true, false},
      {4, -1, "4/10", 4, false, true},
  };
  Menu* m = open();
  PlayerData& player = *PlayerData::instance;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    player.maxKeys = c.maxKeys;
    player.keyTimeTicks = c.keyTimeTicks;
    BM::TogglePoint_Battle_Elements_KeysTimer_CountFront->text = std::to_string(c.maxKeys) + "/10";
    m->updateTimers();
    EXPECT_EQ(keysText(), c.shows);
    EXPECT_EQ(player.maxKeys, c.keysAfter);
    EXPECT_EQ(keyTimerShown(), c.timerShown);
    EXPECT_EQ(player.keyTimeTicks == -1, c.refillEnds);
    if (c.timerShown) {
      EXPECT_EQ(BM::TogglePoint_Battle_Elements_KeysTimer_TimerFront->text, "00:00:01");
    }
  }
}

TEST_F(MenuClockTest, TheSpeedUpsStartAndEndRebindTheSlotsOnceEach) {
  Menu* m = open({chest(-1), chest(-1)});
  PlayerData& player = *PlayerData::instance;
  const engine::Text& label = *BM::TogglePoint_BottomRight_Lootboxes_SpeedupText;
  const engine::Text& counter = *BM::TogglePoint_BottomRight_Lootboxes_SpeedupCounter;
  const engine::Image& icon = *BM::TogglePoint_BottomRight_Lootboxes_SpeedupIcon;
  // A rebinding copies the player's chests into the slots: the rarity tells whether one ran.
  auto rebound = [&](int rarity) {
    player.lootboxes[0].rarity = rarity;
    m->updateTimers();
    return m->battleTab.lootBoxes[0].data.rarity == rarity;
  };
  m->updateTimers();
  EXPECT_FALSE(rebound(2)) << "no speed-up yet";
  EXPECT_EQ(label.text, "");
  EXPECT_EQ(icon.color.a, 0.0f);

  player.speedupTicks = CLOCK_SERVER_NOW + 2 * CLOCK_HOUR + 5 * CLOCK_SECOND;
  EXPECT_TRUE(rebound(3));
  EXPECT_EQ(label.text, Localization::lookupInDictionary("speedup"));
  EXPECT_EQ(icon.color, engine::Color::white);
  EXPECT_EQ(counter.text, "02h : 00m");
  EXPECT_FALSE(rebound(4)) << "a running speed-up rebinds once";

  setServerNow(player.speedupTicks);
  EXPECT_TRUE(rebound(0)) << "its end rebinds";
  EXPECT_EQ(label.text, "");
  EXPECT_EQ(counter.text, "");
  EXPECT_EQ(icon.color.a, 0.0f);
  EXPECT_FALSE(rebound(1));
}

TEST_F(MenuClockTest, AChestShowsZeroSecondsAtItsEndAndOpensOneTickLater) {
  Menu* m = open({chest(CLOCK_SERVER_NOW + 30 * CLOCK_SECOND), chest(-1)});
  m->battleTab.tickingLootBoxId = 0;
  testing_support::SoundCapture sounds;
  setServerNow(CLOCK_SERVER_NOW + 30 * CLOCK_SECOND);
  m->updateTimers();
  EXPECT_TRUE(clockPartShown(slot(m, 0).BgTime.get()));
  EXPECT_EQ(slot(m, 0).BgTime_Text->text, "0s");
  EXPECT_FALSE(clockPartShown(slot(m, 1).BgTime.get())) << "no timer";
  EXPECT_TRUE(sounds.played().empty());

  engine::Time::setUtcNowTicks(engine::Time::utcNowTicks() + 1);
  m->updateTimers();
  EXPECT_FALSE(clockPartShown(slot(m, 0).BgTime.get()));
  EXPECT_EQ(slot(m, 0).Image->sprite, m->graphicsLib->chestsOpen[1].image);
  EXPECT_EQ(slot(m, 0).Bg->sprite, m->graphicsLib->lootBoxUnlockedBackground);
  EXPECT_EQ(m->battleTab.tickingLootBoxId, -1);
  EXPECT_EQ(sounds.played(), std::vector<std::string>{"ChestMergeOpenSound"});
  m->updateTimers();
  EXPECT_EQ(sounds.played().size(), 1u) << "a chest opens once";
}

// Chests ready in turn while the dialog shows; the running ones before them in the slots write
// their skip cost first, the chest that turns ready has the last word.
TEST_F(MenuClockTest, TheChestDialogOnAnotherChestShowsItsOpeningTimeWithTheSpeedUpIcon) {
  struct Case {
    const char* name;
    int64_t passAt;  // server time of the pass
    std::size_t dialogSlot;
    bool speedup;
    std::string action;
    bool icon;
  };
  const Case cases[] = {
      {"the ready chest itself", CLOCK_SERVER_NOW + 11 * CLOCK_SECOND, 2, false, "Collect", false},
      {"another chest", CLOCK_SERVER_NOW + 21 * CLOCK_SECOND, 3, false, "01h : 30m", false},
      {"another chest during a speed-up", CLOCK_SERVER_NOW + 31 * CLOCK_SECOND, 3, true, "45m", true},
  };
  Menu* m = open({chest(CLOCK_SERVER_NOW + 30 * CLOCK_SECOND), chest(CLOCK_SERVER_NOW + 20 * CLOCK_SECOND),
                  chest(CLOCK_SERVER_NOW + 10 * CLOCK_SECOND), chest(-1)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::instance->speedupTicks = c.speedup ? CLOCK_SERVER_NOW + CLOCK_HOUR : -1;
    showDialog(m, c.dialogSlot);
    D::SafeArea_LootBoxDialog_LootBoxTimer->gameObject()->setActive(true);
    D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton2->gameObject()->setActive(true);
    setServerNow(c.passAt);
    m->updateTimers();
    EXPECT_EQ(actionText()->text, c.action);
    EXPECT_EQ(actionText()->color, m->graphicsLib->enoughCurrencyTextColor);
    EXPECT_EQ(actionText()->outlineColor, m->graphicsLib->enoughCurrencyTextOutlineColor);
    EXPECT_EQ(clockPartShown(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon.get()), c.icon);
    if (c.icon) {
      EXPECT_TRUE(clockPartShown(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon_Speedup.get()));
    }
    EXPECT_FALSE(clockPartShown(D::SafeArea_LootBoxDialog_LootBoxTimer.get()));
    EXPECT_FALSE(clockPartShown(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton2.get()));
  }
}

TEST_F(MenuClockTest, ARunningChestInTheDialogShowsItsSkipCostInTheColoursOfTheGems) {
  // 25 minutes left: three blocks of ten minutes at 6 gems.
  Menu* m = open({chest(CLOCK_SERVER_NOW + 25 * 60 * CLOCK_SECOND)});
  showDialog(m, 0);
  for (const int32_t gems : {18, 17}) {
    SCOPED_TRACE(gems);
    PlayerData::instance->gems = gems;
    m->updateTimers();
    EXPECT_EQ(actionText()->text, "18");
    const bool affordable = gems >= 18;
    EXPECT_EQ(actionText()->color,
              affordable ? m->graphicsLib->enoughCurrencyTextColor : m->graphicsLib->notEnoughCurrencyTextColor);
    EXPECT_EQ(actionText()->outlineColor, affordable ? m->graphicsLib->enoughCurrencyTextOutlineColor
                                                     : m->graphicsLib->notEnoughCurrencyTextOutlineColor);
    EXPECT_EQ(D::SafeArea_LootBoxDialog_LootBoxTimer_Text->text, "25m : 00s");
    EXPECT_EQ(slot(m, 0).BgTime_Text->text, "25m : 00s");
  }
}

}  // namespace
