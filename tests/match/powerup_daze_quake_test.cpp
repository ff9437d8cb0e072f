// The tasks that disturb the view, in the theme room: Daze's blur in and out around its 10 s, and
// Earthquake's shake after any zoom-out, its refusal of a second start, its retry, and its swap of
// room segments of one footprint.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/object/game_object.h"
#include "framework/effects/blur_effect.h"
#include "match/battleship_game.h"
#include "room/room_shared.h"
#include "tests/support/log_capture.h"
#include "tests/support/room_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/gameplay_ui.h"

namespace {

using testing_support::LogCapture;
using testing_support::RoomSceneTest;
using testing_support::ScriptedGlobalRandom;
using testing_support::SoundCapture;

class PowerupDazeQuake : public RoomSceneTest {
 protected:
  void SetUp() override { ASSERT_NE(start(), nullptr); }

  BlurEffect& blur() const { return *room->cameraBlur; }
  // The camera as if zoomed into an area: one level to come back from, to where it stands.
  void zoomedIn() {
    engine::Transform* camera = room->player.camera->transform();
    room->player.camState.stack.push_back(CameraSnapshot{camera->position() + engine::Vector3(0.0f, 0.0f, -3.0f),
                                                         camera->rotation(), nullptr, nullptr});
  }
  int framesUntil(const std::function<bool()>& done, int limit = 600) {
    int frames = 0;
    while (!done() && frames < limit) {
      frame();
      ++frames;
    }
    return frames;
  }

  // A room slot of the room's own, with where a segment stands in it.
  RoomSlot* slotAt(const engine::Vector3& at) {
    engine::GameObject* go = engine::GameObject::create("Slot");
    auto* slot = go->addComponent<RoomSlot>();
    slot->segParent = engine::GameObject::create("Parent");
    slot->segLocalPos = at;
    return slot;
  }
  Segment* segIn(const std::string& name, RoomSlot* slot, int width, int height, bool hang = false) {
    auto* seg = engine::GameObject::create(name)->addComponent<Segment>();
    seg->id = PID::None;
    seg->width = width;
    seg->height = height;
    seg->hang = hang;
    seg->transform()->setParent(slot->segParent->transform(), false);
    seg->transform()->setLocalPosition(slot->segLocalPos);
    room->roomSegList.push_back({slot, seg});
    room->segList.emplace_back(seg);
    return seg;
  }
  static int smokeCount() {
    int count = 0;
    engine::detail::findObject([&](engine::GameObject& go) {
      count += go.name().rfind("EarthquakeSmoke", 0) == 0 ? 1 : 0;
      return false;
    });
    return count;
  }
  RoomSlot* standsIn(const Segment* seg) const {
    for (const auto& entry : room->roomSegList) {
      if (entry.seg.get() == seg) return entry.roomSlot.get();
    }
    return nullptr;
  }
};

// The blur comes in over a second; 10 s later the condition ends at once and the blur goes out
// over the next second, switched off at its end.
TEST_F(PowerupDazeQuake, DazeBlursInCountsTenSecondsAndBlursOut) {
  ASSERT_TRUE(room->cameraBlur);
  room->addConditionToPlayer(Powerup{PowerupIds::Daze});
  frame();
  EXPECT_TRUE(blur().isEnabled);
  EXPECT_GT(blur().blurStrength, 0.0f);
  EXPECT_LT(blur().blurStrength, 0.1f);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(blur().blurStrength, 1.0f);
  const int frames = framesUntil([&] { return !held(PowerupIds::Daze); });
  EXPECT_NEAR(frames, 60 * 9, 2) << "ten seconds from the landing";
  EXPECT_TRUE(blur().isEnabled);
  frame();
  EXPECT_LT(blur().blurStrength, 1.0f);
  for (int i = 0; i < 61; ++i) frame();
  EXPECT_FALSE(blur().isEnabled);
}

// Landing during a duel, the blur fades in at once; the countdown waits for the duel's end.
TEST_F(PowerupDazeQuake, DazeInADuelBlursAtOnceAndCountsAfterIt) {
  room->battleshipGame = std::make_shared<BattleshipGame>();
  room->addConditionToPlayer(Powerup{PowerupIds::Daze});
  const std::shared_ptr<Condition> daze = held(PowerupIds::Daze);
  for (int i = 0; i < 61; ++i) frame();
  EXPECT_EQ(blur().blurStrength, 1.0f);
  EXPECT_EQ(daze->fireTimer, 10.0f) << "held by the duel";
  room->battleshipGame.reset();
  frame();
  EXPECT_LT(daze->fireTimer, 10.0f);
}

// Thrown while zoomed, the earthquake first brings the camera out; the shake starts at the end
// of that move, a second start during it is refused and logged, and 2 s after the start the
// condition and the scene block end together.
TEST_F(PowerupDazeQuake, EarthquakeWhileZoomedShakesOnceTheCameraIsOut) {
  zoomedIn();
  ASSERT_TRUE(room->isCamZoomed());
  SoundCapture sounds;
  room->addConditionToPlayer(Powerup{PowerupIds::Earthquake});
  EXPECT_TRUE(GameplayUI::SafeArea_Powerups_Earthquake->gameObject()->activeSelf());
  EXPECT_FALSE(room->isCamZoomed());
  EXPECT_FALSE(room->screenshake) << "no shake while the camera moves";
  EXPECT_TRUE(room->cameraMoveRunning());
  framesUntil([&] { return room->screenshake.has_value(); });
  EXPECT_FALSE(room->cameraMoveRunning());
  EXPECT_EQ(room->screenshake->duration, 2.0f);
  EXPECT_EQ(room->screenshake->speed, 20.0f);
  EXPECT_EQ(room->screenshake->magnitude, 0.1f);
  EXPECT_TRUE(room->screenshake->useTransform);
  EXPECT_EQ(std::count(sounds.played().begin(), sounds.played().end(), "PowerupEarthquakeStart"), 1);
  const float started = room->screenshake->timeStarted;
  {
    LogCapture log;
    room->cameraFinishedMoving(false);
    EXPECT_TRUE(log.contains("powerupEarthquakeStart repeat"));
    EXPECT_EQ(room->screenshake->timeStarted, started) << "the running shake is unaffected";
  }
  EXPECT_TRUE(blocked());
  const int frames = framesUntil([&] { return !held(PowerupIds::Earthquake); });
  EXPECT_NEAR(frames, 120, 2);
  EXPECT_FALSE(blocked());
  EXPECT_FALSE(GameplayUI::SafeArea_Powerups_Earthquake->gameObject()->activeSelf());
  EXPECT_EQ(std::count(sounds.played().begin(), sounds.played().end(), "PowerupEarthquakeStart"), 1);
}

// Another shake running on the overview refuses the start; the earthquake starts by itself once
// that shake is over, rather than leaving the scene blocked until a camera move.
TEST_F(PowerupDazeQuake, EarthquakeRefusedByAnotherShakeStartsWhenItEnds) {
  room->startScreenshake(0.5f, 10.0f, 0.05f, true);
  room->addConditionToPlayer(Powerup{PowerupIds::Earthquake});
  ASSERT_TRUE(room->screenshake);
  EXPECT_EQ(room->screenshake->duration, 0.5f);
  const int frames = framesUntil([&] { return room->screenshake && room->screenshake->duration == 2.0f; });
  EXPECT_LT(frames, 40);
  framesUntil([&] { return !held(PowerupIds::Earthquake); });
  EXPECT_FALSE(held(PowerupIds::Earthquake));
  EXPECT_FALSE(blocked());
}

// Two tables of one footprint trade places, re-parented at the other's stand point; the shelf of
// another footprint and the door stay; the hanging piece never trades with the standing one of
// its size. Each traded table gets a smoke puff; the poof sound plays once a pair.
TEST_F(PowerupDazeQuake, TheSwapTradesSegmentsOfOneFootprint) {
  room->roomSegList.clear();
  room->segList.clear();
  RoomSlot* a = slotAt({-4.0f, 0.0f, 0.0f});
  RoomSlot* b = slotAt({4.0f, 0.0f, 0.0f});
  RoomSlot* c = slotAt({0.0f, 0.0f, 0.0f});
  RoomSlot* d = slotAt({0.0f, 0.0f, 5.0f});
  RoomSlot* e = slotAt({2.0f, 2.0f, 0.0f});
  RoomSlot* f = slotAt({-2.0f, 0.0f, 0.0f});
  Segment* table1 = segIn("Table1", a, 2, 2);
  Segment* table2 = segIn("Table2", b, 2, 2);
  Segment* shelf = segIn("Shelf", c, 1, 2);
  Segment* door = segIn("Door", d, 2, 2);
  door->isDoor = true;
  Segment* painting = segIn("Painting", e, 1, 1, true);
  Segment* stool = segIn("Stool", f, 1, 1, false);
  room->shared->audioLib->poof = {testing_support::testClip("Poof")};
  for (int run = 0; run < 6; ++run) {
    SCOPED_TRACE(run);
    SoundCapture sounds;
    const int smokeBefore = smokeCount();
    room->shuffleRoomSegs();
    EXPECT_EQ(room->roomSegList.size(), 6u);
    EXPECT_EQ(standsIn(table1), run % 2 == 0 ? b : a);
    EXPECT_EQ(standsIn(table2), run % 2 == 0 ? a : b);
    EXPECT_EQ(table1->transform()->parent(), standsIn(table1)->segParent->transform());
    EXPECT_EQ(table1->transform()->localPosition(), standsIn(table1)->segLocalPos);
    EXPECT_EQ(standsIn(shelf), c);
    EXPECT_EQ(standsIn(door), d);
    EXPECT_EQ(standsIn(painting), e);
    EXPECT_EQ(standsIn(stool), f);
    EXPECT_EQ(sounds.played(), std::vector<std::string>{"Poof"}) << "one poof a pair";
    EXPECT_EQ(smokeCount(), smokeBefore + 2);
  }
}

// A segment with a steady one anywhere in its slots does not wobble but still trades places; the
// others wobble and are back where they stood when the shake ends.
TEST_F(PowerupDazeQuake, SteadySegmentsDoNotWobbleButSwap) {
  room->roomSegList.clear();
  room->segList.clear();
  RoomSlot* a = slotAt({-4.0f, 0.0f, 0.0f});
  RoomSlot* b = slotAt({4.0f, 0.0f, 0.0f});
  Segment* table1 = segIn("Table1", a, 2, 2);
  Segment* table2 = segIn("Table2", b, 2, 2);
  auto* slot = engine::GameObject::create("TopSlot")->addComponent<SegSlot>();
  auto* inner = engine::GameObject::create("Inner")->addComponent<SegSlot>();
  auto* vase = engine::GameObject::create("Vase")->addComponent<Segment>();
  auto* box = engine::GameObject::create("Box")->addComponent<Segment>();
  vase->steady = true;
  box->slots.emplace_back(inner);
  inner->assignedSeg = vase;
  table2->slots.emplace_back(slot);
  slot->assignedSeg = box;
  EXPECT_TRUE(Room::isSegSteady(*table2));
  EXPECT_FALSE(Room::isSegSteady(*table1));
  const engine::Vector3 at1 = table1->transform()->position();
  const engine::Vector3 at2 = table2->transform()->position();
  room->addConditionToPlayer(Powerup{PowerupIds::Earthquake});
  bool wobbled = false;
  for (int i = 0; i < 110; ++i) {
    frame();
    wobbled = wobbled || table1->transform()->position() != at1;
    EXPECT_EQ(table2->transform()->position(), at2) << i;
  }
  EXPECT_TRUE(wobbled);
  framesUntil([&] { return !held(PowerupIds::Earthquake); });
  EXPECT_EQ(standsIn(table1), b);
  EXPECT_EQ(standsIn(table2), a);
  EXPECT_EQ(table1->transform()->localPosition(), b->segLocalPos);
}

}  // namespace
