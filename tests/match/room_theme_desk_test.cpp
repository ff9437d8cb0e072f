// The first theme's desk as the small office builds it: its drawers open one after another, each
// once the one before it is done (its front opened, what lies inside finished), the done one
// vanishing with a poof.
#include <gtest/gtest.h>

#include <vector>

#include "match/room.h"
#include "tests/support/room_harness.h"

namespace {

class ThemeDesk : public testing_support::RoomSceneTest {
 protected:
  Segment* desk() const {
    for (const engine::Ref<Segment>& seg : room->segList) {
      if (seg && seg->pname.value == "Desk") return seg.get();
    }
    return nullptr;
  }
  // Everything in the drawer of that slot done, as its player would leave it.
  void finishDrawer(const SegSlot& slot) {
    Segment* drawer = slot.assignedSeg.get();
    ASSERT_NE(drawer, nullptr);
    for (const engine::Ref<SegAnimation>& front : drawer->anims) room->segPieceFinished(front.get());
    for (const engine::Ref<SegSlot>& inside : drawer->slots) {
      Segment* content = inside ? inside->assignedSeg.get() : nullptr;
      ASSERT_NE(content, nullptr);
      for (const engine::Ref<SegPiece>& piece : content->pieces) room->segPieceFinished(piece.get());
    }
  }
  std::vector<bool> enabled(const Segment& seg) const {
    std::vector<bool> out;
    for (const engine::Ref<SegSlot>& slot : seg.slots) out.push_back(room->isSegPieceEnabled(slot.get()));
    return out;
  }
};

}  // namespace

TEST_F(ThemeDesk, EachDrawerOpensOnceTheOneBeforeItIsDone) {
  Room::roomParams = RoomParams();
  Room::roomParams.seed = 3;
  Room::roomParams.difficulty = 2;
  handOverTree("DetectiveOffice/2/office.tree");
  ASSERT_NE(start(), nullptr);
  ASSERT_TRUE(waitForFadeIn());
  Segment* seg = desk();
  ASSERT_NE(seg, nullptr);
  ASSERT_EQ(seg->slots.size(), 3u);
  EXPECT_EQ(enabled(*seg), (std::vector<bool>{true, false, false}));

  finishDrawer(*seg->slots[0]);
  EXPECT_TRUE(seg->slots[0]->finished);
  EXPECT_EQ(enabled(*seg), (std::vector<bool>{false, true, false}));
  finishDrawer(*seg->slots[1]);
  EXPECT_EQ(enabled(*seg), (std::vector<bool>{false, false, true}));
  // The last drawer opens nothing further: its front still opens and shuts, so its slot stays.
  finishDrawer(*seg->slots[2]);
  std::vector<bool> finished;
  for (const engine::Ref<SegSlot>& slot : seg->slots) finished.push_back(slot->finished);
  EXPECT_EQ(finished, (std::vector<bool>{true, true, false}));
}
