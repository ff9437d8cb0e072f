// The older fillers and room queries on a small theme of their own (on the generator room's room
// size) under scripted draws, every range asserted:
//   R (the room segment; category Room): A (fit Small), B (fit Small, items only), Shelf (fit
//   Shelved); Plate, Cup, CoinBox (the pickup Coin), LockBox (a puzzle), Bowl, all fit Small;
//   Crate (fit Shelved): Hold, Lid (fit Small)
#include <gtest/gtest.h>

#include <string>

#include "generator/old_fillers.h"
#include "match/room.h"
#include "tests/generator/path_bench.h"
#include "tests/support/random_range_script.h"

namespace {

using testing_support::ScriptedRandomRange;

struct OldFillBench : PathBench {
  ScriptedRandomRange draws;

  OldFillBench() {
    c.segs.clear();
    c.segGroups.clear();
    c.powerboxSegs.clear();
    segs.clear();
    groups.clear();
    Segment* r = named("R", PID::None, {{"A", "Small"}, {"B", "Small"}, {"Shelf", "Shelved"}});
    r->category = PCategory{"Room"};
    r->slots[1]->canHostItemsOnlySeg = true;
    c.roomSegCount = 1;
    named("Plate", PID("Small"), {});
    named("Cup", PID("Small"), {});
    pickup(named("CoinBox", PID("Small"), {}), "Coin");
    Segment* lockBox = named("LockBox", PID("Small"), {});
    ProbePuzzle* lock = buildProbePuzzle("LockBoard", 2, lockBox->transform());
    lock->seg = lockBox;
    lockBox->scriptable = lock;
    named("Bowl", PID("Small"), {});
    named("Crate", PID("Shelved"), {{"Hold", "Small"}, {"Lid", "Small"}});
    c.itemsIds = {};
    init();
    room->resetRoom();
  }

  Segment* named(const std::string& name, const PID& id, std::initializer_list<std::pair<const char*, const char*>> slots) {
    Segment* s = seg(name, name, id, slots);
    s->pname = PName{name};
    return s;
  }
  RoomSlot* roomSlot() const { return c.rooms.front().roomSlots.front().get(); }
  std::string segListText() const {
    std::string text;
    for (const auto& s : room->segList) text += (text.empty() ? "" : " ") + s->pname.value;
    return text;
  }
};

// The items-only slot stays empty; then only it is filled, with a segment free of content whose
// name is not yet placed below the room segment.
TEST(OldFillers, TheItemsOnlySlotIsLeftEmptyThenFilledWithoutContent) {
  OldFillBench b;
  ScriptedRandomRange& d = b.draws;
  d.expect(0, 5, 2);                                    // A: the coin box (a pickup may go there)
  d.expect(0, 1, 0);                                    // Shelf: the crate
  d.expect(0, 5, 3).expect(0, 4, 2).expect(0, 3, 0);    // Hold: the lock box, the coin box (used), the plate
  d.expect(0, 5, 0).expect(0, 4, 0);                    // Lid: the plate (used), the cup
  ASSERT_TRUE(fillMissingSlotsForRoomSeg(*b.room, d.binding(), b.segs.at("R"), b.roomSlot()));
  EXPECT_EQ(b.segListText(), "R CoinBox Crate Plate Cup");
  Segment* placed = b.room->roomSegList.front().seg.get();
  EXPECT_FALSE(placed->slots[1]->assignedSeg);

  d.expect(0, 5, 2).expect(0, 4, 0).expect(0, 3, 0).expect(0, 2, 1);  // the coin box, the plate, the cup; the bowl
  ASSERT_TRUE(fillSlotThatCanHostItemsWithDummyStuff(*b.room, d.binding(), placed->slots[1].get()));
  EXPECT_EQ(b.segListText(), "R CoinBox Crate Plate Cup Bowl");
  EXPECT_EQ(roomSegCountWithCategoryPut(*b.room, PCategory{"Room"}), 1);
  EXPECT_TRUE(roomSegWithPNamePut(*b.room, PName{"R"}));
  EXPECT_FALSE(roomSegWithPNamePut(*b.room, PName{"Crate"}));
}

// The coin's box goes up through the crate's lid into the shelf; the crate's hold gets a cup.
TEST(OldFillers, AChainFromAPickupUpToTheSlot) {
  OldFillBench b;
  Segment* placed = b.room->putRoomSeg(b.segs.at("R"), b.roomSlot());
  ScriptedRandomRange& d = b.draws;
  d.expect(0, 1, 0);                  // the only coin
  d.expect(0, 4, 0).expect(0, 3, 2);  // R's A (a room segment), the crate's lid
  d.expect(0, 5, 1);                  // the hold: the cup
  SegItem* coin = fillSlotsForItem(*b.room, d.binding(), placed->slots[2].get(), PID("Coin"));
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(b.segListText(), "R Crate Cup CoinBox");
  EXPECT_EQ(coin->seg.get(), b.room->segList.back().get());
  EXPECT_TRUE(coin->gameObject()->activeSelf());
  EXPECT_EQ(fillSlotsForItem(*b.room, d.binding(), placed->slots[2].get(), PID("Feather")), nullptr);
}

// A's opening enables B, B's enables A and shows the shelf slot: each once, then the slot that
// holds the segment.
TEST(OldFillers, PiecesDisabledByAPieceInACycle) {
  OldFillBench b;
  Segment* r = b.segs.at("R");
  Segment* crate = b.segs.at("Crate");
  SegSlot* hold = crate->slots[0].get();
  SegSlot* lid = crate->slots[1].get();
  hold->actions.enable.emplace_back(lid);
  lid->actions.enable.emplace_back(hold);
  lid->actions.show.emplace_back(r->slots[0]);
  crate->mySlot = r->slots[2];
  const std::vector<SegPiece*> pieces = getAllPiecesDisabledBy(*hold);
  EXPECT_EQ(pieces, (std::vector<SegPiece*>{lid, hold, r->slots[0].get(), r->slots[2].get()}));
  r->slots[0]->assignedSeg = b.segs.at("Plate");
  EXPECT_EQ(getEmptySlotsDisabledBy(*hold), (std::vector<SegSlot*>{lid, hold, r->slots[2].get()}));
}

TEST(OldFillers, PickersGiveNullForAnEmptyList) {
  OldFillBench b;
  EXPECT_EQ(getRandomRoomSlot(b.draws.binding(), {}), nullptr);
  EXPECT_EQ(getRandomSlot(b.draws.binding(), {}), nullptr);
  EXPECT_EQ(getRandomSeg(b.draws.binding(), {}), nullptr);
  const std::vector<engine::Ref<Segment>> list = {b.segs.at("Plate"), b.segs.at("Cup"), b.segs.at("Bowl")};
  b.draws.expect(0, 2, 1).expect(0, 3, 0);
  EXPECT_EQ(getRandomSeg(b.draws.binding(), list, 1), b.segs.at("Bowl"));
  EXPECT_EQ(getRandomSeg(b.draws.binding(), list), b.segs.at("Plate"));
}

}  // namespace
