// Includes of templates in scene files: nested and renamed copies, references into and inside the
// copies, records joining the file, and the errors for a cycle or a template that is missing.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_includes.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::GameObject;
using nlohmann::json;

// A component that names another object, to see where references land.
class Pointer : public engine::Component {
 public:
  engine::Ref<GameObject> target;
  template <class V>
  void fields(V& v) {
    v("target", target);
  }
};
// Ties the "type" string used in the templates below to this class.
ENGINE_REGISTER_COMPONENT(Pointer)

GameObject* child(GameObject* parent, const std::string& name) {
  // Looks up by name and gives null when there is no such child, so callers can assert on the
  // result before using it.
  engine::Transform* found = parent->transform()->find(name);
  return found ? found->gameObject() : nullptr;
}

// Returns the message of an IncludeError so that a test can compare the whole text. An exception
// of another type passes through and fails the test, and "no error" marks a load that succeeded.
std::string includeError(const json& file) {
  try {
    engine::readObjectTree(file, nullptr, "Scene \"Room\"");
  } catch (const engine::IncludeError& error) {
    return error.what();
  }
  return "no error";
}

class SceneIncludes : public ::testing::Test {
 protected:
  testing_support::TempDataRoot data{"scene-includes"};

  // A slash in the name becomes a folder: "Room/Frame" is written to templates/Room/Frame.json,
  // the same name an include uses.
  void writeTemplate(const std::string& name, const json& file) const {
    data.write("templates/" + name + ".json", file.dump());
  }
};

TEST_F(SceneIncludes, NestedRenamedCopiesTheSceneReachesInto) {
  // Frame: a plain tree whose pointer names its own child from the template's root.
  writeTemplate("Room/Frame", json::parse(R"({"roots": [{"name": "Frame", "children": [
      {"name": "Icon", "components": [{"type": "Pointer", "target": {"ref": "Frame/Badge"}}]},
      {"name": "Badge"}]}]})"));
  // Hud: includes the frame twice, once renamed, and places the second one.
  writeTemplate("Room/Hud", json::parse(R"({"roots": [{"name": "Hud", "children": [
      {"template": "Room/Frame"},
      {"template": "Room/Frame", "name": "EnemyFrame#gen", "active": false,
       "components": [{"type": "AudioSource", "volume": 0.5}]}]}]})"));

  // The reference is spelled with the names given at the includes: Hud has become GameplayUI and
  // the second Frame EnemyFrame#gen. It can resolve only after both levels of includes are
  // expanded and renamed.
  const json scene = json::parse(R"({"roots": [{"name": "RoomShared",
      "components": [{"type": "Pointer", "target": {"ref": "RoomShared/GameplayUI/EnemyFrame#gen/Badge"}}],
      "children": [{"template": "Room/Hud", "name": "GameplayUI"}]}]})");
  engine::ObjectTree tree = engine::readObjectTree(scene, nullptr, "Scene \"Room\"");
  ASSERT_EQ(tree.roots.size(), 1u);
  GameObject* shared = tree.roots.front();
  GameObject* hud = child(shared, "GameplayUI");
  ASSERT_NE(hud, nullptr) << "renamed at its include";
  GameObject* frame = child(hud, "Frame");
  GameObject* enemy = child(hud, "EnemyFrame#gen");
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(enemy, nullptr);
  // The include's "active" value overrides the template root, which says nothing about it.
  EXPECT_FALSE(enemy->activeSelf());
  ASSERT_NE(enemy->getComponent<engine::AudioSource>(), nullptr) << "a component the root lacked is added";
  EXPECT_EQ(enemy->getComponent<engine::AudioSource>()->volume, 0.5f);

  EXPECT_EQ(shared->getComponent<Pointer>()->target.get(), child(enemy, "Badge")) << "the scene reaches into the copy";
  EXPECT_EQ(child(frame, "Icon")->getComponent<Pointer>()->target.get(), child(frame, "Badge"))
      << "a copy's own reference stays in that copy";
  // The template says "Frame/Badge", but this copy's root is now EnemyFrame#gen. The reference has
  // to follow the rename; read literally, it could end at the sibling copy that kept the name
  // Frame.
  EXPECT_EQ(child(enemy, "Icon")->getComponent<Pointer>()->target.get(), child(enemy, "Badge"));
  // Destroyed by hand so that the objects do not stay in the world for later tests.
  for (GameObject* root : tree.roots) engine::destroyImmediate(root);
}

TEST_F(SceneIncludes, RecordsOfATemplateJoinTheFile) {
  writeTemplate("Shared", json::parse(R"({"records": {"Target": {"label": "x"}},
      "roots": [{"name": "Shared"}]})"));
  const json file = json::parse(R"({"records": {"Own": {}}, "roots": [{"name": "A", "children": [{"template": "Shared"}]}]})");
  // Expansion works on JSON alone and gets templates through the callback, so no objects are built
  // here and the caller decides where a name is read from.
  const json expanded = engine::expandIncludes(file, "Scene \"A\"", [&](std::string_view name) {
    return engine::readObjectTreeFile(data.path() / "templates", name, "Template");
  });
  EXPECT_EQ(expanded["records"], json::parse(R"({"Own": {}, "Target": {"label": "x"}})"));
  // The template's root takes the place of the include entry, so no "template" key is left for
  // hasIncludes to find.
  EXPECT_EQ(expanded["roots"][0]["children"][0], json::parse(R"({"name": "Shared"})"));
  EXPECT_FALSE(engine::hasIncludes(expanded));
}

TEST_F(SceneIncludes, ACycleOrAMissingTemplateNamesTheFiles) {
  writeTemplate("Room/A", json::parse(R"({"roots": [{"name": "A", "children": [{"template": "Room/B"}]}]})"));
  writeTemplate("Room/B", json::parse(R"({"roots": [{"name": "B", "children": [{"template": "Room/A"}]}]})"));
  // Room/Gone is not written, so Room/C can be read but not expanded.
  writeTemplate("Room/C", json::parse(R"({"roots": [{"name": "C", "children": [{"template": "Room/Gone"}]}]})"));
  testing_support::LogCapture log;

  // The chain ends with the file that closes the cycle: A opens B, and B asks for A while A is
  // still being expanded.
  EXPECT_EQ(includeError(json::parse(R"({"roots": [{"template": "Room/A"}]})")),
            "Scene \"Room\": include cycle templates/Room/A -> templates/Room/B -> templates/Room/A");
  EXPECT_EQ(includeError(json::parse(R"({"roots": [{"name": "R", "children": [{"template": "Room/C"}]}]})")),
            "Scene \"Room\": the template templates/Room/C -> templates/Room/Gone cannot be read as a tree of one root");
  // Room/C would also fail on Room/Gone. Getting the "position" message instead shows that the
  // keys of an include are checked before the template's own includes are expanded.
  EXPECT_EQ(includeError(json::parse(R"({"roots": [{"template": "Room/C", "position": [0, 0, 0]}]})")),
            "Scene \"Room\": the include of \"Room/C\" holds \"position\"; an include holds \"template\", "
            "\"name\", \"active\" and \"components\"");
}

}  // namespace
