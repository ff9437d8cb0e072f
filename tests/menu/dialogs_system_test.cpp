// The stacked dialogs on their own canvas in a small scene: the stack's order by priority and the
// drawing order with the backdrop beneath the newest copy, closing and its backdrop placement, a
// dialog that cannot be closed, onClose once, the fades (the backdrop's only after the last
// dialog's), the scale-in to its end and the refused button lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "menu/dialogs_system.h"
#include "tests/support/log_capture.h"
#include "ui/corvel_ui.h"
#include "ui/screens/dialog_prefab_ui.h"
#include "ui/screens/dialogs_system_ui.h"

namespace {

using Action = DialogsSystem::Action;

class DialogsSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Host::setFixedStep(engine::Host::kDefaultFixedStep);
    ASSERT_TRUE(engine::SceneManager::loadScene("TrigTest"));
    CorvelUI::init();
    engine::GameObject* canvas = engine::instantiate(engine::Templates::load("Dev/DialogsSystemUI"));
    ASSERT_NE(canvas, nullptr);
    canvas->setName("DialogsSystemUI#off");
    DialogsSystemUI::init();
    engine::GameObject* prefab = engine::Templates::load("Dev/DialogPrefab");
    ASSERT_NE(prefab, nullptr);
    DialogsSystem::init(prefab->getComponent<DialogPrefabUI>(), tweenDuration);
  }

  std::shared_ptr<Dialog> open(DialogPriority priority, bool closable = true, std::vector<Action> actions = {},
                               Action onClose = nullptr) {
    return DialogsSystem::openNewDialog(closable, std::move(onClose), nullptr, priority, std::move(actions));
  }
  // One frame of a host: the click queue, then the stack's step.
  static void frame() {
    engine::Host::step();
    CorvelUI::update();
    DialogsSystem::update();
  }
  static void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  static void click(const engine::Ref<engine::Button>& button) {
    button->onClick.invoke();
    frame();
  }
  static engine::Transform* copyOf(const Dialog& dialog) { return dialog.ui->root->transform(); }
  static engine::Transform* parent() { return DialogsSystem::uiParent->transform(); }
  static int backdropIndex() { return DialogsSystem::blur->transform()->getSiblingIndex(); }
  static engine::Color backdropColour() {
    return DialogsSystem::blur->gameObject()->getComponent<engine::Image>()->color;
  }

  float tweenDuration = 0.3f;
  testing_support::LogCapture log;
};

TEST_F(DialogsSystemTest, TheStackFollowsPriorityAndTheNewestCopyIsDrawnOnTopAboveTheBackdrop) {
  using P = DialogPriority;
  struct Case {
    std::vector<P> opened;
    std::vector<int> stack;  // opening numbers, bottom first
  };
  const Case cases[] = {
      {{P::Normal, P::High, P::Normal}, {0, 2, 1}},  // beneath the high one
      {{P::Normal, P::Normal}, {0, 1}},              // equal priority goes on top
      {{P::High, P::High, P::Normal}, {2, 0, 1}},    // below every open one: the bottom
      {{P::High, P::Normal, P::High}, {1, 0, 2}},
  };
  for (const Case& c : cases) {
    SetUp();
    std::vector<std::shared_ptr<Dialog>> dialogs;
    for (P priority : c.opened) {
      dialogs.push_back(open(priority));
      ASSERT_TRUE(dialogs.back());
      // The drawing order is the opening order, the backdrop directly beneath the newest copy.
      EXPECT_EQ(copyOf(*dialogs.back())->getSiblingIndex(), parent()->childCount() - 1);
      EXPECT_EQ(backdropIndex(), parent()->childCount() - 2);
    }
    std::vector<int> order;
    for (const auto& dialog : DialogsSystem::stack) {
      order.push_back(static_cast<int>(std::find(dialogs.begin(), dialogs.end(), dialog) - dialogs.begin()));
    }
    EXPECT_EQ(order, c.stack);
  }
}

// The top takes the clicks even where another copy is drawn over it; a close puts the backdrop
// beneath the new top's copy.
TEST_F(DialogsSystemTest, TheTopTakesTheClicksAndACloseMovesTheBackdropBeneathTheNewTop) {
  auto a = open(DialogPriority::Normal);
  auto b = open(DialogPriority::High);
  auto c = open(DialogPriority::Normal);
  ASSERT_EQ(DialogsSystem::stack.back(), b);
  click(c->ui->CloseButton);
  EXPECT_EQ(DialogsSystem::stack.size(), 3u) << "C is not the top";
  click(b->ui->CloseButton);
  ASSERT_EQ(DialogsSystem::stack.size(), 2u);
  EXPECT_EQ(DialogsSystem::stack.back(), c);
  EXPECT_EQ(backdropIndex() + 1, copyOf(*c)->getSiblingIndex());
  DialogsSystem::close();
  EXPECT_EQ(backdropIndex() + 1, copyOf(*a)->getSiblingIndex());
}

TEST_F(DialogsSystemTest, ADialogThatCannotBeClosedIgnoresItsCloseButtonAndTheBackdropButRunsItsActions) {
  int closes = 0, first = 0, second = 0;
  auto dialog = open(DialogPriority::Normal, false, {[&] { ++first; }, [&] { ++second; }}, [&] { ++closes; });
  ASSERT_TRUE(dialog);
  ASSERT_EQ(dialog->actionButtonsUI.size(), 3u);
  click(dialog->ui->CloseButton);
  click(DialogsSystem::blur);
  EXPECT_EQ(DialogsSystem::stack.size(), 1u);
  EXPECT_EQ(closes, 0);
  click(dialog->ui->Buttons_ActionButton1);
  click(dialog->ui->Buttons_ActionButton0);
  click(dialog->ui->Buttons_ActionButton0);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
}

// onClose runs once; the copy fades and shrinks while the backdrop stays, and only once the copy
// has faded out does the backdrop fade and the canvas go.
TEST_F(DialogsSystemTest, ClosingRunsOnCloseOnceAndTheBackdropFadesOnlyAfterTheDialogsFade) {
  int closes = 0;
  auto dialog = open(DialogPriority::Normal, true, {}, [&] { ++closes; });
  frames(30);
  EXPECT_EQ(backdropColour(), DialogsSystem::blurEndColor);
  engine::Ref<engine::GameObject> copy(dialog->ui->gameObject());
  click(dialog->ui->CloseButton);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(DialogsSystem::stack.empty());
  click(dialog->ui->CloseButton);
  EXPECT_EQ(closes, 1) << "a closed dialog takes no more clicks";
  while (copy && !copy->destroyRequested()) {
    EXPECT_EQ(backdropColour(), DialogsSystem::blurEndColor);
    EXPECT_LT(dialog->ui->root->transform()->localScale().x, 1.0001f);
    frame();
  }
  EXPECT_LT(backdropColour().a, DialogsSystem::blurEndColor.a) << "the backdrop's fade starts with the copy's end";
  EXPECT_TRUE(DialogsSystemUI::root->gameObject()->activeSelf());
  frames(20);
  EXPECT_FALSE(copy);
  EXPECT_EQ(backdropColour().a, 0.0f);
  EXPECT_FALSE(DialogsSystemUI::root->gameObject()->activeSelf());
  // The next dialog shows the canvas again.
  ASSERT_TRUE(open(DialogPriority::Normal));
  EXPECT_TRUE(DialogsSystemUI::root->gameObject()->activeSelf());
}

TEST_F(DialogsSystemTest, ADialogOpenedWhileTheBackdropFadesOutKeepsTheCanvas) {
  auto first = open(DialogPriority::Normal);
  frames(30);
  DialogsSystem::close();
  for (int i = 0; i < 40 && backdropColour().a == DialogsSystem::blurEndColor.a; ++i) frame();
  ASSERT_LT(backdropColour().a, DialogsSystem::blurEndColor.a) << "the copy has faded, the backdrop fades out";
  ASSERT_TRUE(open(DialogPriority::Normal));
  frames(40);
  EXPECT_TRUE(DialogsSystemUI::root->gameObject()->activeSelf());
  EXPECT_EQ(backdropColour(), DialogsSystem::blurEndColor);
}

TEST_F(DialogsSystemTest, TheScaleInRunsToItsEndPastTheOpeningFade) {
  auto dialog = open(DialogPriority::Normal);
  auto* group = dialog->ui->root->gameObject()->getComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  frames(6);  // 0.1 s: faded in, still growing
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(DialogsSystem::toggleTweens.size(), 1u);
  EXPECT_NE(dialog->ui->root->transform()->localScale(), engine::Vector3(1, 1, 1));
  frames(13);
  EXPECT_TRUE(DialogsSystem::toggleTweens.empty());
  EXPECT_EQ(dialog->ui->root->transform()->localScale(), engine::Vector3(1, 1, 1));
}

TEST_F(DialogsSystemTest, CloseOnAnEmptyStackAndRefusedButtonListsDoNothing) {
  DialogsSystem::close();
  EXPECT_TRUE(DialogsSystem::toggleTweens.empty());
  const int children = parent()->childCount();
  const std::optional<std::vector<Action>> refused[] = {
      std::nullopt, std::vector<Action>(4, [] {}), std::vector<Action>{[] {}, nullptr}};
  for (const auto& actions : refused) {
    EXPECT_EQ(DialogsSystem::openNewDialog(true, nullptr, nullptr, DialogPriority::Normal, actions), nullptr);
  }
  EXPECT_TRUE(DialogsSystem::stack.empty());
  EXPECT_EQ(parent()->childCount(), children);
  EXPECT_TRUE(log.contains("up to 3 button actions", engine::LogLevel::Error));
}

}  // namespace
