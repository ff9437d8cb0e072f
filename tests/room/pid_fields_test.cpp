#include <gtest/gtest.h>

#include <vector>

#include "engine/object/builder.h"
#include "engine/object/component_type.h"
#include "engine/scene/scene_file.h"
#include "room/pid.h"

namespace {

class IdHolder : public engine::Component {
 public:
  PID id;
  PID other;
  PName pname;
  PCategory category;
  std::vector<PID> ids;
  template <class V>
  void fields(V& v) {
    v("id", id);
    v("other", other);
    v("pname", pname);
    v("category", category);
    v("ids", ids);
  }
};
ENGINE_REGISTER_COMPONENT(IdHolder)

}  // namespace

TEST(PidFields, IdsArePlainStringsAndAMissingIdIsNone) {
  const nlohmann::json file = nlohmann::json::parse(R"({ "roots": [ { "name": "Seg", "components": [
      { "type": "IdHolder", "id": "Key", "other": "", "pname": "Desk", "category": "Furniture",
        "ids": ["B", "", "A"] } ] },
      { "name": "Bare", "components": [ { "type": "IdHolder", "other": null } ] } ] })");
  engine::ObjectTree tree = engine::readObjectTree(file, nullptr);
  const IdHolder* seg = tree.roots[0]->getComponent<IdHolder>();
  EXPECT_EQ(seg->id, PID("Key"));
  EXPECT_EQ(seg->other, PID::None);
  EXPECT_EQ(seg->pname, PName{"Desk"});
  EXPECT_EQ(seg->category, PCategory{"Furniture"});
  EXPECT_EQ(seg->ids, (std::vector<PID>{PID("B"), PID::None, PID("A")}));
  const IdHolder* bare = tree.roots[1]->getComponent<IdHolder>();
  EXPECT_EQ(bare->id, PID::None);  // never null once read
  EXPECT_FALSE(bare->id.isNull());
  EXPECT_EQ(bare->other, PID::None);

  const nlohmann::json written = engine::writeObjectTree(tree.roots);
  EXPECT_EQ(written["roots"][0]["components"][0]["id"], "Key");
  EXPECT_EQ(written["roots"][0]["components"][0]["ids"], nlohmann::json::array({"B", "", "A"}));
  EXPECT_EQ(engine::writeObjectTree(engine::readObjectTree(written, nullptr).roots), written);
}
