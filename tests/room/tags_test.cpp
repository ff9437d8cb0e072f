#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "room/tags.h"
#include "tests/support/log_capture.h"

namespace {

struct ParseCase {
  const char* objectName;
  std::vector<std::pair<std::string, std::vector<std::string>>> tags;
};

std::vector<std::pair<std::string, std::vector<std::string>>> flatten(const std::vector<Tag>& tags) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  for (const Tag& tag : tags) out.emplace_back(tag.name, tag.properties);
  return out;
}

Tag tag(std::string name) { return Tag{std::move(name), {}}; }

}  // namespace

TEST(Tags, ParseTable) {
  const ParseCase cases[] = {
      {"Drawer", {}},
      {"Drawer#seg(ab)", {{"seg", {"ab"}}}},
      {"Box#slotKey01-hang.001", {{"slotKey01", {}}, {"hang", {}}}},
      {"Lid#rotleft-click", {{"rotleft", {}}, {"click", {}}}},
      {"A#b#c", {{"b", {}}}},
      {"Handle#duration( 1500 )-hotspot(4, loop)-rotcw(90)",
       {{"duration", {"1500"}}, {"hotspot", {"4", "loop"}}, {"rotcw", {"90"}}}},
      {"Knob#seg()", {{"seg", {""}}}},
      {"Knob#", {{"", {}}}},
      {"Knob#a--b", {{"a", {}}, {"", {}}, {"b", {}}}},
      {"Knob#.001", {{"", {}}}},
      {"Knob.001#seg", {{"seg", {}}}},        // the "." only counts after the "#"
      {"Knob#seg(a.b)", {{"seg", {""}}}},      // ...and it cuts parameters too
      {"Knob#seg(", {{"seg", {""}}}},          // ends at the "(": no failure
      {"Knob#seg(ab", {{"seg", {"a"}}}},       // unclosed: the last character still goes
      {"Knob#MeshColl", {{"MeshColl", {}}}},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(flatten(Tags::parse(c.objectName)), c.tags) << c.objectName;
}

TEST(Tags, OnlyASecondHashIsLogged) {
  testing_support::LogCapture capture;
  Tags::parse("Drawer");
  Tags::parse("Drawer#seg");
  EXPECT_TRUE(capture.entries().empty());
  Tags::parse("A#b#c");
  ASSERT_EQ(capture.entries().size(), 1u);
  EXPECT_EQ(capture.entries()[0].message, "Object 'A#b#c' has multiple '#' in name!");
}

TEST(Tags, NamesMatchIgnoringCase) {
  const std::vector<Tag> tags = Tags::parse("Wall#MeshColl-hang-HANG-collider");
  EXPECT_TRUE(Tags::hasTag(tags, Tags::TAG_MESH_COLLIDER));
  EXPECT_FALSE(Tags::hasTag(tags, "mesh"));
  EXPECT_TRUE(Tags::tagHasName(tags[0], "meshcoll"));
  EXPECT_TRUE(Tags::tagStartsWith(tags[0], "MESH"));
  const std::vector<Tag> hangs = Tags::getTagsWithName(tags, Tags::TAG_HANG);
  ASSERT_EQ(hangs.size(), 2u);
  EXPECT_EQ(hangs[0].name, "hang");
  EXPECT_EQ(hangs[1].name, "HANG");
  // Only ASCII letters fold: "İ" is not "i".
  EXPECT_FALSE(Tags::tagHasName(tag("\xC4\xB0tem"), "item"));
}

TEST(Tags, IdReaders) {
  struct Case {
    PID (*reader)(const Tag&);
    const char* name;
    PID expected;
  };
  const Case cases[] = {
      {Tags::segIdFromTag, "segDrawerA", PID("DrawerA")},
      {Tags::segIdFromTag, "SEGDrawerA", PID("DrawerA")},
      {Tags::segIdFromTag, "seg", PID("")},
      {Tags::segIdFromTag, "slotKey", PID::None},
      {Tags::slotSegIdFromTag, "slotKey01", PID("Key01")},
      {Tags::pickupItemIdFromTag, "itemKey", PID("Key")},
      {Tags::pickupItemIdFromTag, "itempowerupX", PID("powerupX")},  // longer prefix is the caller's
      {Tags::pickupItemPowerupIdFromTag, "itempowerupFire", PID("Fire")},
      {Tags::pickupItemPowerupIdFromTag, "itemFire", PID::None},
      {Tags::putItemIdFromTag, "reqitemGem", PID("Gem")},
      {Tags::scriptableIdFromTag, "ScriptMaze", PID("Maze")},
      {Tags::questIdFromTag, "questQ1", PID("Q1")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.reader(tag(c.name)), c.expected) << c.name;

  EXPECT_TRUE(Tags::isItemPartTag(tag("PartA")));
  EXPECT_FALSE(Tags::isItemPartTag(tag("par")));
  const auto part = Tags::getItemPartTag(Tags::parse("Gem#hang-partB-partC"));
  ASSERT_TRUE(part);
  EXPECT_EQ(part->name, "partB");
  EXPECT_FALSE(Tags::getItemPartTag(Tags::parse("Gem#hang")));
}

TEST(Tags, NumberReaders) {
  struct Case {
    int (*reader)(const Tag&);
    const char* name;
    int expected;
  };
  const Case cases[] = {
      {Tags::segPieceGroupIdFromTag, "g12", 12},
      {Tags::segPieceGroupIdFromTag, "G3", 3},
      {Tags::segPieceGroupIdFromTag, "goto", -1},
      {Tags::segPieceGroupIdFromTag, "g", -1},
      {Tags::segPieceGroupIdFromTag, "g99999999999", -1},
      {Tags::segPieceGroupIdFromTag, "s1", -1},
      {Tags::scriptableGroupIdFromTag, "s07", 7},
      {Tags::scriptableGroupIdFromTag, "seg", -1},
      {Tags::doorLockIdFromTag, "lock2", 2},
      {Tags::doorLockIdFromTag, "lock", -1},
      {Tags::doorLockIdFromTag, "lockA", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.reader(tag(c.name)), c.expected) << c.name;
}

TEST(Tags, PoofIds) {
  const std::pair<const char*, std::pair<int, int>> cases[] = {
      {"p12", {1, 2}},  {"p7", {-1, 7}},   {"poof", {-1, -1}},  {"p", {-1, -1}},
      {"P34", {3, 4}},  {"p123", {-1, 1}}, {"p1a", {1, 'a' - '0'}},
      {"p1\xC3\xA9", {1, 0xE9 - '0'}},  // "p1é": three characters, though four bytes
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(Tags::poofIdsFromTag(tag(name)), expected) << name;
}

TEST(Tags, PoofIdsOfInvalidUtf8AreAnError) {
  testing_support::LogCapture capture;
  EXPECT_EQ(Tags::poofIdsFromTag(tag("p1\xC3")), std::make_pair(-1, -1));
  EXPECT_TRUE(capture.contains("not valid UTF-8", engine::LogLevel::Error));
}

TEST(Tags, RotationDragTypes) {
  const std::pair<const char*, std::pair<int, DragType>> cases[] = {
      {"rotleft", {-1, DragType::RotateHorizontal}}, {"rotRight", {1, DragType::RotateHorizontal}},
      {"rotup", {1, DragType::RotateVertical}},      {"ROTDOWN", {-1, DragType::RotateVertical}},
      {"rotcw", {-1, DragType::RotateCircular}},     {"rotccw", {1, DragType::RotateCircular}},
      {"rot", {0, DragType::None}},                  {"rotate", {0, DragType::None}},
      {"click", {0, DragType::None}},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(Tags::dragRotTypeFromTag(tag(name)), expected) << name;
  }
}

TEST(Tags, TagNameTable) {
  const std::pair<std::string_view, const char*> names[] = {
      {Tags::TAG_DISABLED, "disabled"},       {Tags::TAG_ROOM_SEG, "roomseg"},
      {Tags::TAG_ROOM_SLOT, "roomslot"},      {Tags::TAG_ROOM_SEG_DOOR, "roomsegdoor"},
      {Tags::TAG_ROOM_SLOT_DOOR, "roomslotdoor"}, {Tags::TAG_SEG, "seg"},
      {Tags::TAG_SLOT, "slot"},               {Tags::TAG_ITEM, "item"},
      {Tags::TAG_ITEM_POWERUP, "itempowerup"}, {Tags::TAG_ITEM_PART, "part"},
      {Tags::TAG_REQ_ITEM, "reqitem"},        {Tags::TAG_SCRIPTABLE, "script"},
      {Tags::TAG_HINT_FOR, "hintfor"},        {Tags::TAG_EXIT, "exit"},
      {Tags::TAG_HANG, "hang"},               {Tags::TAG_POOF, "poof"},
      {Tags::TAG_NO_POOF, "nopoof"},          {Tags::TAG_LINK, "link"},
      {Tags::TAG_GOTO, "goto"},               {Tags::TAG_KILL_CAM, "killcam"},
      {Tags::TAG_NO_SHADOW, "noshadow"},      {Tags::TAG_ONLY_SHADOW, "onlyshadow"},
      {Tags::TAG_COLLIDER, "collider"},       {Tags::TAG_MESH_COLLIDER, "meshcoll"},
      {Tags::TAG_BLOCKER, "blocker"},         {Tags::TAG_CAM_BLOCK, "camblock"},
      {Tags::TAG_ENABLE, "enable"},           {Tags::TAG_DISABLE, "disable"},
      {Tags::TAG_SHOW, "show"},               {Tags::TAG_HIDE, "hide"},
      {Tags::TAG_PLAY, "play"},               {Tags::TAG_SYNC, "sync"},
      {Tags::TAG_PUT_ANIM, "putanim"},        {Tags::TAG_HOP_ANIM, "hopanim"},
      {Tags::TAG_FLOOR, "floor"},             {Tags::TAG_FLOOR_EXIT, "floorexit"},
      {Tags::TAG_POWERBOX, "powerbox"},       {Tags::TAG_ANIMENABLER, "animenabler"},
      {Tags::TAG_QUEST, "quest"},             {Tags::TAG_DOOR_LOCK, "lock"},
      {Tags::TAG_ALLOW_REPEAT, "repeat"},     {Tags::TAG_STEADY, "steady"},
      {Tags::TAG_ROT, "rot"},                 {Tags::TAG_CLICK, "click"},
      {Tags::TAG_LOOP, "loop"},               {Tags::TAG_DURATION, "duration"},
      {Tags::TAG_NO_SNAP, "nosnap"},          {Tags::TAG_AUTOPLAY, "autoplay"},
      {Tags::TAG_HOTSPOT, "hotspot"},
  };
  EXPECT_EQ(std::size(names), 49u);
  for (const auto& [constant, text] : names) EXPECT_EQ(constant, text);
}
