#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/physics/layers.h"
#include "room/utility.h"
#include "tests/support/log_capture.h"

TEST(Utility, SuffixNumbers) {
  const std::pair<const char*, int> cases[] = {
      {"Knob07", 7},          {"Knob", 1000},          {"Knob7a", 1000},
      {"Tile2#seg.001", 2},   {"Tile3.001", 3},        {"Tile#p12", 1000},
      {"12", 12},             {"", 1000},              {"Tile0000000000042", 42},
      {"Tile99999999999", INT_MAX},                    {"Tile2147483647", INT_MAX},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(Utility::getSuffixNumberFromName(name), expected) << name;
  }
}

namespace {

std::vector<engine::GameObject*> objects(std::initializer_list<const char*> names) {
  std::vector<engine::GameObject*> made;
  for (const char* name : names) made.push_back(engine::GameObject::create(name));
  return made;
}

std::vector<std::string> namesOf(const std::vector<engine::GameObject*>& array) {
  std::vector<std::string> names;
  for (const engine::GameObject* object : array) names.push_back(object->name());
  return names;
}

struct Part : engine::Component {};

}  // namespace

TEST(Utility, SortByLastDigitIsTheExchangeSort) {
  auto tiles = objects({"Tile2#seg.001", "Tile10", "Tile1"});
  Utility::sortArrayElementsByLastDigit(tiles);
  EXPECT_EQ(namesOf(tiles), (std::vector<std::string>{"Tile1", "Tile2#seg.001", "Tile10"}));

  // Unnumbered names (1000) go after every number below 1000 and before larger ones.
  auto mixed = objects({"Lid", "Knob5000", "Knob3", "Base"});
  Utility::sortArrayElementsByLastDigit(mixed);
  EXPECT_EQ(namesOf(mixed), (std::vector<std::string>{"Knob3", "Lid", "Base", "Knob5000"}));

  // Ties come out in the exchange sort's own order; a stable sort would give C0, A1, B1, X2.
  auto ties = objects({"X2", "A1", "B1", "C0"});
  Utility::sortArrayElementsByLastDigit(ties);
  EXPECT_EQ(namesOf(ties), (std::vector<std::string>{"C0", "B1", "A1", "X2"}));
}

TEST(Utility, SortComponentsByTheirObjectsNames) {
  std::vector<Part*> parts;
  for (engine::GameObject* object : objects({"Gear3", "Gear1", "Gear2"})) {
    parts.push_back(object->addComponent<Part>());
  }
  Utility::sortArrayElementsByLastDigit(parts);
  std::vector<std::string> names;
  for (const Part* part : parts) names.push_back(part->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Gear1", "Gear2", "Gear3"}));
}

TEST(Utility, LayerGoesToTheWholeTree) {
  engine::GameObject* root = engine::GameObject::create("Penalty");
  engine::GameObject* child = engine::GameObject::create("Lock", root->transform());
  engine::GameObject* grandchild = engine::GameObject::create("Dial", child->transform());
  grandchild->setActive(false);
  const std::pair<ZarvoLayer, const char*> cases[] = {{ZarvoLayer::ModalCam, "ModalCam"},
                                                      {ZarvoLayer::Item, "Item"},
                                                      {ZarvoLayer::Volumes, "Volumes"},
                                                      {ZarvoLayer::Default, "Default"}};
  for (const auto& [layer, name] : cases) {
    Utility::applyZarvoLayerToGO(*root, layer);
    for (const engine::GameObject* object : {root, child, grandchild}) {
      EXPECT_EQ(engine::LayerMask::layerToName(object->layer()), name) << object->name();
    }
  }

  Utility::applyZarvoLayerToGO(*root, ZarvoLayer::Item);
  testing_support::LogCapture capture;
  Utility::applyZarvoLayerToGO(*child, static_cast<ZarvoLayer>(9));
  EXPECT_TRUE(capture.contains("Lock", engine::LogLevel::Error));
  EXPECT_EQ(engine::LayerMask::layerToName(grandchild->layer()), "Item");
}

TEST(Utility, FlattenArrays) {
  const int grid[2][3] = {{1, 2, 3}, {4, 5, 6}};
  EXPECT_EQ(Utility::flattenArray(grid), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  const std::vector<std::vector<int>> jagged{{1}, {}, {2, 3, 4}};
  EXPECT_EQ(Utility::flattenArray(jagged), (std::vector<int>{1, 2, 3, 4}));
}

TEST(Utility, ShuffleArrayFollowsTheSeed) {
  // Reference: the "shuffleArray(0..9, ...)" lines of tests/room/srand_reference.py.
  std::vector<int> a{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(&Utility::shuffleArray(a, 7), &a);
  EXPECT_EQ(a, (std::vector<int>{3, 8, 7, 0, 6, 1, 4, 9, 2, 5}));
  std::vector<int> b{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  Utility::shuffleArray(b, 123456);
  EXPECT_EQ(b, (std::vector<int>{2, 1, 0, 5, 8, 7, 6, 4, 9, 3}));
  std::vector<std::string> one{"only"};
  Utility::shuffleArray(one, 3);
  EXPECT_EQ(one, std::vector<std::string>{"only"});
}

TEST(Utility, ParseFloatIgnoresTheLocale) {
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale where installed
  const std::pair<const char*, float> cases[] = {
      {"1.5", 1.5f}, {"-0.25", -0.25f}, {"+3", 3.0f}, {" 42 ", 42.0f}, {"1e3", 1000.0f},
      {".5", 0.5f},  {"0.1", 0.1f},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Utility::parseFloatIC(text), expected) << text;
  for (const char* bad : {"", "1,5", "abc", "1.5x", "+-1", "--1"}) {
    EXPECT_THROW(Utility::parseFloatIC(bad), std::invalid_argument) << bad;
  }
}
