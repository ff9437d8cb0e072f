/*
 * Checks how component fields that point at something are read from JSON and written back: objects
 * and components by path, shared records by name, templates by name. Most tests read a tree,
 * compare pointers to see what was shared or found, and write it again to compare the JSON. The
 * failing cases expect a FieldError that names the place of the bad field. The components are
 * registered under their class names, which the JSON uses as "type".
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/object/builder.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/object/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/templates.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::GameObject;
using engine::Ref;
using nlohmann::json;

// Group and Member refer to each other, so one has to be declared ahead.
class Member;

// A plain record that several components share.
struct Group {
  std::string label;
  // These point at components in the tree, so a record's members can be resolved only once the
  // objects exist, although "records" stands before "roots" in the file.
  std::vector<Ref<Member>> members;
  template <class V>
  void fields(V& v) {
    v("label", label);
    v("members", members);
  }
};

class Member : public engine::Component {
 public:
  // Holds a handle to a record, not a copy of it: comparing two handles tells whether they share
  // one Group.
  engine::SharedRecord<Group> group;
  Ref<GameObject> target;
  Ref<engine::AudioSource> sound;
  engine::TemplateRef effect;
  // Null in the file stands for no value.
  std::optional<int> limit;
  // Written as a list of [key, value] pairs, since the order of the entries has to be kept.
  engine::OrderedMap<std::string, int> levels;
  template <class V>
  void fields(V& v) {
    v("group", group);
    v("target", target);
    v("sound", sound);
    v("effect", effect);
    v("limit", limit);
    v("levels", levels);
  }
};
ENGINE_REGISTER_COMPONENT(Member)

class Collection : public engine::Component {
 public:
  std::vector<engine::SharedRecord<Group>> groups;
  template <class V>
  void fields(V& v) {
    v("groups", groups);
  }
};
ENGINE_REGISTER_COMPONENT(Collection)

engine::ObjectTree read(const json& file) {
  // Reading builds the objects and fills their fields; activation is a separate second step, so
  // components wake with their references in place.
  engine::ObjectTree tree = engine::readObjectTree(file, nullptr, "Scene \"Test\"");
  engine::activateObjectTree(tree);
  return tree;
}

// The path starts below the root, so "A" here is what a reference in the file calls "Room/A". The
// object must exist, as the result of find is used unchecked.
Member* memberAt(const engine::ObjectTree& tree, const char* path) {
  return tree.roots[0]->transform()->find(path)->gameObject()->getComponent<Member>();
}

// A deliberate circle: the record lists the members A and B, and both name the record as their
// group. The collection on the root is a third user of it.
const json kSharedGroups = R"({
  "records": { "Drawers": { "label": "drawers", "members": [
      { "ref": "Room/A", "component": "Member" }, { "ref": "Room/B", "component": "Member" } ] } },
  "roots": [ { "name": "Room", "components": [ { "type": "Collection", "groups": [ { "record": "Drawers" } ] } ],
    "children": [
      { "name": "A", "components": [ { "type": "Member", "group": { "record": "Drawers" } } ] },
      { "name": "B", "components": [ { "type": "Member", "group": { "record": "Drawers" } } ] } ] } ] })"_json;

}  // namespace

TEST(SceneRecords, OneObjectPerDeclarationSharedByFieldsAndCopies) {
  engine::ObjectTree tree = read(kSharedGroups);
  Member* a = memberAt(tree, "A");
  Member* b = memberAt(tree, "B");
  auto* collection = tree.roots[0]->getComponent<Collection>();
  ASSERT_TRUE(a->group);
  EXPECT_EQ(a->group, b->group);
  EXPECT_EQ(collection->groups.at(0), a->group);
  EXPECT_EQ(a->group->label, "drawers");
  // The order is that of the record's list in the file.
  EXPECT_EQ(a->group->members, (std::vector<Ref<Member>>{a, b}));

  // A copy of one member keeps the group the original's file declared.
  Member* copy = engine::instantiate(a);
  // Instantiating copies the handle, so the copy joins the same Group and a change made through
  // one is seen by the other.
  EXPECT_EQ(copy->group, a->group);
  EXPECT_EQ(copy->group.identity(), a->group.identity());

  // Written and read again: one declaration under its name, and the same sharing.
  const json written = engine::writeObjectTree(tree.roots);
  // Three fields use the group, yet it is declared once and the fields hold its name.
  EXPECT_EQ(written["records"].size(), 1u);
  EXPECT_EQ(written["roots"][0]["children"][0]["components"][0]["group"], json({{"record", "Drawers"}}));
  engine::ObjectTree again = read(written);
  EXPECT_EQ(memberAt(again, "A")->group, memberAt(again, "B")->group);
  // Equal names in two files stay two objects.
  EXPECT_NE(memberAt(again, "A")->group, a->group);
  // Writing what was read gives the same JSON, so names do not gain suffixes from one round to the
  // next.
  EXPECT_EQ(engine::writeObjectTree(again.roots), written);
}

TEST(SceneRecords, RecordsMadeInCodeGetUniqueNames) {
  std::vector<GameObject*> roots;
  // Two separate records with one name, which the writer has to tell apart, and a third with no
  // name at all.
  auto first = engine::SharedRecord<Group>::make("Drawers");
  auto second = engine::SharedRecord<Group>::make("Drawers");
  auto unnamed = engine::SharedRecord<Group>::make();
  roots.push_back(engine::buildTree("Room", [&](GameObject& root) {
    auto* collection = root.addComponent<Collection>();
    collection->groups = {first, second, unnamed, first};
  }));
  const json written = engine::writeObjectTree(roots);
  // The first record keeps "Drawers", the second becomes "Drawers 2", and the unnamed one takes
  // the name of its type. The fourth entry is the first record again, so it reuses "Drawers" and
  // gets no new number.
  EXPECT_EQ(written["roots"][0]["components"][0]["groups"],
            json::parse(R"([{"record": "Drawers"}, {"record": "Drawers 2"}, {"record": "Group"},
                            {"record": "Drawers"}])"));
  engine::ObjectTree again = read(written);
  const auto& groups = again.roots[0]->getComponent<Collection>()->groups;
  EXPECT_EQ(groups[0], groups[3]);
  // With equal names in the file, the two records would have come back as one.
  EXPECT_NE(groups[0], groups[1]);
}

TEST(SceneReferences, SameNamedSiblingsAndRepeatedComponentsRoundTripExactly) {
  std::vector<GameObject*> roots;
  Member* member = nullptr;
  GameObject* secondKnob = nullptr;
  engine::AudioSource* secondSound = nullptr;
  roots.push_back(engine::buildTree("Room", [&](GameObject& root) {
    // This Knob exists to make the name ambiguous; the reference goes to the next one.
    GameObject::create("Knob", root.transform());
    secondKnob = GameObject::create("Knob", root.transform());
    GameObject* speaker = GameObject::create("Speaker", secondKnob->transform());
    // The first source takes index 0, so the one the field points at needs an index.
    speaker->addComponent<engine::AudioSource>();
    secondSound = speaker->addComponent<engine::AudioSource>();
    member = root.addComponent<Member>();
    member->target = secondKnob;
    member->sound = secondSound;
  }));
  const json written = engine::writeObjectTree(roots);
  const json& fields = written["roots"][0]["components"][0];
  // A step is a plain name where that is unique and a pair where it is not. Counting from zero, 1
  // is the second Knob.
  EXPECT_EQ(fields["target"], json::parse(R"({"ref": ["Room", ["Knob", 1]]})"));
  // Speaker is the only child of that name and stays plain, while "index" selects the second of
  // its two AudioSources.
  EXPECT_EQ(fields["sound"],
            json::parse(R"({"ref": ["Room", ["Knob", 1], "Speaker"], "component": "AudioSource", "index": 1})"));

  engine::ObjectTree again = read(written);
  // From here on this local hides the read helper, so the tree has to be read before it.
  Member* read = again.roots[0]->getComponent<Member>();
  engine::Transform* room = again.roots[0]->transform();
  // Compared by child position, because looking up "Knob" by name could not tell the two apart.
  EXPECT_EQ(read->target.get(), room->getChild(1)->gameObject());
  auto sounds = room->getChild(1)->getChild(0)->gameObject()->getComponents<engine::AudioSource>();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(read->sound.get(), sounds[1]);
  // A plain path is still read where it is unique.
  EXPECT_EQ(written["roots"][0]["children"][1]["children"][0]["name"], "Speaker");
}

TEST(SceneReferences, UnresolvableOrAmbiguousReferencesFailTheWholeLoad) {
  struct Case {
    const char* reference;
    const char* problem;
  };
  // The index 2 fails in both places because there are two Knobs and two AudioSources, so the
  // valid indices are 0 and 1.
  const Case cases[] = {
      {R"({"ref": "Room/Nowhere"})", "finds no object"},
      {R"({"ref": "Room/Knob"})", "is ambiguous: it finds 2 objects"},
      {R"({"ref": ["Room", ["Knob", 2]]})", "finds no object"},
      {R"({"ref": "Room/Speaker", "component": "AudioSource"})", "is ambiguous: the object has 2 components"},
      {R"({"ref": "Room/Speaker", "component": "AudioSource", "index": 2})", "finds no component"},
      {R"({"ref": "Room/Speaker", "component": "Collection"})", "finds no component"},
  };
  for (const Case& c : cases) {
    json file = json::parse(R"({ "roots": [ { "name": "Room", "children": [
        { "name": "Knob" }, { "name": "Knob" },
        { "name": "Speaker", "components": [ { "type": "AudioSource" }, { "type": "AudioSource" } ] },
        { "name": "Holder", "components": [ { "type": "Member" } ] } ] } ] })");
    // Child 3 is Holder, whose single component is the Member. The references without a
    // "component" fail while the object is being looked up.
    file["roots"][0]["children"][3]["components"][0]["sound"] = json::parse(c.reference);
    std::size_t before = 0;
    // Counted anew for each case, because the world may already hold objects from elsewhere; what
    // matters is that the failed load adds none.
    engine::detail::World::forEachObject([&](GameObject&) { ++before; });
    try {
      engine::readObjectTree(file, nullptr, "Scene \"Test\"");
      // Records a failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.reference << " was accepted";
    } catch (const engine::FieldError& error) {
      const std::string message = error.what();
      // The message leads from the file through the object path and component to the field, which
      // is what someone editing a scene needs to find the mistake.
      EXPECT_NE(message.find("Scene \"Test\", object \"Room/Holder\", component Member, field sound"),
                std::string::npos) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
    std::size_t after = 0;
    engine::detail::World::forEachObject([&](GameObject&) { ++after; });
    EXPECT_EQ(after, before) << "nothing half-loaded stays: " << c.reference;
  }
}

TEST(SceneReferences, AReferenceToTheWrongTypeOrAnUndeclaredRecordFails) {
  // The reference does find something, the Member on Room, but the target field takes a
  // GameObject.
  json file = json::parse(R"({ "roots": [ { "name": "Room", "components": [
      { "type": "Member", "target": { "ref": "Room", "component": "Member" } } ] } ] })");
  try {
    engine::readObjectTree(file, nullptr, "Scene \"Test\"");
    ADD_FAILURE();
  } catch (const engine::FieldError& error) {
    EXPECT_NE(std::string(error.what()).find("field target: the reference"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("finds an object of another type"), std::string::npos);
  }
  // No "records" section is present, so the name cannot be resolved.
  json records = json::parse(R"({ "roots": [ { "name": "Room", "components": [
      { "type": "Member", "group": { "record": "Missing" } } ] } ] })");
  try {
    engine::readObjectTree(records, nullptr, "Scene \"Test\"");
    ADD_FAILURE();
  } catch (const engine::FieldError& error) {
    EXPECT_NE(std::string(error.what()).find("field group: no shared record \"Missing\" is declared"),
              std::string::npos) << error.what();
  }
}

TEST(SceneTemplateRefs, LoadOnceAndInstantiate) {
  testing_support::TempDataRoot root("quorvia-template-refs");
  root.write("templates/Effects/Poof.json", R"({"roots": [{"name": "Poof", "children": [{"name": "Spark"}]}]})");
  const json file = json::parse(R"({ "roots": [
      { "name": "A", "components": [ { "type": "Member", "effect": { "template": "Effects/Poof" } } ] },
      { "name": "B", "components": [ { "type": "Member", "effect": { "template": "Effects/Poof" } } ] } ] })");
  engine::ObjectTree tree = read(file);
  const engine::TemplateRef& a = tree.roots[0]->getComponent<Member>()->effect;
  const engine::TemplateRef& b = tree.roots[1]->getComponent<Member>()->effect;
  ASSERT_NE(a.get(), nullptr);
  // Both fields name one template and share its loaded tree, so a change to that tree would show
  // through both.
  EXPECT_EQ(a.get(), b.get());
  // The template's root belongs to no scene; a usable object comes from instantiating it.
  EXPECT_EQ(a.get()->scene(), nullptr);
  GameObject* copy = engine::instantiate(a.get());
  EXPECT_EQ(copy->name(), "Poof(Clone)");
  EXPECT_NE(copy->transform()->find("Spark"), nullptr);
  // The field is written as the template's name, not as the tree behind it.
  EXPECT_EQ(engine::writeObjectTree(tree.roots)["roots"][0]["components"][0]["effect"],
            json({{"template", "Effects/Poof"}}));

  testing_support::LogCapture log;
  // The template is looked up while the scene is read, so a wrong name fails the load and not the
  // first use of the effect.
  const json missing = json::parse(R"({ "roots": [
      { "name": "A", "components": [ { "type": "Member", "effect": { "template": "Effects/Fire" } } ] } ] })");
  try {
    engine::readObjectTree(missing, nullptr, "Scene \"Test\"");
    ADD_FAILURE();
  } catch (const engine::FieldError& error) {
    EXPECT_NE(std::string(error.what()).find(
                  "Scene \"Test\", object \"A\", component Member, field effect: the template \"Effects/Fire\" cannot be loaded"),
              std::string::npos) << error.what();
  }
}

TEST(SceneFields, OptionalsAndOrderedMapsKeepTheirValuesAndOrder) {
  // The keys are not in alphabetical order, which would be Bugs, Dream, Freeze, so a sorting map
  // would fail the check.
  const json file = json::parse(R"({ "roots": [ { "name": "A", "components": [
      { "type": "Member", "limit": 4, "levels": [["Freeze", 2], ["Dream", 0], ["Bugs", 1]] } ] },
      { "name": "B", "components": [ { "type": "Member", "limit": null } ] } ] })");
  engine::ObjectTree tree = read(file);
  Member* a = tree.roots[0]->getComponent<Member>();
  EXPECT_EQ(a->limit, 4);
  std::vector<std::string> keys;
  for (const auto& [key, level] : a->levels) keys.push_back(key + "=" + std::to_string(level));
  EXPECT_EQ(keys, (std::vector<std::string>{"Freeze=2", "Dream=0", "Bugs=1"}));
  EXPECT_EQ(tree.roots[1]->getComponent<Member>()->limit, std::nullopt);
  EXPECT_EQ(engine::writeObjectTree(read(engine::writeObjectTree(tree.roots)).roots), engine::writeObjectTree(tree.roots));

  // A repeated key is an error; neither value silently wins.
  const json twice = json::parse(R"({ "roots": [ { "name": "A", "components": [
      { "type": "Member", "levels": [["Freeze", 2], ["Freeze", 1]] } ] } ] })");
  EXPECT_THROW(engine::readObjectTree(twice, nullptr), engine::FieldError);
}
