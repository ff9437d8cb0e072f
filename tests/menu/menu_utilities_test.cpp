// The menu's small services: the safe lookups with their logged fall-backs, the shake of a
// reward image, the busy counter under two overlapping movements, and the time texts.
#include <gtest/gtest.h>

#include <map>

#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/menu_harness.h"
#include "ui/screens/battle_menu_ui.h"

namespace {

// Most checks run in a started menu scene and call the Menu's helpers directly, comparing return
// values, log entries, tween lists or the busy count. Frames are stepped by hand, so the movement
// test depends on exact frame counts. The time texts need no scene, because they come from a
// static function of a tick count, so they use a plain test without this fixture.
class MenuUtilitiesTest : public testing_support::MenuSceneTest {};

TEST_F(MenuUtilitiesTest, SafeLookupsLogTheirMissAndFallBack) {
  Menu* m = start();
  const std::array<int, 3> array{4, 5, 6};
  const std::array<int, 0> noArray{};
  const std::vector<int> list{7, 8};
  const std::vector<int> noList;
  const std::map<std::string, int> dict{{"a", 1}};
  struct Case {
    int result;
    int expected;
    const char* logged;  // null: nothing
  };
  // Starting the scene may log too. The clear has to come before the table, because the lookups
  // run while its rows are being built.
  log.clear();
  // A miss gives the container's first element, or 0 when there is none. Emptiness is tested
  // before the sign: index -1 reports a negative index on the filled array but zero length on the
  // empty one.
  const Case cases[] = {
      {m->safeAt(array, 1, "A"), 5, nullptr},
      {m->safeAt(array, 3, "A"), 4, "Out of range array access for A"},
      {m->safeAt(array, -1, "A"), 4, "Neg index array access for A"},
      {m->safeAt(noArray, -1, "B"), 0, "Zero len array access for B"},
      {m->safeAt(list, 1, "L"), 8, nullptr},
      {m->safeAt(list, 2, "L"), 7, "Out of range list access for L"},
      {m->safeAt(list, -4, "L"), 7, "Neg index list access for L"},
      {m->safeAt(noList, -1, "E"), 0, "Zero len list access for E"},
      {m->safeAt(dict, std::string("a"), "D"), 1, nullptr},
      {m->safeAt(dict, std::string("z"), "D"), 0, "Dict lookup with no result for D"},
  };
  int misses = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, c.expected);
    if (!c.logged) continue;
    ++misses;
    EXPECT_TRUE(log.contains(c.logged, engine::LogLevel::Error)) << c.logged;
  }
  // An entry counts once even if it matches both texts. Seven of the ten rows miss, so a line
  // logged by one of the three hits would make the count eight.
  int logged = 0;
  for (const auto& entry : log.entries()) logged += entry.message.find(" access for ") != std::string::npos ||
                                                    entry.message.find("Dict lookup") != std::string::npos;
  EXPECT_EQ(logged, misses) << "hits log nothing";
}

// The lists play from their end: a swell to 115 % and back, then swings of shrinking angle and
// length ending upright.
TEST_F(MenuUtilitiesTest, AShakeSwellsAndSwingsFromTheEndOfItsLists) {
  Menu* m = start();
  engine::RectTransform* image = BattleMenuUI::TogglePoint_Battle_Elements_PlayButton_HintPos.get();
  // A scale other than 1 shows that the swell multiplies the image's own scale: 2 * 1.15 = 2.3.
  image->setLocalScale(engine::Vector3(2, 2, 2));
  struct Case {
    int n;
    std::vector<float> angles;     // by entry, played from the last
    std::vector<float> durations;
  };
  // Entry k of n lasts 0.2 * (k + 1) / n seconds. With five entries the image turns from 0 to -10,
  // 8, -6, 4 and back to 0 degrees; with one, the single entry already ends upright.
  for (const Case& c : {Case{1, {0}, {0.2f}}, Case{5, {0, 4, -6, 8, -10}, {0.04f, 0.08f, 0.12f, 0.16f, 0.2f}}}) {
    SCOPED_TRACE(c.n);
    m->rotationShakeCount = c.n;
    ScaleTweens scales;
    RotTweens rotations;
    m->animateImageShaking(image, scales, rotations);
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_TRUE(scales[1]->start == engine::Vector3(2, 2, 2) && scales[1]->end == engine::Vector3(2.3f, 2.3f, 2.3f));
    EXPECT_FLOAT_EQ(scales[1]->duration, 0.1f);
    EXPECT_TRUE(scales[0]->start == engine::Vector3(2.3f, 2.3f, 2.3f) && scales[0]->end == engine::Vector3(2, 2, 2));
    EXPECT_FLOAT_EQ(scales[0]->duration, 0.4f);
    ASSERT_EQ(rotations.size(), static_cast<std::size_t>(c.n));
    for (int k = 0; k < c.n; ++k) {
      const CorvelTween::TweenRot& tween = *rotations[static_cast<std::size_t>(k)];
      EXPECT_TRUE(tween.end == engine::Quaternion::angleAxis(c.angles[k], engine::Vector3::forward)) << k;
      // A swing starts at the angle where the one played before it ended, which is the next entry
      // in the list; the last entry is played first and starts upright. For n = 5, entry 3 goes
      // from -10 to 8.
      const float from = k == c.n - 1 ? 0.0f : c.angles[k + 1];
      EXPECT_TRUE(tween.start == engine::Quaternion::angleAxis(from, engine::Vector3::forward)) << k;
      EXPECT_FLOAT_EQ(tween.duration, c.durations[k]) << k;
    }
  }
}

// A slide during the opening fade: clicks stay held until both have ended.
TEST_F(MenuUtilitiesTest, OverlappingMovementsHoldClicksUntilTheLastEnds) {
  Menu* m = start();
  engine::Host::step(30);
  // The fade is still running after 30 frames, so the slide adds its own count to the fade's
  // instead of replacing it.
  m->toggleBattleTab(false);
  EXPECT_EQ(m->mainMenu.isDirty, 2);
  engine::Host::step(31);
  EXPECT_EQ(m->mainMenu.isDirty, 1) << "the fade ended";
  // One movement is still counted, so the click must not leave a token request behind.
  m->onButtonClick(BattleMenuUI::TogglePoint_Battle_Elements_PlayButton.get());
  EXPECT_FALSE(Services::instance->request && Services::instance->request->job == RequestJob::GetToken);
  engine::Host::step(10);
  EXPECT_EQ(m->mainMenu.isDirty, 0);
}

TEST(MenuTimeTextsTest, DurationsAreRoundedToTheSecondAndShownByMagnitude) {
  const int64_t ms = engine::Time::kTicksPerSecond / 1000;
  const int64_t s = engine::Time::kTicksPerSecond;
  struct Case {
    int64_t ticks;
    bool truncate;
    const char* text;
  };
  // The time is cut to whole milliseconds, then rounded to seconds with an exact half going down:
  // 1.500 s gives 1 and 1.501 s gives 2. Units are chosen after rounding, so 59.6 s already reads
  // as a minute. Truncating keeps the larger unit alone and drops the padding of hours, "3h"
  // against "03h : 00m".
  const Case cases[] = {
      {-5 * s, false, "0s"},
      {59 * s + 600 * ms, false, "1m : 00s"},
      {59 * s + 600 * ms, true, "1m"},
      {1 * s + 500 * ms, false, "1s"},
      {1 * s + 500 * ms + 9 * ms / 10, false, "1s"},  // 500.9 ms is 500 whole milliseconds
      {1 * s + 501 * ms, false, "2s"},
      {(23 * 3600 + 59 * 60 + 59) * s + 700 * ms, false, "1d : 00h"},
      {(2 * 86400 + 5 * 3600) * s, false, "2d : 05h"},
      {(5 * 3600 + 7 * 60) * s, false, "05h : 07m"},
      {(3 * 3600 + 30) * s, true, "3h"},
      {(3 * 3600 + 30) * s, false, "03h : 00m"},
      {(5 * 60 + 7) * s, false, "5m : 07s"},
      {7 * s, true, "7s"},
  };
  for (const Case& c : cases) EXPECT_EQ(Menu::getTimeFormatted(c.ticks, c.truncate), c.text) << c.ticks;
}

}  // namespace
