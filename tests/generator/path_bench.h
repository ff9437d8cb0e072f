#pragma once
// The segment paths' tests: a small theme built in code on the generator room's room size, whose
// segments form chains of every kind the path search and the merge meet, and the one-line texts
// of paths and path tables that the tests and goldens compare.
//
//   Desk (room; group Desk = Desk, DeskTwin): DrawerA, DrawerB (fit Drawer), Top (fit Small);
//                                             DeskTwin: TwinTop (fit Small), never searched
//   Table (room): Drawer2Slot (fit TableDrawer2)      Poster (room): the puzzle Mural
//   Cabinet (room): Shelf (fit Shelved), Door (fit CabinetDoor, opens Shelf)
//   Chest (room): Inside (fit Gem), Lid (fit ChestLid, opens Inside), Clamp (fit ChestClamp)
//   Drawer, Tray (fit Drawer): Inside (fit Small)      TableDrawer (fit TableDrawer2): Inside (Small)
//   Powerbox (fit Small, a powerbox): Socket (fit Tiny), Latch (fit Latch, opens Socket)
//   Crate (fit Shelved): Hold (fit Boxed), Pin (fit Pin, opens Hold)
//   Casket (fit Boxed): In (fit Gem), Clasp (fit ChestLid, opens In), Bolt (fit Bolt, opens In)
//   BoltA, BoltB, BoltC (fit Bolt), PinA (fit Pin), LidLock (fit ChestLid), ClampLock (fit
//   ChestClamp), DoorLock (fit CabinetDoor): nothing on them
//   content: CoinBoxA, CoinBoxB (group CoinBox, fit Small; Coin), BookBox (fit Small; Book),
//   Battery (fit Tiny; Battery), GemBox (fit Gem; Gem), Orphan (fit Nowhere; Feather)
//
// ChestLid is the collection's animation enabler. The ids: the puzzle Mural, the put heap Book
// (pickup paths only: nothing puts it), Mural's puzzle heap of Gem and Coin, the powerups Battery
// and Feather.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generator/segment_paths_group.h"
#include "tests/support/fixture_room.h"
#include "tests/support/generator_room.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/random_range_recorder.h"

struct PathBench {
  testing_support::GeneratorRoom base;
  Room* room = base.room;
  RoomCollection& c = base.room->roomCollection;
  engine::GameObject* templates = engine::GameObject::create("PathTemplates");
  std::map<std::string, Segment*> segs;
  std::map<std::string, engine::SharedRecord<SegGroup>> groups;

  PathBench() {
    c.segs.clear();
    c.segGroups.clear();
    c.roomSegCount = 0;
    c.puzzlesIds = {};
    c.interactionsIds = {};
    c.itemsIds = {};
    const PID none = PID::None;
    seg("Desk", "Desk", none, {{"DrawerA", "Drawer"}, {"DrawerB", "Drawer"}, {"Top", "Small"}});
    seg("DeskTwin", "Desk", none, {{"TwinTop", "Small"}});
    seg("Table", "Table", none, {{"Drawer2Slot", "TableDrawer2"}});
    seg("Cabinet", "Cabinet", none, {{"Shelf", "Shelved"}, {"Door", "CabinetDoor"}});
    opens("Cabinet", "Door", "Shelf");
    seg("Chest", "Chest", none, {{"Inside", "Gem"}, {"Lid", "ChestLid"}, {"Clamp", "ChestClamp"}});
    opens("Chest", "Lid", "Inside");
    Segment* poster = seg("Poster", "Poster", none, {});
    ProbePuzzle* mural = buildProbePuzzle("MuralBoard", 2, poster->transform());
    mural->id = PID("Mural");
    mural->seg = poster;
    poster->scriptable = mural;
    poster->pieces.emplace_back(mural);
    seg("Drawer", "Drawer", PID("Drawer"), {{"Inside", "Small"}});
    seg("Tray", "Tray", PID("Drawer"), {{"Inside", "Small"}});
    seg("TableDrawer", "TableDrawer", PID("TableDrawer2"), {{"Inside", "Small"}});
    seg("Powerbox", "Powerbox", PID("Small"), {{"Socket", "Tiny"}, {"Latch", "Latch"}});
    opens("Powerbox", "Latch", "Socket");
    c.powerboxSegs.emplace_back(segs.at("Powerbox"));
    seg("Crate", "Crate", PID("Shelved"), {{"Hold", "Boxed"}, {"Pin", "Pin"}});
    opens("Crate", "Pin", "Hold");
    seg("Casket", "Casket", PID("Boxed"), {{"In", "Gem"}, {"Clasp", "ChestLid"}, {"Bolt", "Bolt"}});
    opens("Casket", "Clasp", "In");
    opens("Casket", "Bolt", "In");
    for (const char* name : {"BoltA", "BoltB", "BoltC"}) seg(name, name, PID("Bolt"), {});
    seg("PinA", "PinA", PID("Pin"), {});
    seg("LidLock", "LidLock", PID("ChestLid"), {});
    seg("ClampLock", "ClampLock", PID("ChestClamp"), {});
    seg("DoorLock", "DoorLock", PID("CabinetDoor"), {});
    pickup(seg("CoinBoxA", "CoinBox", PID("Small"), {}), "Coin");
    pickup(seg("CoinBoxB", "CoinBox", PID("Small"), {}), "Coin");
    pickup(seg("BookBox", "BookBox", PID("Small"), {}), "Book");
    pickup(seg("Battery", "Battery", PID("Tiny"), {}), "Battery");
    pickup(seg("GemBox", "GemBox", PID("Gem"), {}), "Gem");
    pickup(seg("Orphan", "Orphan", PID("Nowhere"), {}), "Feather");
    c.animEnablers = {PID("ChestLid")};
    c.puzzlesIds.all = {PID("Mural")};
    c.itemsIds.put = {ItemHeap{PID("Book"), {PID("Book")}}};
    c.itemsIds.puzzle = {ItemHeap{PID("Mural"), {PID("Gem"), PID("Coin")}}};
    c.itemsIds.powerups = {PID("Battery"), PID("Feather")};
  }

  // The generation context over the collection as the test has left it.
  Generation& init(int seed = 1) {
    Room::roomParams.seed = seed;
    if (!room->initGen()) throw std::runtime_error("no generation context");
    return *room->gen;
  }

  Segment* seg(const std::string& name, const std::string& group, const PID& id,
               std::initializer_list<std::pair<const char*, const char*>> slots) {
    Segment* s = testing_support::fixtureSegment(name, templates, id);
    for (const auto& [slotName, fit] : slots) testing_support::fixtureSlot(s, slotName, PID(fit));
    auto [at, made] = groups.try_emplace(group, engine::SharedRecord<SegGroup>::make(group));
    if (made) c.segGroups.push_back(at->second);
    at->second->segs.emplace_back(s);
    s->segGroup = at->second;
    c.segs.emplace_back(s);
    segs[name] = s;
    return s;
  }
  void pickup(Segment* s, const char* id) { testing_support::fixtureItem(s, PID(id), ItemType::Pickup); }
  SegSlot* slot(const std::string& segName, const std::string& slotName) const {
    for (const engine::Ref<SegSlot>& s : segs.at(segName)->slots) {
      if (s->gameObject()->name() == slotName) return s.get();
    }
    throw std::runtime_error("no slot " + segName + "." + slotName);
  }
  void opens(const std::string& segName, const std::string& opener, const std::string& opened) {
    slot(segName, opener)->enableSlots.emplace_back(slot(segName, opened));
  }

  // A path by hand: each step a group, "group@slot" with its child slot, and the other slots
  // after a "+": {"CoinBox", "Drawer@Inside", "Desk@DrawerA+DrawerB"}. A slot belongs to the
  // group's first segment.
  std::shared_ptr<SegmentPath> path(std::initializer_list<std::string> steps, bool mainPath = false) const {
    auto p = std::make_shared<SegmentPath>();
    for (const std::string& step : steps) {
      auto node = std::make_shared<SegmentPathNode>();
      const std::size_t at = step.find('@');
      const std::string group = step.substr(0, at);
      node->segGroup = groups.at(group);
      if (at != std::string::npos) {
        const std::string rep = node->segGroup->segs.front()->gameObject()->name();
        std::string rest = step.substr(at + 1);
        std::size_t plus = rest.find('+');
        node->childSlot = slot(rep, rest.substr(0, plus));
        node->otherSlots.emplace();
        while (plus != std::string::npos) {
          rest = rest.substr(plus + 1);
          plus = rest.find('+');
          node->otherSlots->emplace_back(slot(rep, rest.substr(0, plus)));
        }
      }
      p->add(node);
    }
    p->mainPath = mainPath;
    return p;
  }
};

// A path in the form PathBench::path reads, with " !" for containsAnimEnabler and, where a
// nested segment is set, "{segment in slot}" after its step.
inline std::string pathText(const SegmentPath& path) {
  std::string text;
  for (const std::shared_ptr<SegmentPathNode>& node : path.path) {
    if (!text.empty()) text += " > ";
    text += node->segGroup.name();
    if (node->childSlot) text += "@" + node->childSlot->gameObject()->name();
    if (node->otherSlots) {
      for (const engine::Ref<SegSlot>& other : *node->otherSlots) text += "+" + other->gameObject()->name();
    }
    if (node->nestedSegment) {
      text += "{" + node->nestedSegment->gameObject()->name() + " in " + node->nestedSegmentSlot->gameObject()->name() + "}";
    }
  }
  return text + (path.containsAnimEnabler ? " !" : "");
}

// "id: path | path; id: ..." in the table's order.
inline std::string tableText(const Generation::PathTable& table) {
  std::string text;
  for (const auto& [id, paths] : table) {
    if (!text.empty()) text += "; ";
    text += id.value() + ":";
    for (std::size_t i = 0; i < paths.size(); ++i) text += (i ? " | " : " ") + pathText(*paths[i]);
  }
  return text;
}
