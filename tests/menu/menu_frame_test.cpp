// The menu's frame against the real scene: the order of its steps, what a click started and what
// a finished request is in the same frame, the match request sent once, the back key's routes,
// the re-layout after rotations, the daily deal's end and the time-out each acted on once, a
// connection lost during a search, and the hand-stepped tweens: the tab change's phases, the
// dialog window's end, the spinner, the battle panel's slide and the magnifier.
#include <gtest/gtest.h>

#include <cmath>

#include "backend/net/net_client.h"
#include "engine/device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "framework/tween/tween_create.h"
#include "tests/support/menu_harness.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/customise_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/error_ui.h"
#include "ui/screens/front_ui.h"
#include "ui/screens/main_menu_ui.h"

namespace {

class MenuFrameTest : public testing_support::MenuSceneTest {
 protected:
  int logged(const std::string& text) const {
    int count = 0;
    for (const auto& entry : log.entries()) count += entry.message.find(text) != std::string::npos;
    return count;
  }
  static std::shared_ptr<CorvelTween::TweenAnchorPos> slide(engine::RectTransform* rect, float x, float seconds) {
    return CorvelTween::tweenAnchorPos(rect, engine::Vector3(x, 0, 0), seconds);
  }
};

TEST_F(MenuFrameTest, TheStepsRunInTheirOrderAndARequestIsSeenAfterTheClicks) {
  Menu* m = start();
  endFade();
  std::vector<int> order;
  std::optional<RequestResult> atStep11;
  m->stepObserver = [&](int step, bool) {
    order.push_back(step);
    if (step == 11 && Services::instance->request) atStep11 = Services::instance->request->result;
  };
  click(BattleMenuUI::TogglePoint_Battle_Elements_PlayButton.get());
  engine::Host::step();
  ASSERT_EQ(order.size(), 27u);
  for (int i = 0; i < 27; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i + 1);
  ASSERT_TRUE(atStep11);
  EXPECT_EQ(*atStep11, RequestResult::InProgress) << "the click's token request, in its own frame";

  // A result set before step 11 is consumed in that frame.
  putRequest(RequestJob::Refresh, RequestResult::InProgress);
  bool consumedInFrame = false;
  m->stepObserver = [&](int step, bool ran) {
    if (step == 2 && Services::instance->request) Services::instance->request->result = RequestResult::Succeded;
    if (step == 11) consumedInFrame = ran && !Services::instance->request;
  };
  engine::Host::step();
  EXPECT_TRUE(consumedInFrame);
}

// The token waits while the connection is being made and goes out once, with the random lobby.
TEST_F(MenuFrameTest, ATokenThatArrivesWhileConnectingIsSentOnceConnected) {
  start();
  Services::instance->token = "match-token";
  Services::instance->backendUserId = "user-7";
  NetClient::instance->status = NetStatus::Connecting;
  engine::Host::step(2);
  EXPECT_TRUE(sent.empty());
  NetClient::instance->status = NetStatus::Connected;
  engine::Host::step(3);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].message, NetMessage::CLIENT_REQUEST_MATCH);
  auto* request = dynamic_cast<NetRequestMatchData*>(sent[0].data.get());
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->lobbyId, "");
  EXPECT_EQ(request->backendUserId, "user-7");
  EXPECT_EQ(request->token, "match-token");
  EXPECT_FALSE(Services::instance->token.has_value());
}

// The back key nobody used quits on the battle tab, not while the search panel shows, not when
// the error screen took it, and not on another tab (which goes to the battle tab).
TEST_F(MenuFrameTest, TheBackKeyQuitsOnlyFromTheBattleTabWhenNothingTookIt) {
  struct Case {
    const char* name;
    std::function<void(Menu&)> arrange;
    bool quits;
  };
  const Case cases[] = {
      {"search panel", [](Menu&) { BattleMenuUI::TogglePoint_LookingForMatch->gameObject()->setActive(true); }, false},
      {"error screen", [](Menu&) { ErrorUI::root->gameObject()->setActive(true); }, false},
      {"another tab", [](Menu& m) { m.activeTab.value = MenuTab::Shop; }, false},
      {"battle tab", [](Menu&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu* m = start();
    endFade();
    c.arrange(*m);
    pressBack();
    engine::Host::step();
    releaseBack();
    engine::Host::step();
    EXPECT_EQ(engine::Host::quitRequested(), c.quits);
    if (std::string(c.name) == "error screen") {
      EXPECT_FALSE(ErrorUI::root->gameObject()->activeSelf()) << "it closed";
    }
  }
}

// Two rotations in consecutive frames give one re-layout two frames after the second; the right
// padding is the base plus the truncated inset, however often it is laid out.
TEST_F(MenuFrameTest, RotationsLayTheScrollAreasOutOnceFromTheirBasePadding) {
  Menu* m = start();
  engine::Host::step(3);
  engine::Device::setScreenSize(2400, 1080);
  engine::Device::setSafeArea({0, 0, 2300, 1080});
  engine::Device::setOrientation(engine::ScreenOrientation::LandscapeLeft);
  engine::Host::step();
  engine::Device::setOrientation(engine::ScreenOrientation::LandscapeRight);
  engine::Host::step();
  const int changed = engine::Time::frameCount();
  EXPECT_EQ(m->canvasUpdatePositionsFrame, changed);
  engine::Host::step();
  EXPECT_EQ(m->canvasUpdatePositionsFrame, changed) << "not yet";
  engine::Host::step();
  EXPECT_EQ(m->canvasUpdatePositionsFrame, -1);
  auto padding = [] {
    return CustomiseUI::TogglePoint_Panel_MaskArea_ScrollItems_Viewport_Content->gameObject()
        ->getComponent<engine::LayoutGroup>()
        ->padding.right;
  };
  const float inset = (1.0f - MainMenuUI::SafeArea->anchorMax().x) * 2400 * 0.5f;
  EXPECT_GT(inset, 0.0f);
  EXPECT_EQ(padding(), m->customiseItemsScrollPaddingRight + static_cast<int>(inset));
  EXPECT_NEAR(CustomiseUI::TogglePoint_Panel_MaskArea_ScrollItems_Viewport->rectTransform()->offsetMax().x, inset, 1e-3f);
  engine::Device::setOrientation(engine::ScreenOrientation::LandscapeLeft);
  engine::Host::step(4);
  EXPECT_EQ(padding(), m->customiseItemsScrollPaddingRight + static_cast<int>(inset)) << "no growth";
}

// An unset deal end counts as ended: the save is written, the player refreshed and the line
// logged once, not whenever the slot is empty; a real end that passes is acted on once more,
// with its notice.
TEST_F(MenuFrameTest, TheDealsEndIsActedOnOncePerEndTime) {
  Menu* m = start();
  ASSERT_TRUE(Services::instance->request);
  EXPECT_EQ(Services::instance->request->job, RequestJob::Refresh);
  Services::instance->request->result = RequestResult::Succeded;
  engine::Host::step(5);
  EXPECT_EQ(logged("daily offer end dialog showed"), 1);
  EXPECT_FALSE(Services::instance->request);
  EXPECT_FALSE(FrontUI::SafeArea_DailyOfferEnd->gameObject()->activeSelf());

  m->shopTab.newDailyDealTime = engine::Time::utcNowTicks() - 1;
  engine::Host::step();
  EXPECT_EQ(logged("daily offer end dialog showed"), 2);
  EXPECT_TRUE(FrontUI::SafeArea_DailyOfferEnd->gameObject()->activeSelf());
}

// A time-out shows the error screen once; closing it signs the player out to the start-up scene.
TEST_F(MenuFrameTest, ATimeOutShowsTheErrorScreenOnceAndClosingItSignsOut) {
  start();
  endFade();
  Services::instance->timedOut = true;
  engine::Host::step(10);
  EXPECT_TRUE(ErrorUI::root->gameObject()->activeSelf());
  EXPECT_EQ(logged("Menu error dialog: timeout"), 1);
  click(ErrorUI::Blur.get());
  engine::Host::step(2);
  EXPECT_FALSE(Services::instance->timedOut);
  EXPECT_TRUE(log.contains("Services.logout"));
}

// A drop while a search is being started says it could not connect; while it is being cancelled
// the panel only slides back. Both flags are cleared.
TEST_F(MenuFrameTest, AConnectionLostDuringASearchSlidesTheBattleTabBack) {
  for (const bool starting : {true, false}) {
    SCOPED_TRACE(starting);
    Menu* m = start();
    endFade();
    m->battleTab.initNewMatch = starting;
    m->battleTab.cancellingMatchMaking = !starting;
    log.clear();
    engine::Host::step();
    EXPECT_FALSE(m->battleTab.initNewMatch || m->battleTab.cancellingMatchMaking);
    EXPECT_EQ(m->battleTab.toggleGame.size(), 8u);
    EXPECT_EQ(ErrorUI::root->gameObject()->activeSelf(), starting);
    EXPECT_EQ(logged("Menu error dialog: Could not connect"), starting ? 1 : 0);
  }
}

TEST_F(MenuFrameTest, TheNameCounterCountsUtf16UnitsAndLeavesAnUnselectedActionAlone) {
  Menu* m = start();
  DialogsUI::root->gameObject()->setActive(true);
  DialogsUI::SafeArea_ChangeNameDialog->gameObject()->setActive(true);
  DialogsUI::SafeArea_ChangeNameDialog_BadWordNotification->gameObject()->setActive(true);
  DialogsUI::SafeArea_ChangeNameDialog_DisplayName->setText("Zo\xC3\xAB\xF0\x9F\x98\x80");  // Zoë and an emoji
  DialogsUI::SafeArea_ChangeNameDialog_DisplayName_StatusText->text = "5/12";
  PlayerData::instance->usedFreeNameChange = true;  // a paid change
  PlayerData::instance->gems = 4;
  engine::Host::step();
  EXPECT_EQ(DialogsUI::SafeArea_ChangeNameDialog_DisplayName_StatusText->text, "5/12");
  EXPECT_TRUE(DialogsUI::SafeArea_ChangeNameDialog_BadWordNotification->gameObject()->activeSelf()) << "same length";
  engine::Text& action = *DialogsUI::SafeArea_ChangeNameDialog_UIActionButton_Layout_Text;
  EXPECT_EQ(action.color, m->graphicsLib->notEnoughCurrencyTextColor);
  DialogsUI::SafeArea_ChangeNameDialog_DisplayName->setText("Zoe");
  action.color = m->COLOR_UNSELECTED;
  engine::Host::step();
  EXPECT_EQ(DialogsUI::SafeArea_ChangeNameDialog_DisplayName_StatusText->text, "3/12");
  EXPECT_FALSE(DialogsUI::SafeArea_ChangeNameDialog_BadWordNotification->gameObject()->activeSelf());
  EXPECT_EQ(action.color, m->COLOR_UNSELECTED);
}

// The tab change: panels wait until no bar closes, the busy count drops when the last panel tween
// ends, and the bars open only after the panels.
TEST_F(MenuFrameTest, TheTabChangeRunsItsThreePhasesInTurn) {
  Menu* m = start();
  endFade();
  engine::RectTransform* bar = MainMenuUI::Bars_TopClosePos.get();
  engine::RectTransform* panel = MainMenuUI::Bars_OpenPos.get();
  engine::RectTransform* other = MainMenuUI::Bars_RightSideClosePos.get();
  m->previousTab.root = BattleMenuUI::root;
  m->barsClosePosTween[0] = slide(bar, 500, 0.05f);
  m->tabsPosTween[1] = slide(panel, 500, 0.05f);
  m->barsOpenPosTween[0] = slide(other, 500, 0.05f);
  m->addToIsDirty();
  const float panelAt = panel->anchoredPosition().x;
  int frames = 0;
  while (m->barsClosePosTween[0] && frames++ < 10) engine::Host::step();
  EXPECT_EQ(panel->anchoredPosition().x, panelAt) << "no panel moved while a bar closed";
  while (m->tabsPosTween[1] && frames++ < 20) {
    EXPECT_EQ(m->mainMenu.isDirty, 1);
    engine::Host::step();
  }
  EXPECT_EQ(m->mainMenu.isDirty, 0) << "released with the last panel tween";
  EXPECT_FALSE(BattleMenuUI::root->gameObject()->activeSelf()) << "the previous tab's canvas hides";
  EXPECT_TRUE(m->barsOpenPosTween[0]);
  engine::Host::step(10);
  EXPECT_FALSE(m->barsOpenPosTween[0]);
  EXPECT_EQ(other->anchoredPosition().x, 500.0f);
}

// A window that ends at exactly full size stays open with the dialogs' canvas; any other end
// closes it with the canvas and shrinks it to nothing.
TEST_F(MenuFrameTest, ADialogWindowEndsOpenOnlyAtExactlyFullSize) {
  Menu* m = start();
  endFade();
  engine::RectTransform* window = DialogsUI::SafeArea_InfoDialog->rectTransform();
  DialogsUI::root->gameObject()->setActive(true);
  window->gameObject()->setActive(true);
  m->tweenDialogOpening(window, nullptr, nullptr);
  engine::Host::step(15);
  EXPECT_FALSE(m->mainMenu.windowScaleTween);
  EXPECT_EQ(window->localScale().x, 1.0f);
  EXPECT_TRUE(window->gameObject()->activeSelf() && DialogsUI::Blur->gameObject()->activeSelf() &&
              DialogsUI::root->gameObject()->activeSelf());
  EXPECT_EQ(window->gameObject()->getComponent<engine::CanvasGroup>()->alpha, 1.0f);
  m->tweenDialogClosing(window);
  engine::Host::step(15);
  EXPECT_EQ(window->localScale().x, 0.0f);
  EXPECT_FALSE(window->gameObject()->activeSelf() || DialogsUI::Blur->gameObject()->activeSelf() ||
               DialogsUI::root->gameObject()->activeSelf());
}

TEST_F(MenuFrameTest, TheSpinnerTurnsAgainEachTimeATurnEnds) {
  Menu* m = start();
  FrontUI::Spinner->gameObject()->setActive(true);
  engine::Host::step();
  ASSERT_TRUE(m->frontUISpinnerTween);
  const std::shared_ptr<CorvelTween::TweenRot> first = m->frontUISpinnerTween;
  EXPECT_FLOAT_EQ(first->duration, 0.15f);
  EXPECT_TRUE(first->end == engine::Quaternion::euler(0, 0, 357));
  engine::Host::step(10);
  EXPECT_NE(m->frontUISpinnerTween, first) << "a new turn started";
}

// The search panel slides in and out in 0.6 s: the click block is released at its end, the panel
// hides once the cancel button is at its closed place, and the full-chests warning follows the
// layout only with three chest slots. The magnifier circles its ellipse meanwhile.
TEST_F(MenuFrameTest, TheBattlePanelsSlideEndsWithItsWarningAndTheMagnifierCircles) {
  for (const std::size_t slots : {3u, 2u}) {
    SCOPED_TRACE(slots);
    PlayerData::instance->lootboxes.assign(slots, PlayerDataLootbox{});
    Menu* m = start();
    endFade();
    engine::GameObject* warning = BattleMenuUI::TogglePoint_LookingForMatch_LootboxWarning->gameObject();
    warning->setActive(false);
    m->toggleBattleTab(false);
    EXPECT_EQ(m->mainMenu.isDirty, 1);
    const float t0 = m->battleTab.magnifierTime;
    engine::Host::step(40);
    EXPECT_EQ(m->mainMenu.isDirty, 0);
    EXPECT_TRUE(BattleMenuUI::TogglePoint_LookingForMatch->gameObject()->activeSelf());
    EXPECT_EQ(warning->activeSelf(), slots == 3);
    const float t = m->battleTab.magnifierTime;
    EXPECT_NEAR(t - t0, 2.2f * 40.0f / 60.0f, 1e-3f);
    const engine::Vector2 at =
        BattleMenuUI::TogglePoint_LookingForMatch_Status_IconCenter_Image->rectTransform()->anchoredPosition();
    EXPECT_FLOAT_EQ(at.x, -20.0f * std::cos(t));
    EXPECT_FLOAT_EQ(at.y, 10.0f * std::sin(t));
    m->toggleBattleTab(true);
    engine::Host::step(40);
    EXPECT_FALSE(BattleMenuUI::TogglePoint_LookingForMatch->gameObject()->activeSelf());
    EXPECT_EQ(m->mainMenu.isDirty, 0);
  }
}

}  // namespace
