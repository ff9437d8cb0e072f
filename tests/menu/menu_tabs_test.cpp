// Changing tabs in the menu scene: the slide's direction and distance, its three phases frame by
// frame with the busy count, the shared currency bar, a goto on the shown tab, the shop's category
// shortcut, the customise tab's reset on entry, the banner's scale, and the back key during a
// switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/analytics_lines.h"
#include "tests/support/menu_harness.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/customise_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/menu_background_ui.h"
#include "ui/screens/shop_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

enum class Phase { BarsOut, Panels, BarsIn, Done };

bool anyTabTween(const AnchorTweens& tweens) {
  return std::any_of(tweens.begin(), tweens.end(), [](const auto& tween) { return tween != nullptr; });
}

Phase phaseOf(const Menu& m) {
  if (anyTabTween(m.barsClosePosTween)) return Phase::BarsOut;
  if (anyTabTween(m.tabsPosTween)) return Phase::Panels;
  if (anyTabTween(m.barsOpenPosTween)) return Phase::BarsIn;
  return Phase::Done;
}

std::vector<std::string> tabsOpened() {
  std::vector<std::string> tabs;
  for (const nlohmann::json& line : testing_support::analyticsLines()) {
    if (line["name"] == "TabOpened") tabs.push_back(line["parameters"]["tab"]);
  }
  return tabs;
}

engine::Vector2 anchoredOf(const engine::RectTransform* rect) { return rect->anchoredPosition(); }

class MenuTabsTest : public testing_support::MenuSceneTest {
 protected:
  Menu* open() {
    Menu* m = start();
    endFade();
    return m;
  }
  // One frame per entry until the switch has ended: the phase and the busy count seen after it.
  struct Frame {
    Phase phase;
    int busy;
  };
  static std::vector<Frame> runSwitch(Menu& m) {
    std::vector<Frame> frames;
    for (int i = 0; i < 200 && (frames.empty() || frames.back().phase != Phase::Done); ++i) {
      engine::Host::step();
      frames.push_back({phaseOf(m), m.mainMenu.isDirty});
    }
    return frames;
  }
  static int framesIn(const std::vector<Frame>& frames, Phase phase) {
    return static_cast<int>(std::count_if(frames.begin(), frames.end(), [&](const Frame& f) { return f.phase == phase; }));
  }
};

// Battle to Vault: the vault panel comes down from one canvas height above while the battle panel
// leaves downward; bars out, panels, bars in, in that order, clicks held from the click until the
// panels are in. Back to Battle by the back key: the reverse.
TEST_F(MenuTabsTest, BattleToVaultAndBackSlidesOneCanvasHeightInThreePhases) {
  Menu* m = open();
  const float h = m->tweenTabPosY;
  ASSERT_GT(h, 0.0f);
  click(MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault.get());
  std::vector<Frame> frames = runSwitch(*m);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(m->activeTab.value, MenuTab::Vault);
  EXPECT_EQ(m->previousTab.value, MenuTab::Battle);
  // The click's frame starts the switch and steps its first phase.
  EXPECT_EQ(frames.front().phase, Phase::BarsOut);
  EXPECT_EQ(frames.front().busy, 1);
  std::vector<Phase> order;
  for (const Frame& f : frames) {
    if (order.empty() || order.back() != f.phase) order.push_back(f.phase);
    const bool held = f.phase == Phase::BarsOut || f.phase == Phase::Panels;
    EXPECT_EQ(f.busy, held ? 1 : 0);
  }
  EXPECT_EQ(order, (std::vector<Phase>{Phase::BarsOut, Phase::Panels, Phase::BarsIn, Phase::Done}));
  // 0.15 s, 0.25 s and 0.15 s at 60 frames a second; the click's frame steps the bars' first
  // sixtieth, and the frame a phase ends in shows the next one.
  EXPECT_EQ(framesIn(frames, Phase::BarsOut), 8);
  EXPECT_EQ(framesIn(frames, Phase::Panels), 15);
  EXPECT_EQ(framesIn(frames, Phase::BarsIn), 9);
  EXPECT_EQ(anchoredOf(VaultUI::TogglePoint.get()), engine::Vector2(0, 0));
  EXPECT_EQ(anchoredOf(BattleMenuUI::TogglePoint.get()), engine::Vector2(0, -h));
  EXPECT_FALSE(BattleMenuUI::root->gameObject()->activeSelf());
  EXPECT_TRUE(VaultUI::root->gameObject()->activeSelf());
  EXPECT_EQ(anchoredOf(VaultUI::TogglePoint_TopLeft.get()), engine::Vector2(0, 0));
  EXPECT_EQ(MenuBackgroundUI::Pattern->texture, m->vaultBackgroundPattern);
  // The navigation bar: the vault's button large and white, the battle's normal and grey.
  const auto& buttons = m->mainMenu.navigationButtonsTransform;
  EXPECT_EQ(buttons[0]->localScale(), m->NAVIGATION_BUTTON_SCALE_BIG);
  EXPECT_EQ(buttons[2]->localScale(), m->NAVIGATION_BUTTON_SCALE_NORMAL);
  EXPECT_EQ(buttons[2]->gameObject()->getComponent<engine::Image>()->color, m->unselectedColor);

  // Back: the battle panel starts one height below and comes up, the vault's leaves upward.
  pressBack();
  engine::Host::step();
  releaseBack();
  EXPECT_EQ(m->activeTab.value, MenuTab::Battle);
  EXPECT_EQ(m->mainMenu.isDirty, 1);
  EXPECT_EQ(anchoredOf(BattleMenuUI::TogglePoint.get()), engine::Vector2(0, -h));
  frames = runSwitch(*m);
  EXPECT_EQ(anchoredOf(BattleMenuUI::TogglePoint.get()), engine::Vector2(0, 0));
  EXPECT_EQ(anchoredOf(VaultUI::TogglePoint.get()), engine::Vector2(0, h));
  EXPECT_EQ(m->mainMenu.isDirty, 0);
  EXPECT_EQ(MenuBackgroundUI::Pattern->texture, m->battleBackgroundPattern);
  EXPECT_EQ(tabsOpened(), (std::vector<std::string>{"Vault", "Battle"}));
}

// The first frame of the switch: the vault panel waits one height above, the battle's bars are on
// their way out to the right, the vault's top-left bar waits at the left.
TEST_F(MenuTabsTest, TheNewTabWaitsAboveWithItsBarsClosedWhileTheOldBarsLeave) {
  Menu* m = open();
  m->onButtonClick(MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault.get());
  EXPECT_EQ(anchoredOf(VaultUI::TogglePoint.get()), engine::Vector2(0, m->tweenTabPosY));
  EXPECT_EQ(anchoredOf(VaultUI::TogglePoint_TopLeft.get()), anchoredOf(MainMenuUI::Bars_LeftSideClosePos.get()));
  EXPECT_EQ(anchoredOf(VaultUI::TogglePoint_TopRight.get()), anchoredOf(MainMenuUI::Bars_RightSideClosePos.get()));
  ASSERT_TRUE(m->barsClosePosTween[1]);
  EXPECT_EQ(m->barsClosePosTween[1]->transform.get(), BattleMenuUI::TogglePoint_TopRight.get());
  EXPECT_FALSE(m->barsClosePosTween[0]);
  EXPECT_FALSE(m->barsClosePosTween[2]);
  EXPECT_EQ(m->buttonAudioClip, m->audioLib->VaultTabButtonClick);
  EXPECT_EQ(m->buttonSecondaryClip, m->audioLib->WooshTabSound);
}

// Shop and progress share the currency bar: it slides out to the right and back in.
TEST_F(MenuTabsTest, ShopToProgressSlidesTheSharedCurrencyBarOutAndIn) {
  Menu* m = open();
  click(MainMenuUI::SafeArea_Navigation_Bar_Buttons_Shop.get());
  runSwitch(*m);
  ASSERT_EQ(m->activeTab.value, MenuTab::Shop);
  click(MainMenuUI::SafeArea_Navigation_Bar_Buttons_Progress.get());
  engine::Host::step();
  engine::RectTransform* currency = MainMenuUI::SafeArea_Currency.get();
  ASSERT_TRUE(m->barsClosePosTween[1]);
  EXPECT_EQ(m->barsClosePosTween[1]->transform.get(), currency);
  const engine::Vector3 right = m->barsClosePosTween[1]->end;
  EXPECT_EQ(engine::Vector2(right.x, right.y), anchoredOf(MainMenuUI::Bars_RightSideClosePos.get()));
  ASSERT_TRUE(m->barsOpenPosTween[1]);
  EXPECT_EQ(m->barsOpenPosTween[1]->transform.get(), currency);
  runSwitch(*m);
  EXPECT_EQ(anchoredOf(currency), engine::Vector2(0, 0));
  EXPECT_EQ(m->activeTab.value, MenuTab::Progress);
}

// A goto for the shown tab: no sound, no event, no busy count; the shop's category shortcut still
// selects and centres a category the shop lists, and keeps its category for one it does not list.
TEST_F(MenuTabsTest, AGotoForTheShownTabDoesNothingButTheShopSelectsAListedCategory) {
  Menu* m = open();
  const std::size_t events = tabsOpened().size();
  m->buttonAudioClip = nullptr;
  m->gotoBattleTab();
  EXPECT_EQ(m->mainMenu.isDirty, 0);
  EXPECT_FALSE(m->buttonAudioClip);
  EXPECT_EQ(tabsOpened().size(), events);

  m->shopTab.selectedCategoryIndex = 0;
  struct Case {
    const char* name;
    ItemCategoryId category;
    int selected;
    bool centred;
  };
  const Case cases[] = {
      {"listed, the shop hidden", ItemCategoryId::Keys, 3, true},
      {"listed, the shop shown", ItemCategoryId::Coins, 4, true},
      {"not listed", ItemCategoryId::Gems, 4, false},
      {"none", ItemCategoryId::None, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m->centerShopScrollAreaOnFrame = -1;
    const int busy = m->mainMenu.isDirty;
    const bool shown = m->activeTab.value == MenuTab::Shop;
    m->gotoShopTab(c.category);
    EXPECT_EQ(m->shopTab.selectedCategoryIndex, c.selected);
    EXPECT_EQ(m->centerShopScrollAreaOnFrame, c.centred ? engine::Time::frameCount() + 1 : -1);
    EXPECT_EQ(m->activeTab.value, MenuTab::Shop);
    EXPECT_EQ(m->mainMenu.isDirty, shown ? busy : busy + 1);
    runSwitch(*m);
  }
  EXPECT_EQ(tabsOpened().size(), events + 1);
}

// Entering the customise tab shows the general overview with the item list hidden to the right,
// whatever was open before, and the character moves to its customise place.
TEST_F(MenuTabsTest, EnteringCustomiseResetsItToTheOverview) {
  Menu* m = open();
  using C = CustomiseUI;
  engine::RectTransform* items = dynamic_cast<engine::RectTransform*>(C::TogglePoint_Panel_MaskArea_ScrollItems->transform());
  struct Reset {
    engine::RectTransform* rect;
    engine::RectTransform* marker;
  };
  const Reset resets[] = {
      {C::TogglePoint_TopRight_GeneralBar.get(), C::TogglePoint_TopRight_GeneralOpenPos.get()},
      {C::TogglePoint_TopRight_Categories.get(), C::TogglePoint_TopRight_BarClosePos.get()},
      {C::TogglePoint_BottomRight_Bar.get(), C::TogglePoint_BottomRight_BarClosePos.get()},
      {C::TogglePoint_Panel_MaskArea_CategoriesGeneral.get(), C::TogglePoint_Panel_MaskArea_MiddlePos.get()},
      {items, C::TogglePoint_Panel_MaskArea_RightHiddenPos.get()},
  };
  for (const Reset& r : resets) r.rect->setAnchoredPosition({1234, -567});
  m->activeGeneralCategoryIndex = 2;
  m->confirmedRng = true;
  click(MainMenuUI::SafeArea_Navigation_Bar_Buttons_CC.get());
  engine::Host::step();
  for (const Reset& r : resets) {
    SCOPED_TRACE(r.marker->gameObject()->name());
    EXPECT_EQ(anchoredOf(r.rect), anchoredOf(r.marker));
  }
  EXPECT_EQ(m->activeGeneralCategoryIndex, -1);
  EXPECT_FALSE(m->confirmedRng);
  EXPECT_FALSE(m->bannerDisplay->activeSelf());
  ASSERT_TRUE(m->characterPosTween);
  EXPECT_EQ(m->characterPosTween->end, m->customiseCharacterPos);
  EXPECT_FLOAT_EQ(m->characterPosTween->duration, 0.2f);
  runSwitch(*m);
  EXPECT_EQ(MenuBackgroundUI::Pattern->texture, m->customiseBackgroundPattern);
}

// The banner's scale follows the screen's aspect ratio linearly inside the range and holds its
// ends outside it.
TEST_F(MenuTabsTest, BannerScaleIsClampedToTheAspectRange) {
  Menu* m = open();
  m->bannerMinAspectRatio = 1.5f;
  m->bannerMaxAspectRatio = 2.0f;
  const struct {
    float aspect;
    float scale;
  } cases[] = {{1.0f, 0.8f}, {1.5f, 0.8f}, {1.75f, 1.0f}, {2.0f, 1.2f}, {3.0f, 1.2f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aspect);
    m->mainCamera->setAspect(c.aspect);
    m->applyBannersScale(0.8f, 1.2f);
    const engine::Vector3 scale = m->bannerDisplay->transform()->localScale();
    EXPECT_FLOAT_EQ(scale.x, c.scale);
    EXPECT_FLOAT_EQ(scale.y, c.scale);
    EXPECT_FLOAT_EQ(scale.z, c.scale);
  }
}

// The back key while a switch is still under way goes nowhere: the busy count comes back to 0 and
// the next click is taken (a second switch would have held the clicks for good).
TEST_F(MenuTabsTest, TheBackKeyDuringASwitchIsRefusedAndClicksComeBack) {
  Menu* m = open();
  click(MainMenuUI::SafeArea_Navigation_Bar_Buttons_Shop.get());
  engine::Host::step();
  for (int frame = 0; frame < 10; ++frame) {
    SCOPED_TRACE(frame);
    pressBack();
    engine::Host::step();
    releaseBack();
    engine::Host::step();
    EXPECT_EQ(m->activeTab.value, MenuTab::Shop);
  }
  runSwitch(*m);
  EXPECT_EQ(m->mainMenu.isDirty, 0);
  click(MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault.get());
  runSwitch(*m);
  EXPECT_EQ(m->activeTab.value, MenuTab::Vault);
  EXPECT_EQ(m->mainMenu.isDirty, 0);
}

}  // namespace
