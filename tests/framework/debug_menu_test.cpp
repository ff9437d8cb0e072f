// The debug menu: entries filed by path, the columns and rows it draws, clicks opening
// categories, running actions and closing it, and the error for an unknown entry type.
#include <gtest/gtest.h>

#include "engine/debug_gui/debug_gui.h"
#include "engine/device.h"
#include "framework/debug/corvel_debug_ui.h"
#include "tests/support/log_capture.h"

using engine::DebugGui;
using engine::GuiElementKind;
using Type = CorvelDebugUI::EntryType;

namespace {

// One interface pass drawing the menu; the result of drawDebugUI.
bool pass(CorvelDebugUI& menu) {
  // Input queued by pressButton, pressToggle or type is taken up by the next pass, so the tests
  // queue it first and then draw. The result is held until endPass has run, so the pass is closed
  // before the caller sees it.
  DebugGui::beginPass();
  const bool closed = CorvelDebugUI::drawDebugUI(menu, 200.0f);
  DebugGui::endPass();
  return closed;
}

// Texts come in drawing order and from the last pass alone. Labels, toggles and text fields are
// left out, so a list from here proves nothing about them.
std::vector<std::string> buttonTexts() {
  std::vector<std::string> texts;
  for (const auto& element : DebugGui::drawn()) {
    if (element.kind == GuiElementKind::Button) texts.push_back(element.text);
  }
  return texts;
}

}  // namespace

TEST(CorvelDebugUI, PathsFileEntriesUnderOneCategoryEach) {
  CorvelDebugUI menu;
  // The add calls below that take no menu file into active, so it has to point at this menu before
  // the first of them.
  CorvelDebugUI::active = &menu;
  int reloads = 0;
  auto reload = CorvelDebugUI::addButton([&] { ++reloads; }, {"Room", "Reload"});
  auto fog = CorvelDebugUI::addToggle(true, {"Room", "Fog"});
  auto name = CorvelDebugUI::addTextField(menu, "Ann", {"Player", "Name"});
  auto label = CorvelDebugUI::addLabel(menu, {"Version"});
  ASSERT_TRUE(menu.root->childEntries);
  // A reference to the live list, not a copy: the size check after the refused add would see a
  // wrongly filed entry.
  const auto& top = *menu.root->childEntries;
  // Four entries give three at the top: Reload and Fog share the Room category made for the first
  // of them, and Player and Version follow in the order they were added.
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0]->name, "Room");
  EXPECT_EQ(top[0]->type, Type::Category);
  ASSERT_EQ(top[0]->childEntries->size(), 2u);
  EXPECT_EQ((*top[0]->childEntries)[0], reload);
  EXPECT_EQ((*top[0]->childEntries)[1], fog);
  EXPECT_EQ(reload->type, Type::Button);
  EXPECT_TRUE(fog->toggleValue);
  EXPECT_EQ(name->textValue, "Ann");
  EXPECT_EQ(name->type, Type::TextField);
  EXPECT_EQ(top[2], label);
  EXPECT_FALSE(label->childEntries);

  // Through a non-category: an error, nothing filed.
  testing_support::LogCapture log;
  // Version is a label, so the path can't go on through it. The add stops there: the label gets no
  // child list and the top level keeps its three entries.
  CorvelDebugUI::addButton(menu, nullptr, {"Version", "Deeper"});
  EXPECT_TRUE(log.contains("Version is not a category", engine::LogLevel::Error));
  EXPECT_EQ(top.size(), 3u);
  EXPECT_FALSE(label->childEntries);
  // The menu is a local, so the static pointer is cleared before the menu goes out of scope.
  CorvelDebugUI::active = nullptr;
}

TEST(CorvelDebugUI, RowsShareTheScreenHeightAndClicksOpenOneColumnPerLevel) {
  engine::Device::setScreenSize(1920, 1080);
  CorvelDebugUI menu;
  CorvelDebugUI::addButton(menu, [] {}, {"Room", "Reload"});
  CorvelDebugUI::addButton(menu, [] {}, {"Audio", "Mute"});
  CorvelDebugUI::addLabel(menu, {"Version"});
  EXPECT_FALSE(pass(menu));
  // Version is missing because it is drawn as a label. The back button comes after the entries.
  EXPECT_EQ(buttonTexts(), (std::vector<std::string>{"Room", "Audio", "<<"}));
  // Copied by value, because it is compared with a rect drawn several passes later.
  const engine::Rect room = DebugGui::find(GuiElementKind::Button, "Room")->rect;
  // Three rows share what is left of the height after 80, each giving up 5: 1000 / 3 - 5 =
  // 328.333. Labels get the same height as buttons.
  EXPECT_NEAR(room.height, (1080.0f - 80.0f) / 3.0f - 5.0f, 1e-3f);
  EXPECT_NEAR(DebugGui::find(GuiElementKind::Label, "Version")->rect.height, 328.333f, 1e-3f);
  EXPECT_EQ(DebugGui::find(GuiElementKind::Button, "<<")->rect.height, 40.0f);

  ASSERT_TRUE(DebugGui::pressButton("Room"));
  pass(menu);
  // A click on a category only records its path. The test draws once more before it looks for the
  // column that the path opens.
  EXPECT_EQ(menu.clickedPath, std::vector<std::string>{"Room"});
  pass(menu);
  // The second column: its header, then one row of (1080 - 40) / 1 - 5.
  const auto* header = DebugGui::find(GuiElementKind::Label, "Room");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->rect.height, 40.0f);
  EXPECT_EQ(header->style.alignment, engine::TextAnchor::MiddleCenter);
  const auto* reload = DebugGui::find(GuiElementKind::Button, "Reload");
  ASSERT_NE(reload, nullptr);
  EXPECT_EQ(reload->rect.height, 1035.0f);
  // Columns run to the right, with a gap of at least 10 after the first one.
  EXPECT_GE(reload->rect.x, room.xMax() + 10.0f);

  ASSERT_TRUE(DebugGui::pressButton("Audio"));
  pass(menu);
  // A click in the first column replaces the path from that level on. Appending would give Room,
  // Audio and leave Reload on the screen.
  EXPECT_EQ(menu.clickedPath, std::vector<std::string>{"Audio"});
  pass(menu);
  EXPECT_EQ(DebugGui::find(GuiElementKind::Button, "Reload"), nullptr);
  EXPECT_NE(DebugGui::find(GuiElementKind::Button, "Mute"), nullptr);
}

TEST(CorvelDebugUI, AnActionOrTheBackButtonClosesTheMenuAtTheTop) {
  engine::Device::setScreenSize(1920, 1080);
  CorvelDebugUI menu;
  int reloads = 0;
  CorvelDebugUI::addButton(menu, [&] { ++reloads; }, {"Room", "Reload"});
  auto fog = CorvelDebugUI::addToggle(menu, false, {"Room", "Fog"});
  auto seed = CorvelDebugUI::addTextField(menu, "7", {"Room", "Seed"});
  pass(menu);
  ASSERT_TRUE(DebugGui::pressButton("Room"));
  pass(menu);
  pass(menu);
  const auto* seedLabel = DebugGui::find(GuiElementKind::Label, "Seed");
  // A text field is found by its current text, not by its entry name, which is drawn as a separate
  // label.
  const auto* seedField = DebugGui::find(GuiElementKind::TextField, "7");
  ASSERT_NE(seedField, nullptr);
  // The row of 1040 / 3 - 5 = 341.667 is split between the name and the field: a quarter, 85.417,
  // for the label and three quarters, 256.25, for the field.
  EXPECT_NEAR(seedLabel->rect.height, ((1080.0f - 40.0f) / 3.0f - 5.0f) * 0.25f, 1e-3f);
  EXPECT_NEAR(seedField->rect.height, ((1080.0f - 40.0f) / 3.0f - 5.0f) * 0.75f, 1e-3f);
  DebugGui::type(seedField->rect.center(), "42");
  pass(menu);
  EXPECT_EQ(seed->textValue, "42");
  ASSERT_TRUE(DebugGui::pressToggle("Fog"));
  pass(menu);
  // Typing and toggling write straight into the entries and leave the column open, so Reload can
  // still be pressed below.
  EXPECT_TRUE(fog->toggleValue);

  ASSERT_TRUE(DebugGui::pressButton("Reload"));
  // Running an action reports the menu as closed in the same pass and empties the path, so the
  // next opening begins at the first column.
  EXPECT_TRUE(pass(menu));
  EXPECT_EQ(reloads, 1);
  EXPECT_TRUE(menu.clickedPath.empty());

  EXPECT_FALSE(pass(menu));
  ASSERT_TRUE(DebugGui::pressButton("Room"));
  pass(menu);
  // Room is open at this point, yet one press closes the whole menu instead of going up one level,
  // and no action runs.
  ASSERT_TRUE(DebugGui::pressButton("<<"));
  EXPECT_TRUE(pass(menu));
  EXPECT_TRUE(menu.clickedPath.empty());
  EXPECT_EQ(reloads, 1);
}

TEST(CorvelDebugUI, AnUnknownEntryTypeIsSkippedWithAnError) {
  CorvelDebugUI menu;
  auto odd = CorvelDebugUI::addLabel(menu, {"Odd"});
  CorvelDebugUI::addLabel(menu, {"Fine"});
  // The type is overwritten after filing, since addLabel sets a valid one itself.
  odd->type = static_cast<Type>(7);
  testing_support::LogCapture log;
  pass(menu);
  EXPECT_TRUE(log.contains("Unkown debug menu entry type 7", engine::LogLevel::Error));
  // Fine was filed after the odd entry, so drawing it shows that the bad entry is passed over and
  // doesn't end the column.
  EXPECT_NE(DebugGui::find(GuiElementKind::Label, "Fine"), nullptr);
  EXPECT_EQ(DebugGui::find(GuiElementKind::Label, "Odd"), nullptr);
}
