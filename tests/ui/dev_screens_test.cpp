// The editor and test screens from their templates: the generated counts and root kinds, each
// static screen bound in a small scene that holds its template, and the template copies of the
// look editor's row and the stacked dialog delivering their toggles and clicks.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "engine/ui/selectable.h"
#include "ui/corvel_ui.h"
#include "ui/screens/cc_editor_info_ui.h"
#include "ui/screens/cc_editor_options_ui.h"
#include "ui/screens/dialog_prefab_ui.h"
#include "ui/screens/dialogs_system_ui.h"
#include "ui/screens/menu_zarvo_server_ui.h"
#include "ui/screens/row_prefab_ui.h"

namespace {

// These are checked at compile time, so a screen whose root changes its component type stops the
// build. decltype only names the member, so no object is needed even where each copy has its own
// root.
static_assert(std::is_same_v<decltype(CCEditorInfoUI::root), engine::Ref<engine::Image>>);
static_assert(std::is_same_v<decltype(CCEditorOptionsUI::root), engine::Ref<engine::RectTransform>>);
static_assert(std::is_same_v<decltype(MenuZarvoServerUI::root), engine::Ref<engine::Canvas>>);
static_assert(std::is_same_v<decltype(DialogsSystemUI::root), engine::Ref<engine::Canvas>>);
static_assert(std::is_same_v<decltype(DialogPrefabUI::root), engine::Ref<engine::Image>>);

TEST(DevScreensTest, GeneratedCounts) {
  struct Count {
    const char* name;
    int bound;
    int arrays;
    int expectedBound;
    int expectedArrays;
  };
  // The first two numbers come from the generated class, the last two are written by hand. The
  // root is not counted: the 3 of MenuZarvoServerUI are Back, Status and Status_StatusText, which
  // the scene test below also uses.
  const Count counts[] = {
      {"CCEditorInfoUI", CCEditorInfoUI::kBoundObjects, CCEditorInfoUI::kArrays, 1, 0},
      {"CCEditorOptionsUI", CCEditorOptionsUI::kBoundObjects, CCEditorOptionsUI::kArrays, 14, 0},
      {"RowPrefabUI", RowPrefabUI::kBoundObjects, RowPrefabUI::kArrays, 13, 1},
      {"MenuZarvoServerUI", MenuZarvoServerUI::kBoundObjects, MenuZarvoServerUI::kArrays, 3, 0},
      {"DialogsSystemUI", DialogsSystemUI::kBoundObjects, DialogsSystemUI::kArrays, 2, 0},
      // Its image root is the 186th member.
      {"DialogPrefabUI", DialogPrefabUI::kBoundObjects, DialogPrefabUI::kArrays, 185, 13},
  };
  for (const Count& count : counts) {
    EXPECT_EQ(count.bound, count.expectedBound) << count.name;
    EXPECT_EQ(count.arrays, count.expectedArrays) << count.name;
  }
}

class DevScreensSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::SceneManager::loadScene("TrigTest"));
    // Init drops registered delegates, so it runs before the two recorders are added.
    CorvelUI::init();
    CorvelUI::addButtonClickDelegate([this](engine::Button* button) { clicked.push_back(button); });
    CorvelUI::addToggleChangeDelegate([this](engine::Toggle* toggle, bool) { toggled.push_back(toggle); });
  }
  // A copy of the template standing in the scene under its own name.
  static engine::GameObject* place(const std::string& name, const std::string& rootName) {
    engine::GameObject* copy = engine::instantiate(engine::Templates::load(name));
    // This function returns a value, so a fatal assertion cannot be used. The check only records
    // the failure, and the rename below needs its own test for null.
    EXPECT_NE(copy, nullptr) << name;
    if (copy) copy->setName(rootName);
    return copy;
  }
  std::vector<engine::Button*> clicked;
  std::vector<engine::Toggle*> toggled;
};

TEST_F(DevScreensSceneTest, EachStaticScreenBindsFromItsTemplate) {
  // The copies must stand in the scene under these names before any init, because the screens look
  // up their fields from the scene's roots. This one template serves both CCEditorInfoUI and
  // CCEditorOptionsUI.
  place("Dev/CCEditor", "Canvas");
  place("Dev/MenuZarvoServerUI", "MenuZarvoServerUI");
  place("Dev/DialogsSystemUI", "DialogsSystemUI#off");
  CCEditorInfoUI::init();
  CCEditorOptionsUI::init();
  MenuZarvoServerUI::init();
  DialogsSystemUI::init();

  EXPECT_TRUE(CCEditorInfoUI::root && CCEditorInfoUI::Text);
  EXPECT_FALSE(CCEditorInfoUI::Text->richText);
  const engine::Ref<engine::Button> buttons[] = {CCEditorOptionsUI::ToggleGender, CCEditorOptionsUI::Cancel_Apply,
                                                 CCEditorOptionsUI::Cancel_Revert, CCEditorOptionsUI::Offset_Apply,
                                                 CCEditorOptionsUI::Offset_Revert, CCEditorOptionsUI::Disk_Write,
                                                 CCEditorOptionsUI::Disk_Revert};
  // Stops the test at an empty reference, before the lines below dereference some of these
  // buttons.
  for (const auto& button : buttons) ASSERT_TRUE(button);
  // The parent is compared to show that this is the text of the revert button itself and not one
  // belonging to another button.
  EXPECT_EQ(CCEditorOptionsUI::Disk_Revert_Text->gameObject()->transform()->parent()->gameObject(),
            CCEditorOptionsUI::Disk_Revert->gameObject());
  EXPECT_TRUE(MenuZarvoServerUI::Back && MenuZarvoServerUI::Status);
  EXPECT_EQ(MenuZarvoServerUI::Status_StatusText->gameObject()->name(), "Status Text");
  EXPECT_TRUE(DialogsSystemUI::root && DialogsSystemUI::SafeArea);
  EXPECT_FALSE(DialogsSystemUI::root->gameObject()->activeSelf()) << "the stack's canvas starts hidden";

  // Bound buttons are wired.
  CCEditorOptionsUI::Disk_Write->onClick.invoke();
  // The canvas is inactive, yet its button was found and wired, and invoking the event directly
  // needs no touch.
  DialogsSystemUI::SafeArea_Blur->onClick.invoke();
  CorvelUI::update();
  EXPECT_EQ(clicked, (std::vector<engine::Button*>{CCEditorOptionsUI::Disk_Write.get(), DialogsSystemUI::SafeArea_Blur.get()}));
}

// No init is called for these: each copy fills its own fields and wires its controls as it is
// instantiated.
TEST_F(DevScreensSceneTest, TemplateCopiesWireTheirTogglesAndButtons) {
  auto* row = engine::instantiate(engine::Templates::load("Dev/Row"))->getComponent<RowPrefabUI>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Display_Text_List[0], row->Display_Text);
  // The first element has no number in its name, so index 1 is Display_Text2.
  EXPECT_EQ(row->Display_Text_List[1], row->Display_Text2);
  row->AppliedFrom->onValueChanged.invoke(true);
  // The recorder ignores the value, so a change to off counts like a change to on.
  row->AppliedTo->onValueChanged.invoke(false);
  for (const auto& button : {row->Next, row->Prev, row->Display}) button->onClick.invoke();
  CorvelUI::update();
  EXPECT_EQ(toggled, (std::vector<engine::Toggle*>{row->AppliedFrom.get(), row->AppliedTo.get()}));
  EXPECT_EQ(clicked, (std::vector<engine::Button*>{row->Next.get(), row->Prev.get(), row->Display.get()}));

  // The row's clicks would otherwise precede the dialog's in the comparison.
  clicked.clear();
  auto* dialog = engine::instantiate(engine::Templates::load("Dev/DialogPrefab"))->getComponent<DialogPrefabUI>();
  ASSERT_NE(dialog, nullptr);
  const engine::Ref<engine::Button> wired[] = {dialog->CloseButton, dialog->Main_ButtonInfo, dialog->Buttons_ActionButton0,
                                               dialog->Buttons_ActionButton1, dialog->Buttons_ActionButton2};
  // Filled in the order of the invocations, because clicks are dispatched in the order they were
  // queued.
  std::vector<engine::Button*> expected;
  for (const auto& button : wired) {
    button->onClick.invoke();
    expected.push_back(button.get());
  }
  CorvelUI::update();
  EXPECT_EQ(clicked, expected);
  // The numbering starts at 0 here, so index and suffix agree, unlike the row's display texts.
  EXPECT_EQ(dialog->Buttons_ActionButton_List[2], dialog->Buttons_ActionButton2);
}

}  // namespace
