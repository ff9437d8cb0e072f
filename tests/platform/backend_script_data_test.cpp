#include "platform/backend/script_data.h"

#include <gtest/gtest.h>

namespace {

using backend::ScriptData;

const ScriptData DATA(nlohmann::json::parse(R"({
  "name": "Ada", "small": 7, "big": 5000000000, "whole": 12.0, "half": 2.5,
  "negative": -2147483648, "tooSmall": -2147483649, "flag": true,
  "object": {"inner": 3}, "names": ["a", "b"], "ints": [1, 2, 3], "mixed": [1, "x"],
  "floats": [0.5, 1], "objects": [{"k": 1}, {"k": 2}], "nothing": null, "huge": 18446744073709551615
})"));

TEST(BackendScriptData, GettersReadTheirKindAndReportAnythingElseAsMissing) {
  EXPECT_EQ(DATA.getString("name"), "Ada");
  EXPECT_EQ(DATA.getString("small"), std::nullopt);
  EXPECT_EQ(DATA.getString("absent"), std::nullopt);
  EXPECT_EQ(DATA.getString("nothing"), std::nullopt);

  EXPECT_EQ(DATA.getNumber("small"), 7);
  EXPECT_EQ(DATA.getNumber("whole"), 12);
  EXPECT_EQ(DATA.getNumber("negative"), INT32_MIN);
  EXPECT_EQ(DATA.getNumber("tooSmall"), std::nullopt);  // outside int32
  EXPECT_EQ(DATA.getNumber("big"), std::nullopt);
  EXPECT_EQ(DATA.getNumber("half"), std::nullopt);      // not whole
  EXPECT_EQ(DATA.getNumber("name"), std::nullopt);
  EXPECT_EQ(DATA.getNumber("flag"), std::nullopt);

  EXPECT_EQ(DATA.getLong("big"), 5000000000LL);
  EXPECT_EQ(DATA.getLong("tooSmall"), -2147483649LL);
  EXPECT_EQ(DATA.getLong("huge"), std::nullopt);        // beyond int64
  EXPECT_EQ(DATA.getLong("half"), std::nullopt);

  EXPECT_EQ(DATA.getFloat("half"), 2.5f);
  EXPECT_EQ(DATA.getFloat("small"), 7.0f);
  EXPECT_EQ(DATA.getFloat("name"), std::nullopt);

  EXPECT_EQ(DATA.getBoolean("flag"), true);
  EXPECT_EQ(DATA.getBoolean("small"), std::nullopt);    // no number-to-bool guessing

  ASSERT_TRUE(DATA.getObject("object"));
  EXPECT_EQ(DATA.getObject("object")->getNumber("inner"), 3);
  EXPECT_EQ(DATA.getObject("names"), std::nullopt);
}

TEST(BackendScriptData, ListGettersNeedEveryElementOfTheKind) {
  EXPECT_EQ(DATA.getStringList("names"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(DATA.getIntList("ints"), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(DATA.getIntList("mixed"), std::nullopt);
  EXPECT_EQ(DATA.getIntList("floats"), std::nullopt);  // 0.5 is not whole
  EXPECT_EQ(DATA.getFloatList("floats"), (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(DATA.getStringList("name"), std::nullopt);
  auto objects = DATA.getObjectList("objects");
  ASSERT_TRUE(objects);
  ASSERT_EQ(objects->size(), 2u);
  EXPECT_EQ((*objects)[1].getNumber("k"), 2);
  EXPECT_EQ(DATA.getObjectList("ints"), std::nullopt);
}

TEST(BackendScriptData, BuildsRequestDataAndKeepsOnlyObjects) {
  ScriptData iid;
  iid.set("equippedItems", std::vector<int32_t>{4, -1}).set("isFemale", true);
  ScriptData attributes;
  attributes.set("VERSION", 53).set("MATCH_TYPE", "regular").set("TIME", int64_t{1} << 40)
      .set("IID", iid);
  EXPECT_EQ(attributes.json(), nlohmann::json::parse(R"({"VERSION":53,"MATCH_TYPE":"regular",
    "TIME":1099511627776,"IID":{"equippedItems":[4,-1],"isFemale":true}})"));
  EXPECT_EQ(ScriptData(nlohmann::json::array({1, 2})).json(), nlohmann::json::object());
}

}  // namespace
