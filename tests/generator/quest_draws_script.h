#pragma once
// The quest stages' draws scripted: integer draws by their script, randomPercent results in order.
// A randomPercent past the script fails the test, and one left unmade fails it at the end.
#include <gtest/gtest.h>

#include <deque>

#include "generator/quest_node_builders.h"
#include "tests/support/random_range_script.h"

struct ScriptedQuestDraws {
  testing_support::ScriptedRandomRange draws;
  std::deque<double> percents;  // the randomPercent results, in order
  QuestDraws bound{draws.binding(), [this] {
                     if (percents.empty()) {
                       ADD_FAILURE() << "a randomPercent beyond the script";
                       return 0.0;
                     }
                     const double p = percents.front();
                     percents.pop_front();
                     return p;
                   }};

  ~ScriptedQuestDraws() { EXPECT_TRUE(percents.empty()) << percents.size() << " scripted randomPercent draws never made"; }
};
