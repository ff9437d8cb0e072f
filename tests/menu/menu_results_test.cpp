// The menu's request results and its redraw from backend data, against the real scene: each job
// by its outcome, the two prompts (names shown as typed, never read as markup), the match awards
// asked for next, the local notifications planned from the chests and the daily keys, and the
// chest slots rebound only when they match the chests.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/notifications.h"
#include "backend/services/init_params.h"
#include "tests/support/menu_harness.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/error_ui.h"
#include "ui/screens/front_ui.h"

namespace {

class MenuResultsTest : public testing_support::MenuSceneTest {
 protected:
  Menu* settled() {
    Menu* m = start();
    endFade();
    log.clear();
    return m;
  }
  // Puts the request in the slot and lets one frame consume it.
  void consume(RequestJob job, RequestResult result, std::optional<std::string> error = std::nullopt,
               RequestError type = RequestError::None) {
    putRequest(job, result, std::move(error), type);
    engine::Host::step();
  }
  static bool errorShown() { return ErrorUI::root->gameObject()->activeSelf(); }
};

// Every failure ends in the error screen, its text "<Job> " and the error, except the two that
// ask the player instead; success reacts by its job; the slot is empty afterwards.
TEST_F(MenuResultsTest, EachJobReactsByItsOutcomeAndAFailureShowsTheErrorScreen) {
  Menu* m = settled();
  const RequestJob jobs[] = {RequestJob::UpgradeToQuorviaId, RequestJob::PlatformConnect, RequestJob::ChangeDisplayName,
                             RequestJob::SaveCC, RequestJob::LootboxStartTimer, RequestJob::LootboxOpen,
                             RequestJob::LootboxSkip, RequestJob::VaultOpen, RequestJob::GetMatchAwards,
                             RequestJob::Buy, RequestJob::Refresh, RequestJob::Ad};
  for (RequestJob job : jobs) {
    for (const RequestResult result : {RequestResult::Succeded, RequestResult::Failed}) {
      SCOPED_TRACE(std::string(requestJobName(job)) + (result == RequestResult::Failed ? " failed" : " done"));
      ErrorUI::root->gameObject()->setActive(false);
      log.clear();
      consume(job, result, result == RequestResult::Failed ? std::optional<std::string>("{\"e\":1}") : std::nullopt);
      EXPECT_FALSE(Services::instance->request);
      EXPECT_EQ(errorShown(), result == RequestResult::Failed);
      if (result == RequestResult::Failed) {
        EXPECT_TRUE(log.contains(std::string("Menu error dialog: <") + requestJobName(job) + "> {\"e\":1}"));
      }
      if (job == RequestJob::ChangeDisplayName) {
        ASSERT_TRUE(m->mainMenu.windowScaleTween) << "the name's dialog closes either way";
        EXPECT_EQ(m->mainMenu.windowScaleTween->transform.get(), DialogsUI::SafeArea_ChangeNameDialog->transform());
      }
    }
  }
  // A failure without an error text still has one: the job's name.
  ErrorUI::root->gameObject()->setActive(false);
  consume(RequestJob::Refresh, RequestResult::Failed);
  EXPECT_TRUE(log.contains("Menu error dialog: <Refresh> "));
}

// The user name is taken: the prompt asks to switch to that account (the typed name shown as it
// stands), and no error screen shows; the platform account belongs to another player: the fixed
// English question names that player.
TEST_F(MenuResultsTest, TheTwoPromptsAskInsteadOfTheErrorScreen) {
  Menu* m = settled();
  FrontUI::root->gameObject()->setActive(true);
  FrontUI::SafeArea_RegisterDialog->gameObject()->setActive(true);
  FrontUI::SafeArea_RegisterDialog_Username_Text->text = "<b>wren</b>";
  consume(RequestJob::UpgradeToQuorviaId, RequestResult::Failed, "{}", RequestError::UsernameTaken);
  EXPECT_FALSE(errorShown());
  EXPECT_TRUE(FrontUI::SafeArea_Prompt->gameObject()->activeSelf());
  EXPECT_TRUE(FrontUI::SafeArea_RegisterDialog->gameObject()->activeSelf()) << "it stays underneath";
  EXPECT_EQ(m->promptQuestion, PromptQuestion::Switch);
  EXPECT_EQ(InitParams::current().switchUsername, "<b>wren</b>");
  EXPECT_EQ(FrontUI::SafeArea_Prompt_Text->parsedText(),
            "An account named <b>wren</b> already exists. Do you want to sign in with it?");

  Services::instance->platformUsername = "gamer-9";
  Services::instance->platformDisplayName = "<i>Gamer</i>";
  consume(RequestJob::PlatformConnect, RequestResult::Failed, "{}", RequestError::SwitchError);
  EXPECT_FALSE(errorShown());
  EXPECT_EQ(FrontUI::SafeArea_Prompt_Title->text, "Account");
  EXPECT_EQ(FrontUI::SafeArea_Prompt_Text->parsedText(),
            "Account with name <i>Gamer</i> is already linked, do you wish to switch accounts?");
  EXPECT_EQ(FrontUI::SafeArea_Prompt_Option1_Text->text, "Yes");
  EXPECT_EQ(InitParams::current().switchUsername, "gamer-9");

  // Another failure of the upgrade closes the dialog and shows the error.
  consume(RequestJob::UpgradeToQuorviaId, RequestResult::Failed, "{}");
  EXPECT_FALSE(FrontUI::SafeArea_RegisterDialog->gameObject()->activeSelf());
  EXPECT_TRUE(errorShown());
}

// A token with the connection down connects and starts the search; a failed one ends a started
// connection and marks the search as cancelled, with the error text prefixed.
TEST_F(MenuResultsTest, ATokensOutcomeConnectsOrCancelsTheSearch) {
  Menu* m = settled();
  NetClient::instance->status = NetStatus::Connected;
  consume(RequestJob::GetToken, RequestResult::Succeded);
  EXPECT_FALSE(m->battleTab.initNewMatch) << "already connected: the token goes out as it is";
  consume(RequestJob::GetToken, RequestResult::Failed, "{\"error\":\"x\"}");
  EXPECT_TRUE(m->battleTab.cancellingMatchMaking);
  EXPECT_TRUE(log.contains("Menu error dialog: Disconnected, error:\r\n<GetToken> {\"error\":\"x\"}"));
}

TEST_F(MenuResultsTest, PendingMatchAwardsAreAskedForOnceTheSlotIsEmpty) {
  settled();
  PlayerData::instance->hasUnretrievedMatchAwards = true;
  putRequest(RequestJob::Refresh, RequestResult::Succeded);
  bool refilled = false;
  menu()->stepObserver = [&](int step, bool) {
    if (step == 11) refilled = Services::instance->request && Services::instance->request->job == RequestJob::GetMatchAwards;
  };
  engine::Host::step();
  EXPECT_TRUE(refilled);
}

// At most one chest notification, the first chest whose timer ends in the future (not the
// tutorial's); the ten-keys one fires when the refill reaches ten: none at ten keys, the running
// interval's end at nine, nine intervals after it at none.
TEST_F(MenuResultsTest, TheRedrawPlansOneChestAndOneTenKeysNotification) {
  settled();
  const int64_t now = engine::Time::utcNowTicks();
  const int64_t second = engine::Time::kTicksPerSecond;
  const int64_t localOffset = engine::Time::localNowTicks() - now;
  PlayerData& player = *PlayerData::instance;
  player.lootboxes = {PlayerDataLootbox{0, 1, now - second, false}, PlayerDataLootbox{1, 4, now + 50 * second, true},
                      PlayerDataLootbox{2, 2, now + 100 * second, false}, PlayerDataLootbox{3, 3, now + 20 * second, false}};
  struct Case {
    int maxKeys;
    std::optional<int64_t> tenKeysIn;  // seconds from now
  };
  player.keyTimeTicks = now - 600 * second;  // the current interval began ten minutes ago
  for (const Case c : {Case{10, std::nullopt}, Case{9, 3000}, Case{0, 3000 + 9 * 3600}}) {
    SCOPED_TRACE(c.maxKeys);
    player.maxKeys = c.maxKeys;
    menu()->serverRefresh();
    std::vector<engine::LocalNotification> scheduled;
    for (const engine::LocalNotification& n : engine::Notifications::all()) {
      if (engine::Notifications::status(n.id) == engine::NotificationStatus::Scheduled) scheduled.push_back(n);
    }
    ASSERT_EQ(scheduled.size(), c.tenKeysIn ? 2u : 1u);
    EXPECT_EQ(scheduled[0].group, "lootbox");
    EXPECT_EQ(scheduled[0].fireLocalTicks, now + 100 * second + localOffset) << "the first future chest in list order";
    if (c.tenKeysIn) {
      EXPECT_EQ(scheduled[1].group, "keys");
      EXPECT_NEAR(static_cast<double>(scheduled[1].fireLocalTicks - (now + localOffset)),
                  static_cast<double>(*c.tenKeysIn * second), 1.0 * second);
    }
  }
}

// The chest slots take the fresh records only when they match the chests in number; an open
// chest dialog then shows its chest's fresh record.
TEST_F(MenuResultsTest, TheRedrawRebindsTheChestSlotsOnlyWhenTheCountsAgree) {
  PlayerData::instance->lootboxes = {PlayerDataLootbox{0, 1, -1, false}, PlayerDataLootbox{1, 1, -1, false}};
  Menu* m = settled();
  m->battleTab.selectedLootBox = PlayerDataLootbox{1, 1, -1, false};
  PlayerData::instance->lootboxes = {PlayerDataLootbox{0, 3, -1, false}, PlayerDataLootbox{1, 2, 77, false},
                                     PlayerDataLootbox{2, 2, -1, false}};
  m->serverRefresh();
  EXPECT_EQ(m->battleTab.lootBoxes[1].data.rarity, 1) << "three chests for two slots: not rebound";
  PlayerData::instance->lootboxes.pop_back();
  m->serverRefresh();
  EXPECT_EQ(m->battleTab.lootBoxes[1].data.rarity, 2);
  EXPECT_EQ(m->battleTab.selectedLootBox->timeTicks, 77);
}

}  // namespace
