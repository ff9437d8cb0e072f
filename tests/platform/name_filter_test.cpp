// The name filter: bad words of the named sources only, domain names by their endings, both
// regardless of ASCII case; the game's own lists read from the resources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/name_filter.h"

namespace {

using engine::NameFilter;

// The lists are set through static calls and outlive a test, so the destructor goes back to the
// resource lists for whatever runs next. "Darn" is capitalised here so that the lower-case text
// also tests the folding of the entry.
class NameFilterTest : public testing::Test {
 protected:
  NameFilterTest() { NameFilter::setLists({{"english", {"Darn"}}, {"_global", {"zonk"}}, {"german", {"mist"}}, {"domains", {"com", "io"}}}); }
  ~NameFilterTest() override { NameFilter::useResourceLists(); }
};

TEST_F(NameFilterTest, BadWordsOfTheNamedSourcesAreFoundAnywhereInAnyCase) {
  const std::vector<std::string> sources{"english", "_global"};
  struct Case {
    const char* text;
    bool found;
  };
  // "Mister" contains "mist", but that word belongs to "german", which is not among the sources
  // asked for here.
  for (const Case c : {Case{"darn", true}, Case{"xxDARNxx", true}, Case{"BigZonk", true}, Case{"Mister", false},
                       Case{"dar n", false}, Case{"", false}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NameFilter::containsBadWord(c.text, sources), c.found);
  }
  EXPECT_TRUE(NameFilter::containsBadWord("Mister", {"german"}));
  EXPECT_FALSE(NameFilter::containsBadWord("darn", {}));
}

TEST_F(NameFilterTest, ADomainIsANameADotAndAnEndingNothingFollows) {
  struct Case {
    const char* text;
    bool found;
  };
  // The refusals each lack one part: a name before the dot, a name touching the dot, an end after
  // the ending, a listed ending, and the dot itself.
  for (const Case c : {Case{"shop.com", true}, Case{"SHOP.COM", true}, Case{"go.io now", true}, Case{"a.io", true},
                       Case{".com", false}, Case{"shop .com", false}, Case{"shop.comet", false}, Case{"shop.de", false},
                       Case{"dotcom", false}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NameFilter::containsDomain(c.text, {}), c.found);
  }
}

TEST(NameFilterResources, TheGamesListsAreReadFromTheResources) {
  // Called here because this test has no fixture and must not depend on which test ran before it.
  NameFilter::useResourceLists();
  EXPECT_TRUE(NameFilter::containsBadWord("xShITx", {"english"}));
  // The same text passes under another source, so the word comes from the "english" list alone.
  EXPECT_FALSE(NameFilter::containsBadWord("xShITx", {"_global"}));
  EXPECT_TRUE(NameFilter::containsDomain("visit.net", {}));
  EXPECT_FALSE(NameFilter::containsBadWord("Tester", {"english", "_global"}));
  EXPECT_FALSE(NameFilter::containsBadWord("# Words", {"english", "_global"})) << "comment lines are no entries";
}

}  // namespace
