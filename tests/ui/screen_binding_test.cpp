// The runtime behind the generated bindings, and the start-up screens bound from the game's own
// scene and template files.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/host.h"
#include "engine/object/instantiate.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "engine/ui/graphic.h"
#include "ui/corvel_safe_area.h"
#include "ui/screen_binding.h"
#include "ui/screens/iap_ui.h"
#include "ui/screens/init_ui.h"

namespace {

// The exception is turned into its text so that whole messages can be compared. A binding that
// succeeds gives "no error", and whatever followed the failing bind in the call is not run.
std::string bindingError(const std::function<void()>& call) {
  try {
    call();
  } catch (const ui::UIBindingError& error) {
    return error.what();
  }
  return "no error";
}

TEST(ScreenBinderTest, AMissingObjectOrComponentNamesTheFieldAndPath) {
  // The fixture root supplies an empty scene, so the objects made below are the ones the binder
  // can find.
  engine::setDataRoot(QUORVIA_FIXTURES "/ui");
  ASSERT_TRUE(engine::SceneManager::loadScene("Empty"));
  // The tree is built with gaps: Prompt has an Image, Option2 exists without a Button, and Option1
  // and Option3 are absent.
  engine::GameObject* root = engine::GameObject::create("InitUI");
  engine::GameObject* safeArea = engine::GameObject::create("SafeArea", root->transform());
  engine::GameObject* prompt = engine::GameObject::create("Prompt", safeArea->transform());
  prompt->addComponent<engine::Image>();
  engine::GameObject::create("Option2", prompt->transform());

  engine::Ref<engine::Image> first;
  engine::Ref<engine::Button> second;
  // This field starts out pointing at a real object, so a binder that cleared it or wrote to it
  // would be noticed.
  engine::Ref<engine::Image> third(prompt->getComponent<engine::Image>());
  ui::ScreenBinder binder("InitUI");
  // The second bind throws, so the third is not reached. The message names the field, the missing
  // step and the deepest parent found; fields bound earlier keep their values, which means a
  // failed init leaves a screen partly bound.
  EXPECT_EQ(bindingError([&] {
              binder.bind(first, "SafeArea_Prompt", "InitUI/SafeArea/Prompt");
              binder.bind(second, "SafeArea_Prompt_Option1", "InitUI/SafeArea/Prompt/Option1");
              binder.bind(third, "Later", "InitUI/Later");
            }),
            "InitUI.SafeArea_Prompt_Option1: no child 'Option1' under 'InitUI/SafeArea/Prompt'");
  EXPECT_EQ(first.get(), prompt->getComponent<engine::Image>()) << "bound before the error";
  EXPECT_EQ(third.get(), prompt->getComponent<engine::Image>()) << "left as it was";

  // The object is there but lacks the component, which gives a different message from a missing
  // object.
  EXPECT_EQ(bindingError([&] { binder.bind(second, "SafeArea_Prompt_Option2", "InitUI/SafeArea/Prompt/Option2"); }),
            "InitUI.SafeArea_Prompt_Option2: 'InitUI/SafeArea/Prompt/Option2' has no Button");
  // The first step of a path is looked up among the roots of the loaded scenes, so its failure is
  // reported as a missing root and not as a missing child.
  EXPECT_EQ(bindingError([&] { binder.bind(first, "root", "Elsewhere/SafeArea"); }),
            "InitUI.root: no root 'Elsewhere' in the loaded scenes");

  // A template copy resolves below its own object.
  ui::ScreenBinder copy("RowPrefabUI", safeArea);
  // The path is relative to the object given to the binder, and the parent in the message likewise
  // starts at that object, SafeArea, and not at InitUI above it.
  EXPECT_EQ(bindingError([&] { copy.bind(second, "Prompt_Option3", "Prompt/Option3"); }),
            "RowPrefabUI.Prompt_Option3: no child 'Option3' under 'SafeArea/Prompt'");
  // The data root outlives the test, and the tests below load the game's own scenes.
  engine::setDataRoot({});
}

TEST(StartUpScreensTest, InitUIBindsEveryObjectOfTheStartUpScene) {
  ASSERT_TRUE(engine::SceneManager::loadScene("Init"));
  // The UI system is set up before the screen binds, since the binding also connects the buttons
  // whose clicks are checked further down.
  CorvelUI::init();
  InitUI::init();
  // The counts are checked when the file is compiled, so a changed binding stops the build here.
  static_assert(InitUI::kBoundObjects == 34 && InitUI::kArrays == 1);
  ASSERT_TRUE(InitUI::root);
  EXPECT_TRUE(InitUI::Background && InitUI::SafeArea_Pattern && InitUI::SafeArea_QuorviaDrimmel &&
              InitUI::SafeArea_SignInDialog_Username_Placeholder && InitUI::SafeArea_Prompt_Option2_Text &&
              InitUI::VantorLogo);
  EXPECT_FALSE(InitUI::SafeArea_SignInDialog_Username_Placeholder->richText);
  EXPECT_TRUE(InitUI::SafeArea_SignInDialog_CloseButton_Text->richText);
  // Number order, although the second option stands first in the tree.
  EXPECT_EQ(InitUI::SafeArea_Prompt_Option_List[0], InitUI::SafeArea_Prompt_Option1);
  EXPECT_EQ(InitUI::SafeArea_Prompt_Option_List[1], InitUI::SafeArea_Prompt_Option2);
  // Option1 is entry 0 of the list but stands at sibling index 3. The list order comes from the
  // number in the name, not from the tree.
  EXPECT_EQ(InitUI::SafeArea_Prompt_Option1->transform()->getSiblingIndex(), 3);
  EXPECT_NE(InitUI::root->gameObject()->transform()->find("SafeArea")->getComponent<CorvelSafeArea>(), nullptr);

  // The buttons are wired: a click reaches the queue.
  std::vector<engine::Button*> clicked;
  CorvelUI::addButtonClickDelegate([&](engine::Button* button) { clicked.push_back(button); });
  InitUI::SafeArea_Prompt_Option1->onClick.invoke();
  // Queued clicks are handed to the delegates during update, so the result is checked after it.
  CorvelUI::update();
  EXPECT_EQ(clicked, std::vector<engine::Button*>{InitUI::SafeArea_Prompt_Option1.get()});

  // Every load binds anew; the old fields read null once their scene is gone.
  engine::Ref<engine::Image> old = InitUI::Background;
  ASSERT_TRUE(engine::SceneManager::loadScene("Init"));
  // This is checked before the next init: the reference is null because its object went with the
  // old scene, not because a field was bound again.
  EXPECT_FALSE(old);
  // The fields do not follow a scene load by themselves, so init has to run again after each one.
  InitUI::init();
  EXPECT_TRUE(InitUI::Background);
}

TEST(StartUpScreensTest, TheSpinnerIsBoundBeforeItLeavesTheLoadedScenesAndOutlivesThem) {
  ASSERT_TRUE(engine::SceneManager::loadScene("Init"));
  // The backend client's set-up, in its order.
  engine::GameObject* spinner = engine::instantiate(engine::Templates::load("IAPUI"));
  ASSERT_NE(spinner, nullptr);
  // The binding finds its root by name, so the copy needs exactly this name before init.
  spinner->setName("IAPUI");
  IAPUI::init();
  // This has to come after init. Once moved, the object no longer counts among the loaded scenes'
  // roots, and the binding could not find it.
  engine::SceneManager::dontDestroyOnLoad(spinner);
  // Hiding the background keeps the object alive, so the bound field stays usable while the
  // spinner is off.
  IAPUI::spinnerBackground->gameObject()->setActive(false);

  static_assert(IAPUI::kBoundObjects == 3);
  EXPECT_TRUE(IAPUI::spinnerBackground->raycastTarget) << "it blocks input while shown";
  // Anchors from (0, 0) to (1, 1) stretch the background with its parent, so its input block
  // covers the parent's area at different screen sizes.
  EXPECT_EQ(IAPUI::spinnerBackground->rectTransform()->anchorMin(), engine::Vector2(0, 0));
  EXPECT_EQ(IAPUI::spinnerBackground->rectTransform()->anchorMax(), engine::Vector2(1, 1));
  // An ordinary scene object would be destroyed by the first of these loads. The fields checked
  // next still point at living objects without a second init.
  for (int load = 0; load < 3; ++load) ASSERT_TRUE(engine::SceneManager::loadScene("Init"));
  ASSERT_TRUE(IAPUI::spinnerBackground && IAPUI::spinnerBackground_Spinner && IAPUI::spinnerBackground_Reason);
  EXPECT_EQ(IAPUI::spinnerBackground->gameObject()->transform()->parent()->gameObject(), spinner);
  EXPECT_GT(IAPUI::root->sortingOrder, 0) << "above every screen";
  // Gone from the loaded scenes: a second binding would not find it.
  EXPECT_EQ(CorvelUI::findRootObject("IAPUI"), nullptr);
}

}  // namespace
