// The four kinds of generated binding on screens of a small fixture scene: a self-initialising
// screen binds once per component whoever calls first, a component-hosted one like a static one,
// a template copy made at run time resolves its own fields and delivers its clicks, and one in a
// scene keeps the references stored with it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/device.h"
#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/object/instantiate.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "tests/support/ui_builder.h"
#include "ui/corvel_ui.h"
#include "ui/screens/hosted_test_ui.h"
#include "ui/screens/row_test_prefab_ui.h"
#include "ui/screens/self_init_test_ui.h"

namespace {

class BindingKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setDataRoot(QUORVIA_FIXTURES "/ui");
    ASSERT_TRUE(engine::SceneManager::loadScene("BindingKinds"));
    CorvelUI::init();
    host = CorvelUI::findUIElement("SelfInitTestUI/Host");
  }
  void TearDown() override { engine::setDataRoot({}); }

  // Whether `call` binds the self-initialising screen (it binds every field or none).
  static bool binds(const std::function<void()>& call) {
    SelfInitTestUI::root = nullptr;
    call();
    return static_cast<bool>(SelfInitTestUI::root);
  }

  engine::GameObject* host = nullptr;
};

TEST_F(BindingKindsTest, ASelfInitialisingScreenWokenFirstBindsOnce) {
  EXPECT_TRUE(binds([&] { host->setActive(true); }));
  ASSERT_TRUE(SelfInitTestUI::instance);
  EXPECT_TRUE(SelfInitTestUI::instance->isInitialized);
  EXPECT_FALSE(binds([] { SelfInitTestUI::init(); }));
  EXPECT_FALSE(binds([] { SelfInitTestUI::init(); }));
  EXPECT_TRUE(SelfInitTestUI::Ok && SelfInitTestUI::Title);
}

TEST_F(BindingKindsTest, ASelfInitialisingScreenCalledFirstBindsAgainWhenItWakes) {
  EXPECT_TRUE(binds([] { SelfInitTestUI::init(); }));
  EXPECT_TRUE(binds([] { SelfInitTestUI::init(); })) << "no live instance: every call binds";
  EXPECT_TRUE(binds([&] { host->setActive(true); }));
  EXPECT_FALSE(binds([] { SelfInitTestUI::init(); }));

  // A new scene's component is a new instance, bound once more when it wakes.
  ASSERT_TRUE(engine::SceneManager::loadScene("BindingKinds"));
  EXPECT_FALSE(SelfInitTestUI::instance);
  EXPECT_TRUE(binds([] { CorvelUI::findUIElement("SelfInitTestUI/Host")->setActive(true); }));
}

TEST_F(BindingKindsTest, AComponentHostedScreenBindsOnEveryCall) {
  EXPECT_FALSE(HostedTestUI::root) << "its component binds nothing on its own";
  HostedTestUI::init();
  static_assert(HostedTestUI::kBoundObjects == 2);
  ASSERT_TRUE(HostedTestUI::Panel && HostedTestUI::Panel_Sound);
  std::vector<bool> changes;
  CorvelUI::addToggleChangeDelegate([&](engine::Toggle*, bool on) { changes.push_back(on); });
  HostedTestUI::Panel_Sound->setIsOn(false);
  CorvelUI::update();
  EXPECT_EQ(changes, std::vector<bool>{false}) << "the toggle is wired";
}

TEST_F(BindingKindsTest, ATemplateCopyMadeLaterResolvesItsFieldsAndDeliversClicks) {
  engine::Device::setScreenSize(1920, 1080);
  std::vector<engine::Button*> clicked;
  CorvelUI::addButtonClickDelegate([&](engine::Button* button) { clicked.push_back(button); });
  engine::Host::step();

  engine::GameObject* original = engine::Templates::load("RowTest");
  ASSERT_NE(original, nullptr);
  EXPECT_FALSE(original->getComponent<RowTestPrefabUI>()->Buy) << "a template never wakes";
  auto* row = engine::instantiate(original, CorvelUI::findUIElement("SelfInitTestUI")->transform())
                  ->getComponent<RowTestPrefabUI>();
  ASSERT_TRUE(row->root && row->Buy && row->Label && row->Icon1);
  EXPECT_EQ(row->Icon_List[1], row->Icon2);
  EXPECT_EQ(row->Buy->gameObject()->transform()->parent()->gameObject(), row->gameObject());

  engine::Vector2 at = testing_support::screenCenter(*row->Buy->gameObject()->getComponent<engine::RectTransform>());
  engine::ScriptedInput::press(0, at);
  engine::Host::step();
  engine::ScriptedInput::release(0);
  engine::Host::step();
  CorvelUI::update();
  EXPECT_EQ(clicked, std::vector<engine::Button*>{row->Buy.get()});
}

// A template binding keeps the references its object stores (here a button of another name)
// and finds the rest by path; the stored button is wired like the found ones.
TEST_F(BindingKindsTest, ATemplateInstanceKeepsTheReferencesItsObjectStores) {
  auto* row = CorvelUI::findUIElement("StoredRow")->getComponent<RowTestPrefabUI>();
  ASSERT_NE(row, nullptr);
  engine::GameObject* purchase = CorvelUI::findUIElement("StoredRow/Purchase");
  EXPECT_EQ(row->Buy.get(), purchase->getComponent<engine::Button>());
  EXPECT_EQ(row->Label->gameObject()->name(), "Label");
  EXPECT_EQ(row->Icon_List[1], row->Icon2);
  std::vector<engine::Button*> clicked;
  CorvelUI::addButtonClickDelegate([&](engine::Button* button) { clicked.push_back(button); });
  row->Buy->onClick.invoke();
  CorvelUI::update();
  EXPECT_EQ(clicked, std::vector<engine::Button*>{row->Buy.get()});
}

}  // namespace
