// A quest node's debug text per kind: the producer's line, the pickups (a hint part by its own
// id) and the node's number, every line behind the prefix; a plain node's first line is the
// prefix alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/generator/quest_bench.h"

namespace {

TEST(QuestNodeString, EachKindDescribesItselfLineByLine) {
  QuestBench b;
  auto hinted = b.hinted("Code");
  auto item = b.item("Dial");
  item->pickups = {itemPartOf(PID("Book")), itemPartOf(PID("Shield"))};
  auto put = b.put("BookShelf");
  auto plain = b.pick("Note");
  PickupItemPart hintPart;
  hintPart.hintPart = b.hint("Code").parts.front();
  hintPart.itemPartId = PID("NotShown");
  plain->pickups.push_back(hintPart);
  const std::string hintId = hintPart.hintPart->id.value();
  auto bare = newQuestNode(b.gen().questNodeSerials);
  auto serial = [](const std::shared_ptr<QuestNode>& node) { return std::to_string(node->serial); };

  struct Case {
    const char* name;
    std::shared_ptr<QuestNode> node;
    const char* prefix;
    std::string text;
  };
  const Case cases[] = {
      {"hint puzzle", hinted, "", "H puzzle: Code\r\nHash: " + serial(hinted)},
      {"item puzzle with pickups", item, "2:", "2:I puzzle: Dial\r\n2:Pickup: Book, Shield\r\n2:Hash: " + serial(item)},
      {"put place", put, "", "Put Item: BookShelf\r\nHash: " + serial(put)},
      {"plain node with a prefix", plain, "0:",
       "0:\r\n0:Pickup: Note, " + hintId + "\r\n0:Hash: " + serial(plain)},
      {"plain node without a prefix", plain, "", "Pickup: Note, " + hintId + "\r\nHash: " + serial(plain)},
      {"bare node", bare, "", "\r\nHash: " + serial(bare)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Room::getQuestNodeString(*c.node, c.prefix), c.text);
  }
}

}  // namespace
