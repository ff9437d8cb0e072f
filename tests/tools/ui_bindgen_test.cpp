// The binding generator's rules on small trees: field names, which objects are bound and as what,
// declaration order, `_List` arrays, the errors that stop the build, and the scaffold round trip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_includes.h"
#include "tools/ui_bindgen/screen_model.h"

using bindgen::BindingKind;
using bindgen::Kind;
using nlohmann::json;

namespace {

// An object of a tree: its name, its component types ("Text" plain with "Text:plain"), children.
json node(const std::string& name, std::vector<std::string> types = {}, std::vector<json> children = {}) {
  json components = json::array({{{"type", "RectTransform"}}});
  for (const std::string& type : types) {
    if (type == "Text:plain") {
      components.push_back({{"type", "Text"}, {"richText", false}});
    } else {
      components.push_back({{"type", type}});
    }
  }
  json object = {{"name", name}, {"components", components}};
  if (!children.empty()) object["children"] = children;
  return object;
}

json screenFile(std::vector<json> children, std::string root = "Screen") {
  return {{"roots", json::array({node(root, {"Canvas"}, std::move(children))})}};
}

bindgen::Screen read(const json& file, BindingKind kind = BindingKind::Static, const std::string& root = "Screen") {
  return bindgen::readScreen(file, "scenes/Test", "TestUI", kind, root);
}

std::vector<std::string> names(const bindgen::Screen& screen) {
  std::vector<std::string> out;
  for (const bindgen::Field& field : screen.fields) out.push_back(field.name);
  return out;
}

std::string errorOf(const json& file, const std::string& root = "Screen") {
  try {
    read(file, BindingKind::Static, root);
  } catch (const bindgen::BindgenError& error) {
    return error.what();
  }
  return "no error";
}

TEST(UIBindgenTest, TheNameRuleDropsMarkersAndBlanksAndJoinsWithUnderscores) {
  struct Case {
    const char* path;
    const char* name;
  };
  for (Case c : {Case{"SafeArea/Menu/EarlyOutOpen#gen", "SafeArea_Menu_EarlyOutOpen"},
                 Case{"SafeArea/MissingItems#gen/PuzzleUnlockedEffect/CFX4 Stars",
                      "SafeArea_MissingItems_PuzzleUnlockedEffect_CFX4Stars"},
                 Case{"SafeArea#gen/Popup#gen-off/Window/RoomCCSet#gen/Bg1", "SafeArea_Popup_Window_RoomCCSet_Bg1"},
                 Case{"Slider/Fill Area/Fill", "Slider_FillArea_Fill"}, Case{"Dialog#off/Ok", "Dialog_Ok"}}) {
    EXPECT_EQ(bindgen::fieldName(c.path), c.name);
  }
}

TEST(UIBindgenTest, BoundObjectsComeDepthFirstWithTheirKinds) {
  json file = screenFile({
      node("Panel", {"Image"}, {node("Ok", {"Image", "Button"}, {node("Label", {"Text"})}), node("Bare"),
                                node("Marked#gen"), node("Overlay#gen", {"Image"}),
                                node("Slider", {}, {node("Fill Area", {}, {node("Fill", {"Image"})})})}),
      node("Hint", {"Text:plain"}),
      node("Layout", {"VerticalLayoutGroup", "CorvelSafeArea"}, {node("Entry", {"InputField", "Image"})}),
      node("Off#gen-off", {}, {node("Spark", {"ParticleSystem"}), node("Photo", {"RawImage"})}),
      node("List", {"ScrollRect", "Image"}), node("Choice", {"Toggle"}), node("Group", {"ToggleGroup"}),
  });
  bindgen::Screen screen = read(file);
  ASSERT_TRUE(screen.root);
  EXPECT_EQ(screen.root->kind, Kind::Canvas);
  EXPECT_EQ(names(screen), (std::vector<std::string>{"Panel", "Panel_Ok", "Panel_Ok_Label", "Panel_Marked",
                                                     "Panel_Overlay", "Panel_Slider_FillArea_Fill", "Hint",
                                                     "Layout_Entry", "Off", "Off_Spark", "Off_Photo", "List",
                                                     "Choice", "Group"}));
  std::vector<Kind> kinds;
  for (const bindgen::Field& field : screen.fields) kinds.push_back(field.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Image, Kind::Button, Kind::RichText, Kind::RectTransform, Kind::Image,
                                      Kind::Image, Kind::PlainText, Kind::InputField, Kind::RectTransform,
                                      Kind::ParticleSystem, Kind::RawImage, Kind::ScrollRect, Kind::Toggle,
                                      Kind::ToggleGroup}));
  EXPECT_EQ(screen.fields[5].path, "Screen/Panel/Slider/Fill Area/Fill") << "the lookup keeps blanks and markers";

  // Without a canvas the root is its rectangle; a deeper root path starts the names below it.
  json nested = {{"roots", json::array({node("RoomShared", {}, {node("GameplayUI", {}, {node("Ok", {"Button"})})})})}};
  bindgen::Screen deep = read(nested, BindingKind::Static, "RoomShared/GameplayUI");
  EXPECT_EQ(deep.root->kind, Kind::RectTransform);
  EXPECT_EQ(names(deep), std::vector<std::string>{"Ok"});
  EXPECT_EQ(deep.fields[0].path, "RoomShared/GameplayUI/Ok");

  // A panel without a canvas is bound as the kind it carries.
  json panel = {{"roots", json::array({node("Canvas", {"Canvas"}, {node("Pane", {}, {node("Info", {"Image"}, {node("Text", {"Text:plain"})})})})})}};
  bindgen::Screen info = read(panel, BindingKind::Static, "Canvas/Pane/Info");
  EXPECT_EQ(info.root->kind, Kind::Image);
  EXPECT_EQ(names(info), std::vector<std::string>{"Text"});
}

TEST(UIBindgenTest, NumberedSiblingsFormListsInNumberOrder) {
  json cards;
  std::vector<json> layouts, nine;
  for (int i = 1; i <= 9; ++i) nine.push_back(node(std::to_string(i) + "#gen"));
  for (int n = 9; n >= 1; --n) layouts.push_back(node("CardsCount" + std::to_string(n) + "#gen", {}, n == 9 ? nine : std::vector<json>{}));
  layouts.push_back(node("CardsCount1_1", {"Image"}));
  std::vector<json> slots;
  for (int i = 6; i >= 1; --i) slots.push_back(node("Slot" + std::to_string(i), {"Button"}));
  slots.push_back(node("SlotClosed#gen"));
  json file = screenFile({
      node("Slots#gen", {}, slots),
      node("Image2", {"Image"}), node("Image0", {"Image"}), node("Image1", {"Image"}),
      node("ActionButton2", {"Button"}), node("ActionButton", {"Button"}),
      node("CardsPos", {}, layouts),
  });
  bindgen::Screen screen = read(file);
  auto list = [&](const std::string& name) -> std::vector<std::string> {
    for (const bindgen::ListGroup& group : screen.lists) {
      if (group.name == name) return group.members;
    }
    return {};
  };
  EXPECT_EQ(list("Slots_Slot_List"), (std::vector<std::string>{"Slots_Slot1", "Slots_Slot2", "Slots_Slot3",
                                                               "Slots_Slot4", "Slots_Slot5", "Slots_Slot6"}));
  EXPECT_EQ(list("Image_List"), (std::vector<std::string>{"Image0", "Image1", "Image2"}));
  EXPECT_EQ(list("ActionButton_List"), (std::vector<std::string>{"ActionButton", "ActionButton2"}));
  EXPECT_EQ(list("CardsPos_CardsCount_List").size(), 9u);
  EXPECT_EQ(list("CardsPos_CardsCount_List").front(), "CardsPos_CardsCount1");
  EXPECT_EQ(list("CardsPos_CardsCount9__List").size(), 9u);
  EXPECT_EQ(list("CardsPos_CardsCount9__List")[8], "CardsPos_CardsCount9_9");
  EXPECT_TRUE(list("CardsPos_CardsCount1__List").empty()) << "CardsCount1_1 stands alone";
  EXPECT_EQ(screen.lists.size(), 5u);
  EXPECT_EQ(screen.fields[0].name, "Slots") << "the marked group itself";
  EXPECT_EQ(screen.lists.front().kind, Kind::Button);
}

TEST(UIBindgenTest, EachErrorNamesItsFileAndPath) {
  struct Case {
    json file;
    std::string root;
    std::string message;
  };
  std::vector<Case> cases{
      {screenFile({}), "Other", "scenes/Test: Other: root path missing"},
      {screenFile({node("Panel", {}, {node("Ok", {"Button"}), node("Ok", {"Button"})})}), "Screen",
       "scenes/Test: Screen/Panel/Ok: same-named siblings on a bound path (the lookup takes the first)"},
      {screenFile({node("Fill Area", {"Image"}), node("FillArea", {"Image"})}), "Screen",
       "scenes/Test: Screen/FillArea: gives the field name 'FillArea', as 'Screen/Fill Area' does"},
      {screenFile({node("3D", {"Image"})}), "Screen",
       "scenes/Test: Screen/3D: gives the field name '3D', which is no C++ identifier"},
      {screenFile({node("Ok-Button", {"Button"})}), "Screen",
       "scenes/Test: Screen/Ok-Button: gives the field name 'Ok-Button', which is no C++ identifier"},
      {screenFile({node("root", {"Image"})}), "Screen",
       "scenes/Test: Screen/root: gives the field name 'root', which the binding class uses itself"},
      {screenFile({node("Label", {"Text", "Image"})}), "Screen",
       "scenes/Test: Screen/Label: two candidate kinds (rich text, image)"},
      {screenFile({node("Item1", {"Button"}), node("Item2", {"Image"})}), "Screen",
       "scenes/Test: Screen/Item2: 'Item_List' would mix button and image"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.file, c.root), c.message);
  // Same-named siblings that bind nothing are no error.
  EXPECT_EQ(errorOf(screenFile({node("Spacer"), node("Spacer")})), "no error");
}

TEST(UIBindgenTest, TemplatesBindBelowTheirOwnRoot) {
  json file = {{"roots", json::array({node("ShopRow", {"Image", "Button"}, {node("Price", {"Text"})})})}};
  bindgen::Screen row = read(file, BindingKind::Template, "ShopRow");
  ASSERT_TRUE(row.root);
  EXPECT_EQ(row.root->kind, Kind::Button);
  EXPECT_EQ(row.root->path, "");
  EXPECT_EQ(row.fields[0].path, "Price");

  json bare = {{"roots", json::array({node("Row", {}, {node("Price", {"Text"})})})}};
  EXPECT_FALSE(read(bare, BindingKind::Template, "Row").root) << "a bare template root binds nothing";
}

// A template that scenes include binds below its place there; what it includes itself is
// expanded with the scene reader's own code and bound like the rest.
TEST(UIBindgenTest, AnIncludedTemplateBindsAtItsMountWithItsOwnIncludes) {
  const json frame = {{"roots", json::array({node("Frame", {}, {node("Badge", {"Image"})})})}};
  json hud = screenFile({node("Score", {"Image"}), {{"template", "Frame"}, {"name", "EnemyFrame#gen"}}}, "Hud");
  hud["roots"][0]["children"].push_back({{"template", "Frame"}});
  const json expanded = engine::expandIncludes(hud, "templates/Hud", [&](std::string_view name) {
    return name == "Frame" ? std::optional<json>(frame) : std::nullopt;
  });
  const bindgen::Screen screen =
      bindgen::readScreen(expanded, "templates/Hud", "HudUI", BindingKind::Static, "Hud", "RoomShared/Hud");
  EXPECT_EQ(screen.root->path, "RoomShared/Hud");
  EXPECT_EQ(names(screen), (std::vector<std::string>{"Score", "EnemyFrame", "EnemyFrame_Badge", "Frame_Badge"}));
  EXPECT_EQ(screen.fields[2].path, "RoomShared/Hud/EnemyFrame#gen/Badge");
  EXPECT_EQ(screen.fields[1].kind, Kind::RectTransform) << "the renamed copy carries the marker";
}

TEST(UIBindgenTest, AScaffoldedOutlineBindsBackToItsLines) {
  const std::string outline =
      "Background image\n"
      "SafeArea/QuorviaDrimmel#gen rectangle transform\n"
      "SafeArea/QuorviaDrimmel#gen/LoadingBar/LoadingTop raw image\n"
      "SafeArea/Dialog/Name input field\n"
      "SafeArea/Dialog/Name/Placeholder plain text\n"
      "SafeArea/Dialog/Fill Area/Ok button\n"
      "SafeArea/Dialog/Fill Area/Ok/Text rich text\n"
      "SafeArea/List scroll list\n"
      "SafeArea/Sound toggle\n"
      "SafeArea/Effect particle effect\n";
  bindgen::Screen screen = read(bindgen::scaffold(outline, "RoomShared/MenuUI"), BindingKind::Static, "RoomShared/MenuUI");
  std::string listed;
  for (const bindgen::Field& field : screen.fields) {
    listed += field.path.substr(std::string("RoomShared/MenuUI/").size()) + " " + std::string(bindgen::kindName(field.kind)) + "\n";
  }
  EXPECT_EQ(listed, outline);
  EXPECT_EQ(screen.root->kind, Kind::Canvas);

  EXPECT_THROW(bindgen::scaffold("SafeArea/Thing widget\n", "MenuUI"), bindgen::BindgenError);
}

TEST(UIBindgenTest, TheGeneratedClassDeclaresFieldsCountsAndItsBinding) {
  json file = screenFile({node("Ok", {"Button"}), node("Tab1", {"Toggle"}), node("Tab2", {"Toggle"})});
  bindgen::Screen screen = read(file, BindingKind::SelfInitialising);
  std::string header = bindgen::emitHeader(screen);
  EXPECT_NE(header.find("static inline engine::Ref<engine::Button> Ok;"), std::string::npos);
  EXPECT_NE(header.find("static inline std::array<engine::Ref<engine::Toggle>, 2> Tab_List;"), std::string::npos);
  EXPECT_NE(header.find("static constexpr int kBoundObjects = 3;"), std::string::npos);
  EXPECT_NE(header.find("static constexpr int kArrays = 1;"), std::string::npos);
  EXPECT_NE(header.find("ENGINE_DECLARE_COMPONENT(TestUI)"), std::string::npos);
  std::string source = bindgen::emitSource(screen, "ui/screens/test_ui.h");
  EXPECT_NE(source.find("ENGINE_DEFINE_COMPONENT(TestUI)"), std::string::npos);
  EXPECT_NE(source.find("binder.bind(Tab2, \"Tab2\", \"Screen/Tab2\");\n  Tab_List = {Tab1, Tab2};"), std::string::npos);
}

}  // namespace
