// The timed tasks, in the theme room: Fire's fires at the room's small slots, lit one at a time
// and put out by taps within 12 s, and Quest's five poofs of one group within 25 s; a time-out
// locks the door (Fire after an open penalty puzzle closes, Quest at once).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/input/input.h"
#include "engine/object/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "framework/localization/localization.h"
#include "framework/touch/touch_target.h"
#include "room/room_shared.h"
#include "room/scriptable_records.h"
#include "tests/support/log_capture.h"
#include "tests/support/room_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/gameplay_ui.h"

namespace {

using testing_support::LogCapture;
using testing_support::RoomSceneTest;
using testing_support::SoundCapture;

constexpr float kSlotDepth = 0.4f;

std::shared_ptr<engine::Mesh> boxMesh(const engine::Vector3& size) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->setBounds(engine::Bounds(engine::Vector3::zero, size));
  return mesh;
}

class PowerupFireQuest : public RoomSceneTest {
 protected:
  // The room's fade-in holds the input; the tasks start once it is over.
  void SetUp() override {
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(waitForFadeIn());
    room->shared->audioLib->pickup = testing_support::testClip("Pickup");
  }
  void TearDown() override { engine::ScriptedInput::reset(); }

  bool locked() const {
    const auto& texts = room->message.texts;
    return std::find(texts.begin(), texts.end(), Localization::lookupInDictionary("penaltyPuzzle")) != texts.end();
  }
  RoomData& roomData() { return room->roomCollection.rooms.at(static_cast<std::size_t>(room->roomDataIndex)); }
  // Small slots under the first top slot of the room size in use, in front of the camera; with
  // a 1 x 2 and a hanging 1 x 1 slot that give no fire.
  std::vector<RoomSlot*> smallSlots(int count) {
    for (const auto& slot : roomData().roomSlots) slot->childSlots.clear();
    RoomSlot* top = roomData().roomSlots.front().get();
    std::vector<RoomSlot*> made;
    auto child = [&](int width, int height, bool hang, float x) {
      engine::GameObject* go = engine::GameObject::create("Small");
      go->transform()->setPosition(engine::Vector3(x, 0.5f, 1.0f));
      go->addComponent<engine::MeshFilter>()->sharedMesh = boxMesh({1.0f, 1.0f, kSlotDepth});
      auto* slot = go->addComponent<RoomSlot>();
      slot->width = width;
      slot->height = height;
      slot->hang = hang;
      top->childSlots.emplace_back(slot);
      return slot;
    };
    child(1, 2, false, -9.0f);
    for (int i = 0; i < count; ++i) made.push_back(child(1, 1, false, static_cast<float>(i) * 0.25f - 2.0f));
    child(1, 1, true, 9.0f);
    return made;
  }
  engine::GameObject* burning() const {
    for (const auto& fire : *room->powerupFires) {
      if (fire && fire->activeSelf()) return fire.get();
    }
    return nullptr;
  }
  // A poof of a quest group, on its own object with a box renderer and a Poof target.
  SegPoof* questPoof(bool active) {
    engine::GameObject* go = engine::GameObject::create("QuestPoof");
    go->transform()->setPosition(engine::Vector3(0.0f, 0.5f, 2.0f));
    go->addComponent<engine::MeshFilter>()->sharedMesh = boxMesh({0.3f, 0.2f, 0.3f});
    go->addComponent<engine::MeshRenderer>();
    auto* poof = go->addComponent<SegPoof>();
    poof->counters = SegPieceCounters{0, 1, 0, 1, 0};
    TouchTarget::add(go, TTAction::Poof, nullptr, poof);
    go->setActive(active);
    return poof;
  }
  std::vector<engine::Ref<SegPoof>> questGroup(int active, int inactive) {
    std::vector<engine::Ref<SegPoof>> group;
    for (int i = 0; i < active; ++i) group.emplace_back(questPoof(true));
    for (int i = 0; i < inactive; ++i) group.emplace_back(questPoof(false));
    return group;
  }
};

// Twenty positions: a fire in front of each slot (1.5 slot depths out), the left list filled
// with exactly 3 and the right with the rest and more; one fire burns at a time, and six taps end
// the Fire with every fire out and its panels gone.
TEST_F(PowerupFireQuest, FireLightsSixOfItsFiresOneAtATime) {
  const std::vector<RoomSlot*> slots = smallSlots(20);
  ASSERT_EQ(room->getPositionsOfRoomSlots(1.5f).size(), 20u);
  room->addConditionToPlayer(Powerup{PowerupIds::Fire});
  const std::shared_ptr<Condition> fire = held(PowerupIds::Fire);
  ASSERT_TRUE(fire);
  ASSERT_TRUE(room->powerupFires);
  ASSERT_EQ(room->powerupFires->size(), 20u);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const engine::Vector3 slot = slots[i]->transform()->position();
    EXPECT_EQ((*room->powerupFires)[i]->transform()->position(), slot + engine::Vector3(0.0f, 0.0f, 1.5f * kSlotDepth));
    EXPECT_EQ((*room->powerupFires)[i]->transform()->parent(), room->transform());
  }
  EXPECT_EQ(fire->activeFiresLeftSide.size(), 3u);
  EXPECT_GE(fire->activeFiresRightSide.size(), 17u);
  EXPECT_TRUE(GameplayUI::SafeArea_Powerups_Fire->gameObject()->activeSelf());
  EXPECT_TRUE(GameplayUI::SafeArea_Powerups_InfoFire->gameObject()->activeSelf());
  EXPECT_EQ(GameplayUI::SafeArea_Powerups_Fire_LeftIndicators->childCount(), 1);
  EXPECT_EQ(GameplayUI::SafeArea_Powerups_Fire_RightIndicators->childCount(), 1);
  frame();
  EXPECT_EQ(GameplayUI::SafeArea_Powerups_InfoFire_Image_Time->text, "0.0/12s");
  EXPECT_EQ(GameplayUI::SafeArea_Powerups_InfoFire_Image_Count->text, "0/6");

  SoundCapture sounds;
  for (int taps = 1; taps <= 6; ++taps) {
    const auto lit = std::count_if(room->powerupFires->begin(), room->powerupFires->end(),
                                   [](const auto& f) { return f->activeSelf(); });
    EXPECT_EQ(lit, 1) << "one fire burns at a time";
    room->extinguishFire(burning());
    frame();
    if (taps < 6) {
      EXPECT_EQ(GameplayUI::SafeArea_Powerups_InfoFire_Image_Count->text, std::to_string(taps) + "/6");
    }
  }
  EXPECT_FALSE(held(PowerupIds::Fire));
  EXPECT_EQ(burning(), nullptr);
  EXPECT_FALSE(GameplayUI::SafeArea_Powerups_Fire->gameObject()->activeSelf());
  EXPECT_EQ(std::count(sounds.played().begin(), sounds.played().end(), "PowerupFireExtinguish"), 6);
  EXPECT_EQ(std::count(sounds.played().begin(), sounds.played().end(), "PowerupFireEnd"), 1);
  EXPECT_FALSE(locked());
}

// Two positions: the lists run dry after two fires and are filled again, up to the sixth.
TEST_F(PowerupFireQuest, FireWithFewPositionsRefillsItsLists) {
  smallSlots(2);
  room->addConditionToPlayer(Powerup{PowerupIds::Fire});
  const std::shared_ptr<Condition> fire = held(PowerupIds::Fire);
  ASSERT_TRUE(fire);
  for (int taps = 1; taps <= 6; ++taps) {
    SCOPED_TRACE(taps);
    ASSERT_TRUE(burning());
    room->extinguishFire(burning());
  }
  EXPECT_FALSE(held(PowerupIds::Fire));
}

// Without any position the Fire says which room lacks them and ends at once, with no lock.
TEST_F(PowerupFireQuest, FireWithoutPositionsEndsAtOnce) {
  for (const auto& slot : roomData().roomSlots) slot->childSlots.clear();
  ASSERT_TRUE(room->getPositionsOfRoomSlots(1.5f).empty());
  LogCapture log;
  room->addConditionToPlayer(Powerup{PowerupIds::Fire});
  EXPECT_FALSE(held(PowerupIds::Fire));
  EXPECT_TRUE(log.contains("has no fire positions", engine::LogLevel::Error));
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_FALSE(locked());
}

// With a penalty puzzle open at 11.9 s the timer runs on past 12 s without a lock; the lock
// comes in the first frame after the puzzle has closed.
TEST_F(PowerupFireQuest, FireTimeOutWaitsForAnOpenPenaltyPuzzle) {
  engine::Host::setFixedStep(0.1f);
  smallSlots(6);
  room->addConditionToPlayer(Powerup{PowerupIds::Fire});
  const std::shared_ptr<Condition> fire = held(PowerupIds::Fire);
  ASSERT_TRUE(fire);
  while (fire->fireTimer < 11.85f) frame();
  room->modalScriptable = std::make_shared<ModalScriptable>();
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_TRUE(held(PowerupIds::Fire));
  EXPECT_GT(fire->fireTimer, 12.5f);
  EXPECT_EQ(GameplayUI::SafeArea_Powerups_InfoFire_Image_Time->text.substr(0, 3), "12.");
  EXPECT_FALSE(locked());
  room->modalScriptable.reset();
  frame();
  EXPECT_FALSE(held(PowerupIds::Fire));
  EXPECT_TRUE(locked());
}

// The best group holds three available poofs: two of its hidden ones are shown again (logged),
// and the panel shows the first poof's picture.
TEST_F(PowerupFireQuest, QuestRestoresTheChosenGroupToFive) {
  room->questPoofs = {questGroup(2, 0), questGroup(3, 3)};
  LogCapture log;
  room->addConditionToPlayer(Powerup{PowerupIds::Quest});
  const std::shared_ptr<Condition> quest = held(PowerupIds::Quest);
  ASSERT_TRUE(quest);
  EXPECT_TRUE(log.contains("need to restore 2 quest poofs"));
  EXPECT_EQ(quest->questPoofs, room->questPoofs[1]);
  EXPECT_EQ(quest->reqCount, 5);
  const auto& group = room->questPoofs[1];
  for (std::size_t i = 0; i < group.size(); ++i) EXPECT_EQ(group[i]->gameObject()->activeSelf(), i < 5) << i;
  EXPECT_TRUE(group[3]->gameObject()->getComponent<TouchTarget>()->enabled());
  EXPECT_TRUE(GameplayUI::SafeArea_Powerups_InfoQuest->gameObject()->activeSelf());
  ASSERT_TRUE(room->questPoofTexture);
  EXPECT_EQ(room->questPoofTexture->width(), 256);
  EXPECT_EQ(GameplayUI::SafeArea_Powerups_InfoQuest_Image_ItemImage->texture, room->questPoofTexture);

  // Five found: each flies to the panel and counts when it lands; the fifth ends the Quest.
  SoundCapture sounds;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(room->questPoofTapped(*group[static_cast<std::size_t>(i)]));
  EXPECT_EQ(quest->questPickupAnims.size(), 5u);
  EXPECT_FALSE(group[0]->gameObject()->activeSelf());
  EXPECT_EQ(std::count(sounds.played().begin(), sounds.played().end(), "Pickup"), 5);
  for (int i = 0; i < 180 && held(PowerupIds::Quest); ++i) frame();
  EXPECT_FALSE(held(PowerupIds::Quest));
  EXPECT_EQ(quest->currentCount, 5);
  const auto& texts = room->message.texts;
  EXPECT_NE(std::find(texts.begin(), texts.end(), Localization::lookupInDictionary("questFinished")), texts.end());
  EXPECT_FALSE(locked());
}

// A group that can give only three asks for three (warned), so it can be done.
TEST_F(PowerupFireQuest, QuestOfAShortGroupAsksForWhatItGives) {
  room->questPoofs = {questGroup(2, 1)};
  LogCapture log;
  room->addConditionToPlayer(Powerup{PowerupIds::Quest});
  const std::shared_ptr<Condition> quest = held(PowerupIds::Quest);
  ASSERT_TRUE(quest);
  EXPECT_EQ(quest->reqCount, 3);
  EXPECT_TRUE(log.contains("gives only 3", engine::LogLevel::Warning));
}

// The 25 s end the Quest with a lock even with flights still in the air, and an open penalty
// puzzle does not hold the lock back; the time text counts down with one decimal.
TEST_F(PowerupFireQuest, QuestTimesOutWithALockAtOnce) {
  engine::Host::setFixedStep(0.25f);
  room->questPoofs = {questGroup(5, 0)};
  room->addConditionToPlayer(Powerup{PowerupIds::Quest});
  const std::shared_ptr<Condition> quest = held(PowerupIds::Quest);
  ASSERT_TRUE(quest);
  frame();
  EXPECT_EQ(GameplayUI::SafeArea_Powerups_InfoQuest_Image_Time->text, "24.8s") << "24.75 s left";
  while (engine::Time::time() - quest->questStartTime < 24.75f) frame();
  for (const auto& poof : quest->questPoofs) room->questPoofTapped(*poof);
  room->modalScriptable = std::make_shared<ModalScriptable>();
  frame();
  EXPECT_FALSE(held(PowerupIds::Quest));
  EXPECT_LT(quest->currentCount, 5);
  EXPECT_TRUE(locked());
}

TEST_F(PowerupFireQuest, QuestWithoutGroupsEndsAtOnce) {
  room->questPoofs.clear();
  LogCapture log;
  room->addConditionToPlayer(Powerup{PowerupIds::Quest});
  EXPECT_FALSE(held(PowerupIds::Quest));
  EXPECT_TRUE(log.contains("no quest poofs", engine::LogLevel::Error));
}

// The quest camera stands back far enough to take in the rotated box: its largest half-extent
// over tan(fov / 2), plus half its depth after the turn.
TEST_F(PowerupFireQuest, QuestCameraDistanceForAKnownBox) {
  const engine::Bounds box(engine::Vector3::zero, engine::Vector3(1.0f, 0.4f, 0.2f));
  const engine::Quaternion turned = engine::Quaternion::euler(-90.0f, 0.0f, 0.0f);
  EXPECT_NEAR(Room::questItemDistance(box, turned, 60.0f), 0.5f / std::tan(engine::Mathf::Deg2Rad * 30.0f) + 0.1f,
              1e-5f);
  EXPECT_NEAR(Room::questItemDistance(box, engine::Quaternion::identity, 90.0f), 0.5f + 0.05f, 1e-5f);
}

}  // namespace

namespace {

// The game's own rooms: built from every tree of data/rooms, each room gives the Fire at least
// six positions and the Quest a group of five.
class PowerupContent : public RoomSceneTest {};

TEST_F(PowerupContent, EveryRoomTreeGivesSixFirePositionsAndAQuestOfFive) {
  const std::filesystem::path rooms = std::filesystem::path(QUORVIA_FIXTURES) / "../../data/rooms";
  int trees = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(rooms)) {
    if (entry.path().extension() != ".tree") continue;
    const std::string file = std::filesystem::relative(entry.path(), rooms).string();
    SCOPED_TRACE(file);
    ++trees;
    Room::roomParams = RoomParams();
    Room::roomParams.seed = 7;
    Room::roomParams.difficulty = std::stoi(entry.path().parent_path().filename().string());
    Room::roomParams.tutorial = file.rfind("Tutorial", 0) == 0;
    handOverTree(file);
    ASSERT_NE(start(), nullptr);
    EXPECT_GE(room->getPositionsOfRoomSlots(1.5f).size(), 6u);
    ASSERT_TRUE(waitForFadeIn());
    room->addConditionToPlayer(Powerup{PowerupIds::Quest});
    const std::shared_ptr<Condition> quest = held(PowerupIds::Quest);
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->reqCount, 5);
  }
  EXPECT_GT(trees, 0);
}

// The offices the match server hands out give the Quest a group to ask for: their clues' prints,
// the quest the trees name, none of them behind a drawer.
TEST_F(PowerupContent, EveryOfficeGivesTheQuestItsCluesPrints) {
  for (const char* file : {"DetectiveOffice/2/office.tree", "DetectiveOffice/5/office.tree", "DetectiveOffice/8/office.tree"}) {
    SCOPED_TRACE(file);
    Room::roomParams = RoomParams();
    Room::roomParams.seed = 7;
    Room::roomParams.difficulty = std::stoi(std::filesystem::path(file).parent_path().filename().string());
    handOverTree(file);
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(waitForFadeIn());
    ASSERT_EQ(room->questPoofs.size(), 1u);
    const std::size_t prints = room->questPoofs[0].size();
    EXPECT_GE(prints, 1u);
    LogCapture log;
    room->addConditionToPlayer(Powerup{PowerupIds::Quest});
    const std::shared_ptr<Condition> quest = held(PowerupIds::Quest);
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->questPoofs, room->questPoofs[0]);
    EXPECT_EQ(quest->reqCount, static_cast<int>(std::min<std::size_t>(prints, 5)));
    EXPECT_FALSE(log.contains("ends at once", engine::LogLevel::Error));
  }
}

}  // namespace
