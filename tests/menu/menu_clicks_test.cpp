// The menu's click stages against the real scene: the guard, the error layer, the front layer's
// dialogs and prompts, Play and Cancel on the battle tab, and the end of a chest reveal.
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/scene.h"
#include "backend/services/init_params.h"
#include "tests/support/menu_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/error_ui.h"
#include "ui/screens/front_ui.h"
#include "ui/screens/main_menu_ui.h"

namespace {

class MenuClicksTest : public testing_support::MenuSceneTest {
 protected:
  static bool shown(const engine::Component* component) { return component->gameObject()->activeSelf(); }
  static void show(engine::Component* component, bool on = true) { component->gameObject()->setActive(on); }
  int sounds(const std::string& clip) const {
    int count = 0;
    for (const std::string& played : capture.played()) count += played == clip;
    return count;
  }
  testing_support::SoundCapture capture;
};

// While a screen moves or a request is pending nothing acts and nothing sounds, the back key
// included; once both are clear Play acts.
TEST_F(MenuClicksTest, TheGuardDropsEveryClickWhileBusy) {
  struct Case {
    const char* name;
    bool dirty;
    bool pending;
    bool acts;
  };
  for (const Case c : {Case{"moving", true, false, false}, Case{"pending", false, true, false},
                       Case{"free", false, false, true}}) {
    SCOPED_TRACE(c.name);
    Menu* m = start();
    endFade();
    BattleMenuUI::TogglePoint_LookingForMatch->gameObject()->setActive(true);
    if (c.dirty) m->addToIsDirty();
    if (c.pending) putRequest(RequestJob::Refresh, RequestResult::InProgress);
    capture.clear();
    m->onButtonClick(m->androidBackButton.get());
    EXPECT_EQ(m->battleTab.cancellingMatchMaking, c.acts) << "the back key cancels the search";
    EXPECT_EQ(m->androidBackButtonConsumed, c.acts);
    m->androidBackButtonConsumed = false;
    m->battleTab.cancellingMatchMaking = false;
    BattleMenuUI::TogglePoint_LookingForMatch->gameObject()->setActive(false);
    m->onButtonClick(BattleMenuUI::TogglePoint_Battle_Elements_PlayButton.get());
    EXPECT_EQ(sounds("StartBattleButtonClick"), c.acts ? 1 : 0);
    EXPECT_EQ(sounds("CancelButtonClick"), c.acts ? 1 : 0);
    const bool tokenAsked = Services::instance->request && Services::instance->request->job == RequestJob::GetToken;
    EXPECT_EQ(tokenAsked, c.acts);
  }
}

// With the error screen up, only its blur and the back key act: they close it; with an error and
// a front-layer dialog both up, one back press closes the error, the next the front layer.
TEST_F(MenuClicksTest, TheErrorLayerTakesEveryClickWhileItShows) {
  Menu* m = start();
  endFade();
  show(FrontUI::root.get());
  show(FrontUI::SafeArea_Authenticate.get());
  m->showErrorDialog("test");
  m->onButtonClick(BattleMenuUI::TogglePoint_Battle_Elements_PlayButton.get());
  m->onButtonClick(FrontUI::Blur.get());
  EXPECT_FALSE(Services::instance->request) << "Play did nothing";
  EXPECT_TRUE(shown(ErrorUI::root.get()));
  EXPECT_TRUE(shown(FrontUI::SafeArea_Authenticate.get()));
  m->onButtonClick(ErrorUI::Blur.get());
  EXPECT_FALSE(shown(ErrorUI::root.get()));

  m->showErrorDialog("test");
  for (int press = 0; press < 2; ++press) {
    m->androidBackButtonConsumed = false;
    m->onButtonClick(m->androidBackButton.get());
  }
  EXPECT_FALSE(shown(ErrorUI::root.get()));
  EXPECT_FALSE(shown(FrontUI::SafeArea_Authenticate.get()));
  EXPECT_FALSE(shown(FrontUI::root.get()));
}

TEST_F(MenuClicksTest, TheFrontLayerClosesItsDialogsTogether) {
  Menu* m = start();
  endFade();
  struct Case {
    const char* name;
    engine::Component* dialog;
    std::function<engine::Button*(Menu&)> press;
    bool closes;
  };
  const Case cases[] = {
      {"blur over the season notice", FrontUI::SafeArea_SeasonDialog.get(), [](Menu&) { return FrontUI::Blur.get(); }, true},
      {"close over the sign-in choice", FrontUI::SafeArea_Authenticate.get(),
       [](Menu&) { return FrontUI::SafeArea_Authenticate_CloseButton.get(); }, true},
      {"back over the register dialog", FrontUI::SafeArea_RegisterDialog.get(),
       [](Menu& m) { return m.androidBackButton.get(); }, true},
      {"another button", FrontUI::SafeArea_Prompt.get(),
       [](Menu&) { return MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault.get(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(FrontUI::root.get());
    show(FrontUI::Blur.get());
    engine::Component* dialog = c.dialog;
    show(dialog);
    capture.clear();
    m->androidBackButtonConsumed = false;
    m->onButtonClick(c.press(*m));
    EXPECT_EQ(!shown(dialog) && !shown(FrontUI::Blur.get()) && !shown(FrontUI::root.get()), c.closes);
    EXPECT_EQ(sounds("DialogClose"), c.closes ? 1 : 0);
    show(dialog, false);
  }
}

// While the daily offer's notice shows only its button acts: it loads the menu again; the close
// buttons and the back key leave it up.
TEST_F(MenuClicksTest, TheDailyOfferNoticeOnlyAnswersItsButton) {
  Menu* m = start();
  endFade();
  show(FrontUI::root.get());
  show(FrontUI::Blur.get());
  show(FrontUI::SafeArea_DailyOfferEnd.get());
  show(FrontUI::SafeArea_SeasonDialog.get());
  m->onButtonClick(FrontUI::Blur.get());
  m->onButtonClick(m->androidBackButton.get());
  EXPECT_TRUE(shown(FrontUI::SafeArea_DailyOfferEnd.get()) && shown(FrontUI::SafeArea_SeasonDialog.get()));
  const engine::Ref<Menu> old(m);
  click(FrontUI::SafeArea_DailyOfferEnd_ActionButton.get());
  engine::Host::step(2);
  EXPECT_FALSE(old) << "the menu was loaded again";
  EXPECT_TRUE(menu() && menu()->startedUp());
}

// A device account becomes a user-name account only with both fields filled; the password is
// never logged.
TEST_F(MenuClicksTest, RegisteringNeedsBothFields) {
  Menu* m = start();
  endFade();
  Services::instance->authenticatedWith = static_cast<uint32_t>(AuthenticationProvider::DeviceId);
  show(FrontUI::root.get());
  show(FrontUI::SafeArea_RegisterDialog.get());
  FrontUI::SafeArea_RegisterDialog_Username_Text->text = "wren";
  m->onButtonClick(FrontUI::SafeArea_RegisterDialog_Buttons_Register.get());
  EXPECT_FALSE(Services::instance->request) << "no password";
  FrontUI::SafeArea_RegisterDialog_Password->setText("s3cret-word");
  m->onButtonClick(FrontUI::SafeArea_RegisterDialog_Buttons_Register.get());
  ASSERT_TRUE(Services::instance->request);
  EXPECT_EQ(Services::instance->request->job, RequestJob::UpgradeToQuorviaId);
  EXPECT_FALSE(log.contains("s3cret-word"));
}

// The prompt's answers by its question.
TEST_F(MenuClicksTest, ThePromptAnswersByItsQuestion) {
  Menu* m = start();
  endFade();
  show(FrontUI::root.get());
  show(FrontUI::Blur.get());
  show(FrontUI::SafeArea_Prompt.get());
  m->promptQuestion = PromptQuestion::RandomizeCC;
  m->confirmedRng = true;
  m->onButtonClick(FrontUI::SafeArea_Prompt_Option2.get());
  EXPECT_FALSE(m->confirmedRng);
  EXPECT_FALSE(shown(FrontUI::SafeArea_Prompt.get()) || shown(FrontUI::Blur.get()));
  EXPECT_EQ(sounds("DialogClose"), 1);

  // "No" to switching accounts keeps this one and stops asking for the platform's.
  show(FrontUI::Blur.get());
  show(FrontUI::SafeArea_Prompt.get());
  m->promptQuestion = PromptQuestion::Switch;
  InitParams::current().switchUsername = "other";
  Services::instance->usePlatformAuthToken = true;
  m->onButtonClick(FrontUI::SafeArea_Prompt_Option2.get());
  EXPECT_FALSE(shown(FrontUI::SafeArea_Prompt.get()));
  EXPECT_TRUE(shown(FrontUI::Blur.get()) && shown(FrontUI::root.get())) << "the blur and the front stay";
  EXPECT_FALSE(InitParams::current().switchUsername.has_value());
  EXPECT_FALSE(Services::instance->usePlatformAuthToken);
  EXPECT_TRUE(PlayerData::instance->disk->authentication->skipPlatformAuth);
}

// Play asks for a token and slides the search panel in (the chest warning with three chest slots
// only); a second Play while that runs does nothing.
TEST_F(MenuClicksTest, PlayStartsOneSearchAndWarnsOfFullChestSlots) {
  for (const std::size_t slots : {3u, 2u}) {
    SCOPED_TRACE(slots);
    if (Services::instance) Services::instance->request = nullptr;  // the last round's token request
    PlayerData::instance->lootboxes.assign(slots, PlayerDataLootbox{});
    Menu* m = start();
    endFade();
    BattleMenuUI::TogglePoint_LookingForMatch_LootboxWarning->gameObject()->setActive(false);
    capture.clear();
    click(BattleMenuUI::TogglePoint_Battle_Elements_PlayButton.get());
    click(BattleMenuUI::TogglePoint_Battle_Elements_PlayButton.get());
    engine::Host::step();
    EXPECT_EQ(sounds("StartBattleButtonClick"), 1);
    ASSERT_TRUE(Services::instance->request);
    EXPECT_EQ(Services::instance->request->job, RequestJob::GetToken);
    EXPECT_TRUE(shown(BattleMenuUI::TogglePoint_LookingForMatch.get()));
    EXPECT_TRUE(shown(BattleMenuUI::TogglePoint_LookingForMatch_Cancel_Timer.get()));
    EXPECT_FALSE(shown(BattleMenuUI::TogglePoint_LookingForMatch_PlayWithFriends.get()));
    EXPECT_EQ(BattleMenuUI::TogglePoint_LookingForMatch_Cancel_Timer_Text->text, "00 : 00");
    EXPECT_EQ(shown(BattleMenuUI::TogglePoint_LookingForMatch_LootboxWarning.get()), slots == 3);
    EXPECT_EQ(m->mainMenu.isDirty, 1) << "the slide holds clicks";
    EXPECT_FALSE(m->battleTab.initNewMatch) << "no host known yet";
  }
}

// Back while the search panel shows cancels the search even with a dialog of the tab open; the
// dialog stays.
TEST_F(MenuClicksTest, BackCancelsTheSearchWithADialogOpen) {
  Menu* m = start();
  endFade();
  m->toggleBattleTab(false);
  engine::Host::step(40);
  m->battleTab.initNewMatch = true;
  NetClient::instance->status = NetStatus::Connected;
  show(DialogsUI::root.get());
  show(DialogsUI::SafeArea_Settings.get());
  capture.clear();
  pressBack();
  engine::Host::step();
  releaseBack();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].message, NetMessage::CLIENT_STOP_REQUEST_MATCH);
  EXPECT_EQ(dynamic_cast<NetStopRequestMatchData*>(sent[0].data.get())->lobbyId, "");
  EXPECT_TRUE(m->battleTab.cancellingMatchMaking);
  EXPECT_FALSE(m->battleTab.initNewMatch);
  EXPECT_TRUE(shown(DialogsUI::SafeArea_Settings.get()));
  EXPECT_EQ(sounds("CancelButtonClick"), 1);
  EXPECT_FALSE(engine::Host::quitRequested());
}

// The last card of a reveal from chest slot 1 of three: the slot goes, an empty "Lootbox1" is
// added to the group, the seen list shifts, and the running timer follows the slots left.
TEST_F(MenuClicksTest, TheEndOfARevealFromASlotLeavesAnEmptySlotInItsPlace) {
  const int64_t later = engine::Time::utcNowTicks() + 600 * engine::Time::kTicksPerSecond;
  PlayerData::instance->lootboxes = {PlayerDataLootbox{0, 1, -1, false}, PlayerDataLootbox{1, 2, later, false},
                                     PlayerDataLootbox{2, 1, later, false}};
  PlayerData::instance->disk->lastRewardedLootBoxes = std::vector<int32_t>{0, 1, 2};
  Menu* m = start();
  endFade();
  ASSERT_EQ(m->battleTab.tickingLootBoxId, 2);
  // The backend's list after the opening: slot 1 gone, the rest moved up.
  PlayerData::instance->lootboxes = {PlayerDataLootbox{0, 1, -1, false}, PlayerDataLootbox{1, 1, later, false}};
  m->battleTab.selectedLootBox = PlayerDataLootbox{1, 2, later, false};
  m->lootBoxRevelation.isActive = true;
  m->endChestReveal();
  engine::Host::step();
  engine::Transform* group = BattleMenuUI::TogglePoint_BottomRight_Lootboxes_Group.get();
  ASSERT_EQ(group->childCount(), 3);
  EXPECT_EQ(group->getChild(2)->gameObject()->name(), "Lootbox1");
  EXPECT_EQ(m->battleTab.lootBoxes.size(), 2u);
  EXPECT_EQ(m->battleTab.lootBoxes[1].data.id, 1);
  EXPECT_EQ(PlayerData::instance->disk->lastRewardedLootBoxes, List<int32_t>(std::vector<int32_t>{0, 1}));
  EXPECT_EQ(m->battleTab.tickingLootBoxId, 1) << "the last slot that still runs";
  EXPECT_FALSE(m->lootBoxRevelation.isActive);

  // The opened chest was the one ticking: none ticks afterwards.
  m->battleTab.tickingLootBoxId = 0;
  m->battleTab.selectedLootBox = PlayerDataLootbox{0, 1, -1, false};
  m->endChestReveal();
  EXPECT_EQ(m->battleTab.tickingLootBoxId, -1);
}

}  // namespace
