#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/device.h"
#include "engine/object/game_object.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "framework/localization/font_swap.h"
#include "framework/localization/localization.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Text;

namespace {

class SceneTranslation : public testing::Test {
 protected:
  void SetUp() override {
    put("resources/Languages/English.txt", "title: \"Escape!\"\nhint: \"Tap\\nthe door\"\n");
    put("resources/Languages/Greek.txt", "title: \"Greek title\"\n");
    engine::Device::setSystemLanguage("Greek");
    Localization::init();
  }
  void put(const std::string& relative, const std::string& text) { root_.write(relative, text); }
  testing_support::TempDataRoot root_{"quorvia-translation"};
};

Text* label(GameObject* parent, const std::string& name, const std::string& text, bool richText) {
  GameObject* object = GameObject::create(name, parent ? parent->transform() : nullptr);
  auto* added = object->addComponent<Text>();
  added->text = text;
  added->richText = richText;
  return added;
}

std::shared_ptr<engine::Font> font(const std::string& name) {
  auto made = std::make_shared<engine::Font>();
  made->setName(name);
  return made;
}

}  // namespace

TEST_F(SceneTranslation, EveryLabelBelowTheRootIncludingInactiveOnes) {
  GameObject* root = GameObject::create("Canvas");
  Text* plain = label(root, "Title", "%title%", false);
  GameObject* hidden = GameObject::create("Hidden", root->transform());
  hidden->setActive(false);
  Text* rich = label(hidden, "Hint", "<b>%hint!%</b> 100%", true);
  Text* outside = label(nullptr, "Elsewhere", "%title%", false);

  Localization::translateObjects(root, nullptr);
  EXPECT_EQ(plain->text, "Greek title");
  EXPECT_EQ(rich->text, "<b>Tap</b> 100");
  EXPECT_EQ(outside->text, "%title%");

  // A second pass finds no keys left.
  plain->text = "Greek title #1";
  Localization::translateObjects(root, nullptr);
  EXPECT_EQ(plain->text, "Greek title 1");
  EXPECT_EQ(rich->text, "<b>Tap</b> 100");
}

TEST_F(SceneTranslation, FontSwapOfRichTextsForItsLanguage) {
  const auto a = font("A");
  const auto b = font("B");
  const auto c = font("C");
  const auto d = font("D");
  FontSwap swap;
  swap.language = "Greek";
  swap.originalFonts = {a, b};
  swap.newFonts = {b, c};

  GameObject* root = GameObject::create("Canvas");
  Text* inA = label(root, "A", "%title%", true);
  inA->font = a;
  Text* inD = label(root, "D", "x", true);
  inD->font = d;
  Text* plainInA = label(root, "Plain", "y", false);
  plainInA->font = a;
  // A label is plain unless marked rich text, so an unmarked one keeps its font.
  Text* unmarked = GameObject::create("Unmarked", root->transform())->addComponent<Text>();
  unmarked->font = a;

  Localization::translateObjects(root, &swap);
  EXPECT_EQ(inA->font, c);  // A to B, then B to C
  EXPECT_EQ(inA->text, "Greek title");
  EXPECT_EQ(inD->font, d);
  EXPECT_EQ(plainInA->font, a);
  EXPECT_EQ(unmarked->font, a);

  // Another language's swap leaves the fonts alone.
  swap.language = "Thai";
  inA->font = a;
  Localization::translateObjects(root, &swap);
  EXPECT_EQ(inA->font, a);

  // A swap list with fewer new fonts than original ones swaps the pairs it has.
  swap.language = "Greek";
  swap.newFonts = {b};
  Localization::translateObjects(root, &swap);
  EXPECT_EQ(inA->font, b);
}

TEST_F(SceneTranslation, TheCurrentSceneIsEveryLoadedScene) {
  put("scenes/Menu.json", R"({"roots": [
      {"name": "Canvas", "components": [{"type": "Text", "text": "%title%", "richText": false}]},
      {"name": "Second", "active": false, "components": [{"type": "Text", "text": "%hint$%"}]}]})");
  put("scenes/Overlay.json", R"({"roots": [
      {"name": "Popup", "components": [{"type": "Text", "text": "%missing%"}]}]})");
  ASSERT_TRUE(engine::SceneManager::loadScene("Menu"));
  ASSERT_TRUE(engine::SceneManager::loadScene("Overlay", engine::LoadSceneMode::Additive));

  Localization::translateCurrentScene(nullptr);
  const auto text = [](const char* scene, int root) {
    return engine::SceneManager::getSceneByName(scene)->rootObjects()[root]->getComponent<Text>()->text;
  };
  EXPECT_EQ(text("Menu", 0), "Greek title");
  EXPECT_EQ(text("Menu", 1), "the door");
  EXPECT_EQ(text("Overlay", 0), "%%");
}
