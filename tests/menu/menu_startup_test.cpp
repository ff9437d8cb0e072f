// The menu's start-up against the real scene: the save's bookkeeping (filled only where missing,
// written at most once), the prompt after a won match, the music, the provisional name, the
// order of the click handlers, the chest slots, a start-up whose screen lacks an object, and
// the focus hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "backend/notifications_os.h"
#include "engine/object/object.h"
#include "platform/ads.h"
#include "platform/notifications.h"
#include "platform/store_review.h"
#include "tests/support/menu_harness.h"
#include "tests/support/room_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/battle_tab_loot_box_button_prefab_ui.h"
#include "ui/screens/credits_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/error_ui.h"
#include "ui/screens/front_ui.h"
#include "ui/screens/loot_box_front_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/menu_background_ui.h"

namespace {

using testing_support::FileWrites;

class MenuStartupTest : public testing_support::MenuSceneTest {
 protected:
  int linesOf(const char* file) const {
    std::ifstream in(dir / file);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
  }
};

TEST_F(MenuStartupTest, BookkeepingFillsOnlyWhatIsMissingAndWritesTheSaveAtMostOnce) {
  struct Case {
    const char* name;
    bool present;            // every list present
    bool onlyNotifications;  // osNotificationIds present, the rest missing
    int writes;
  };
  // A pending request keeps the frame's daily-deal step, which writes the save too, from running.
  start();
  putRequest(RequestJob::Refresh, RequestResult::InProgress);
  for (const Case c : {Case{"fresh save", false, false, 1}, Case{"all present", true, false, 0},
                       Case{"only the notification ids", false, true, 1}}) {
    SCOPED_TRACE(c.name);
    PlayerData& player = *PlayerData::instance;
    player.ccSaveData.unlockedItems = {7, 9};
    player.unlockedPuzzles = {"Room1_piece", "COMBINE_Room2", "squid_1", "PirateROOM_3"};
    player.lootboxes = {PlayerDataLootbox{0, 1, -1, false}, PlayerDataLootbox{1, 2, -1, false}};
    SaveData& disk = *player.disk;
    disk.lastUnlockedItems = c.present ? List<int32_t>(std::vector<int32_t>{1}) : std::nullopt;
    disk.lastRoomPuzzles = c.present ? List<std::string>(std::vector<std::string>{"x"}) : std::nullopt;
    disk.lastRewardedLootBoxes = c.present ? List<int32_t>(std::vector<int32_t>{}) : std::nullopt;
    disk.lastSeenShopCategory = c.present ? List<int32_t>(std::vector<int32_t>{3}) : std::nullopt;
    disk.lastShopEnterTicks = c.present ? 5 : -1;
    disk.osNotificationIds =
        c.present || c.onlyNotifications ? List<std::string>(std::vector<std::string>{}) : std::nullopt;
    const int64_t now = engine::Time::utcNowTicks();

    FileWrites writes(dir.path(), SaveData::SAVE_FILE_NAME);
    ASSERT_TRUE(start()->startedUp());
    EXPECT_EQ(writes.take(), c.writes);
    if (c.present) {
      EXPECT_EQ(disk.lastUnlockedItems, List<int32_t>(std::vector<int32_t>{1}));
      EXPECT_EQ(disk.lastShopEnterTicks, 5);
      continue;
    }
    EXPECT_EQ(disk.lastUnlockedItems, List<int32_t>(std::vector<int32_t>{7, 9}));
    EXPECT_EQ(disk.lastRoomPuzzles, List<std::string>(std::vector<std::string>{"Room1_piece", "PirateROOM_3"}));
    EXPECT_EQ(disk.lastRewardedLootBoxes, List<int32_t>(std::vector<int32_t>{0, 1}));
    EXPECT_EQ(disk.lastSeenShopCategory, List<int32_t>(std::vector<int32_t>{}));
    EXPECT_NEAR(static_cast<double>(now - disk.lastShopEnterTicks), 24.0 * 3600 * engine::Time::kTicksPerSecond,
                2.0 * engine::Time::kTicksPerSecond);
    EXPECT_TRUE(disk.osNotificationIds.has_value());
  }
}

// Odd win counts from five on ask for a review unless the save says it was asked; even ones
// show an interstitial; a lost match or fewer wins show nothing, and a second load nothing.
TEST_F(MenuStartupTest, AWonMatchAsksForAReviewOrShowsAnAdByItsWinCount) {
  engine::ReviewClient::configure("");
  int reviews = 0;
  int ads = 0;
  for (const bool won : {false, true}) {
    for (const int wins : {4, 5, 6, 7}) {
      for (const bool asked : {false, true}) {
        SCOPED_TRACE(std::to_string(won) + " " + std::to_string(wins) + " " + std::to_string(asked));
        PlayerData::instance->matchesWon = wins;
        PlayerData::instance->disk->askedForRating = asked;
        Menu::menuParams.lastMatchWon = won;
        start();
        engine::Host::step();  // the review's answer arrives a frame later
        const bool review = won && wins >= 5 && wins % 2 == 1 && !asked;
        const bool ad = won && wins >= 5 && wins % 2 == 0;
        reviews += review;
        ads += ad;
        EXPECT_EQ(linesOf(engine::ReviewClient::FILE_NAME), reviews);
        EXPECT_EQ(linesOf(engine::Ads::FILE_NAME), ads);
        EXPECT_FALSE(Menu::menuParams.lastMatchWon);
      }
    }
  }
  // The flag was consumed: the next load prompts nothing.
  start();
  engine::Host::step();
  EXPECT_EQ(linesOf(engine::ReviewClient::FILE_NAME), reviews);

  engine::ReviewClient::configure("no store");
  PlayerData::instance->matchesWon = 5;
  PlayerData::instance->disk->askedForRating = false;
  Menu::menuParams.lastMatchWon = true;
  start();
  engine::Host::step();
  EXPECT_TRUE(log.contains("Failed GooglePlay review"));
  EXPECT_EQ(linesOf(engine::ReviewClient::FILE_NAME), reviews);
}

TEST_F(MenuStartupTest, TheMusicStartsOnlyWithoutAHandOver) {
  start();
  ASSERT_TRUE(Menu::soundtrack);
  EXPECT_EQ(Menu::soundtrack->corvelClip, menu()->audioLib->Music);
  const CorvelSoundRef first = Menu::soundtrack;
  start();
  EXPECT_EQ(Menu::soundtrack, first) << "the kept music plays on";
}

TEST_F(MenuStartupTest, ANewPlayerGetsAProvisionalNameFromTheGlobalRandomSource) {
  auto random = std::make_unique<testing_support::ScriptedGlobalRandom>(std::vector<int>{42}, std::vector<float>{});
  auto* draws = random.get();
  engine::Random::setGenerator(std::move(random));
  PlayerData::instance->displayName.clear();
  PlayerData::instance->setInitialDisplayName = false;
  start();
  ASSERT_FALSE(draws->draws.empty());
  EXPECT_EQ(draws->draws.back(), (std::pair<int, int>{10, 999}));
  ASSERT_TRUE(Services::instance->request);
  EXPECT_EQ(Services::instance->request->job, RequestJob::ChangeDisplayName);
}

TEST_F(MenuStartupTest, ClickHandlersRunInTheirOrderAndTheScreensAreSetUp) {
  Menu* m = start();
  ASSERT_TRUE(m->startedUp());
  // The menu's own, the privacy button's, the customise tab's.
  ASSERT_EQ(CorvelUI::state->buttonClickDelegates.size(), 3u);
  auto* second = CorvelUI::state->buttonClickDelegates[1].target<void (*)(engine::Button*)>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(*second, &Menu::onPrivacyButtonClick);
  EXPECT_EQ(m->activeTab.value, MenuTab::Battle);
  EXPECT_EQ(m->mainMenu.isDirty, 1) << "the opening fade holds clicks";
  EXPECT_EQ(m->mainMenu.navigationButtonsTransform.size(), 5u);
  EXPECT_EQ(m->mainMenu.navigationButtonsTextTransform[2]->gameObject()->name(), "Text");
  EXPECT_NEAR(m->patternDir.x, -0.3660254f, 1e-6f);
  EXPECT_NEAR(m->patternDir.y, -1.3660254f, 1e-6f);
  EXPECT_EQ(CreditsUI::SafeArea_Version->text,
            "v" + Services::versionString + "\nSDK level: " + std::to_string(NotificationsOS::androidSdkLevel));
  // The four settings labels end with the smallest auto size, auto-sizing off.
  const std::array<engine::Text*, 4> labels{DialogsUI::SafeArea_Settings_Background_DataPrivacyButton_Text.get(),
                                            DialogsUI::SafeArea_Settings_Background_ButtonRate_Background_Text.get(),
                                            DialogsUI::SafeArea_Settings_Background_ButtonCredits_Background_Text.get(),
                                            DialogsUI::SafeArea_Settings_Background_ConnectMain_Button_Text.get()};
  for (engine::Text* label : labels) {
    EXPECT_FALSE(label->enableAutoSizing);
    EXPECT_EQ(label->fontSize, labels[3]->fontSize);
  }
  EXPECT_LT(labels[3]->fontSize, 40.0f) << "the longest label sized down";
  // The banner stands beside the character's elements.
  ASSERT_TRUE(m->bannerDisplay);
  EXPECT_EQ(m->bannerDisplay->transform()->parent(), m->characterElements->transform()->parent());
  // The first layout, two frames after the start-up, hides the reveal's screens again.
  EXPECT_TRUE(LootBoxFrontUI::root->gameObject()->activeSelf());
  engine::Host::step(2);
  EXPECT_FALSE(LootBoxFrontUI::root->gameObject()->activeSelf());
  EXPECT_EQ(m->canvasStartPositionsFrame, -1);
  // The fade ends after a second: clicks count, the front screen goes (for a player past the
  // tutorial, whom the hand on that screen leaves alone).
  PlayerData& player = *PlayerData::instance;
  player.firstPlay = true;
  player.matchesWon = 2;
  player.gold = 0;
  player.sawNameChangeTutorialPopup = player.sawCCTutorialPopup = true;
  player.openedVaultLevels.insert({0, false});
  m->refreshTutorialFlags();
  endFade();
  EXPECT_FALSE(FrontUI::root->gameObject()->activeSelf());
}

// Chest slots: one per chest; ready ones open, running ones with their time left (the last of
// them ticks), at least three children with empty slots after the chests, one shake list each.
TEST_F(MenuStartupTest, ChestSlotsShowTheirChestsAndFillUpToThree) {
  const int64_t now = engine::Time::utcNowTicks();
  const int64_t second = engine::Time::kTicksPerSecond;
  struct Case {
    std::vector<PlayerDataLootbox> chests;
    int children;
    int ticking;
  };
  const Case cases[] = {
      {{}, 3, -1},
      {{PlayerDataLootbox{0, 1, now - 10 * second, false}}, 3, -1},
      {{PlayerDataLootbox{0, 1, -1, false}, PlayerDataLootbox{1, 2, now + 90 * second, false},
        PlayerDataLootbox{2, 1, now + 30 * second, false}, PlayerDataLootbox{3, 3, now - second, false}},
       4,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chests.size());
    PlayerData::instance->lootboxes = c.chests;
    Menu* m = start();
    engine::Transform* group = BattleMenuUI::TogglePoint_BottomRight_Lootboxes_Group.get();
    ASSERT_EQ(group->childCount(), c.children);
    for (int i = 0; i < c.children; ++i) EXPECT_EQ(group->getChild(i)->gameObject()->name(), "Lootbox" + std::to_string(i));
    ASSERT_EQ(m->battleTab.lootBoxes.size(), c.chests.size());
    EXPECT_EQ(m->battleTab.chestShakeRotTweens.size(), c.chests.size());
    EXPECT_EQ(m->battleTab.tickingLootBoxId, c.ticking);
    const FinalMenuGraphicLib& pictures = *m->graphicsLib;
    for (std::size_t i = 0; i < c.chests.size(); ++i) {
      const PlayerDataLootbox& chest = c.chests[i];
      BattleTabLootBoxButtonPrefabUI& view = *m->battleTab.lootBoxes[i].elementsUI;
      const bool ready = chest.timeTicks > 0 && chest.timeTicks < now;
      const auto& shown = ready ? pictures.chestsOpen : pictures.chestsClose;
      EXPECT_EQ(view.Image->sprite, shown[static_cast<std::size_t>(chest.rarity)].image) << i;
      EXPECT_EQ(view.Bg->sprite == pictures.lootBoxUnlockedBackground, ready) << i;
      EXPECT_EQ(view.BgTime_Text->text.empty(), ready || chest.timeTicks <= 0) << i;
    }
    if (c.chests.size() == 4) {
      EXPECT_EQ(m->battleTab.lootBoxes[2].elementsUI->BgTime_Text->text, "30s");
    }
  }
}

// A chest ready at the start sounds 0.45 s before the opening fade ends, not at once.
TEST_F(MenuStartupTest, AReadyChestSoundsJustBeforeTheFadeEnds) {
  testing_support::SoundCapture sounds;
  PlayerData::instance->lootboxes = {PlayerDataLootbox{0, 1, engine::Time::utcNowTicks() - 1, false}};
  start();
  auto played = [&] { return std::count(sounds.played().begin(), sounds.played().end(), "ChestMergeOpenSound"); };
  engine::Host::step(30);
  EXPECT_EQ(played(), 0);
  engine::Host::step(6);
  EXPECT_EQ(played(), 1);
}

// A screen without one of its objects stops the start-up: one error line, and the menu does
// nothing, not even with a click or the back key.
TEST_F(MenuStartupTest, AStartUpThatFailsLeavesTheMenuIdle) {
  ASSERT_TRUE(engine::SceneManager::loadScene("Menu"));
  engine::destroyImmediate(CorvelUI::findUIElement("ErrorUI/Blur"));
  log.clear();
  engine::Host::step();
  Menu* m = menu();
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->startedUp());
  int errors = 0;
  for (const auto& entry : log.entries()) errors += entry.level >= engine::LogLevel::Error;
  EXPECT_EQ(errors, 1);
  pressBack();
  engine::Host::step(3);
  releaseBack();
  engine::Host::step(2);
  EXPECT_FALSE(engine::Host::quitRequested());
  for (const auto& entry : log.entries()) errors -= entry.level >= engine::LogLevel::Error;
  EXPECT_EQ(errors, 0) << "nothing more was logged";
}

// A regained focus acts on a tapped notification at once with no dialog open, else later; the
// launch link is read again in both cases.
TEST_F(MenuStartupTest, FocusDefersTheNotificationCheckWhileADialogShows) {
  Menu* m = start();
  endFade();
  engine::Host::focus(true);
  EXPECT_FALSE(m->checkOSNotification);
  DialogsUI::root->gameObject()->setActive(true);
  log.clear();
  engine::Host::focus(true);
  EXPECT_TRUE(m->checkOSNotification);
  EXPECT_TRUE(log.contains("invite path"));
}

}  // namespace
