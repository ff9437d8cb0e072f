// The room's HUD records: the score panel's flags and glide, the message queue, the countdown's
// labels, timings and sounds, and the duel's powerup pictures.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/log_capture.h"
#include "tests/support/sound_capture.h"
#include "ui/hud_records.h"

using engine::Vector2;

namespace {

// The three places differ in y alone, so a target position identifies its state. The glide test
// relies on the minimised place lying at y = 300.
const ToggleUI::ScorePlaces kPlaces{{0, 500}, {0, 300}, {0, 100}};

// One row of the table: the state before, the flags passed in, whether they are set or cleared,
// and the expected state, target and return value. A true return means the panel jumped to its
// target instead of gliding.
struct ScoreCase {
  const char* what;
  std::uint32_t before;
  std::uint32_t flags;
  bool apply;
  std::uint32_t after;
  Vector2 target;
  bool snaps;
};

// Named by what it shows, so the discovered test names do not carry the record's bytes.
void PrintTo(const ScoreCase& c, std::ostream* out) { *out << c.what; }

class ScoreFlags : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreFlags, TargetAndSnap) {
  const ScoreCase& c = GetParam();
  ToggleUI toggle;
  toggle.scoreState = c.before;
  // Velocity and panel begin at values that no row expects, so a reset and an untouched value can
  // be told apart.
  toggle.scoreVel = {3, 4};
  Vector2 panel{7, 7};
  EXPECT_EQ(toggle.toggleScore(c.flags, c.apply, kPlaces, panel), c.snaps) << c.what;
  EXPECT_EQ(toggle.scoreState, c.after) << c.what;
  EXPECT_EQ(toggle.scoreTargetPos, c.target) << c.what;
  // A snap has to clear the velocity along with moving the panel; a leftover speed would carry
  // into the next glide.
  if (c.snaps) {
    EXPECT_EQ(panel, c.target) << c.what;
    EXPECT_EQ(toggle.scoreVel, Vector2::zero) << c.what;
  } else {
    EXPECT_EQ(panel, Vector2(7, 7)) << c.what << ": the panel glides";
    EXPECT_EQ(toggle.scoreVel, Vector2(3, 4)) << c.what;
  }
}

// The flags are bits. Setting 2 on state 1 gives 3, and clearing 2 from 3 gives 1. In these rows a
// change of the hidden bit snaps, while the others glide. With both bits set the closed place is
// the target, whichever was set first.
INSTANTIATE_TEST_SUITE_P(
    Table, ScoreFlags,
    ::testing::Values(ScoreCase{"both flags: closed", 1, 2, true, 3, kPlaces.closed, true},
                      ScoreCase{"clear hidden: minimised", 3, 2, false, 1, kPlaces.minimized, true},
                      ScoreCase{"minimise: glides there", 0, 1, true, 1, kPlaces.minimized, false},
                      ScoreCase{"hidden wins over a later minimise", 2, 1, true, 3, kPlaces.closed, false},
                      ScoreCase{"none: opened", 0, 0, true, 0, kPlaces.opened, false}));

TEST(ToggleUITest, StartsLandscapeLeftAndGlidesInAboutItsSmoothTime) {
  ToggleUI toggle;
  EXPECT_EQ(toggle.lastOrientation, engine::ScreenOrientation::LandscapeLeft);
  // The table above writes the states as plain numbers, so these checks tie 0, 1 and 2 to their
  // named constants.
  EXPECT_EQ(ToggleUI::SCORE_NORMAL, 0u);
  EXPECT_EQ(ToggleUI::SCORE_MINIMIZED, 1u);
  EXPECT_EQ(ToggleUI::SCORE_HIDDEN, 2u);

  Vector2 panel{0, 100};
  toggle.toggleScore(ToggleUI::SCORE_MINIMIZED, true, kPlaces, panel);
  Vector2 last = panel;
  // Sixty frames of a sixtieth make one second. The position returned is fed back in, and the same
  // record is used throughout because it holds the target and the velocity between frames.
  for (int frame = 0; frame < 60; ++frame) {
    panel = toggle.glideScore(panel, 1.0f / 60.0f);
    EXPECT_GE(panel.y, last.y) << "no overshoot back, frame " << frame;
    EXPECT_LE(panel.y, 300.0f) << "no overshoot, frame " << frame;
    last = panel;
  }
  EXPECT_NEAR(panel.y, 300.0f, 0.5f) << "there after a second";
}

TEST(MessageTest, ATextShownIsNotQueuedAgainWhileVisible) {
  engine::GameObject* object = engine::GameObject::create("Message");
  engine::Text* label = object->addComponent<engine::Text>();
  // The label shows the text before the first call and its object is active, which together make
  // the text count as visible.
  label->text = "finishBattleshipFirst";
  Message message;
  EXPECT_EQ(message.timestamp, -1.0f);

  message.display(label, "finishBattleshipFirst");
  EXPECT_TRUE(message.texts.empty()) << "shown now";

  // The comparison is with the visible label, not with the queue, so two equal waiting texts both
  // stay.
  message.display(label, "other");
  message.display(label, "other");
  EXPECT_EQ(message.texts, (std::vector<std::string>{"other", "other"})) << "a waiting text queues again";

  // The label still holds the same text, but its object is off, so the text is queued after all.
  object->setActive(false);
  message.display(label, "finishBattleshipFirst");
  EXPECT_EQ(message.texts.back(), "finishBattleshipFirst") << "the label is hidden";
}

TEST(StartCountdownTest, ShowsEachLabelOnceWithItsSoundAndTimings) {
  testing_support::SoundCapture sounds;
  const std::vector<std::string> names{"Three", "Two", "One", "Start"};
  StartCountdown countdown;
  std::vector<CorvelAudioClipRef> clips;
  for (const std::string& name : names) {
    engine::GameObject* object = engine::GameObject::create(name);
    object->addComponent<engine::RectTransform>();
    // The labels start switched off, so a label seen active later was switched on by the
    // countdown.
    object->setActive(false);
    countdown.statusList.emplace_back(object->addComponent<engine::Text>());
    clips.push_back(testing_support::testClip("Countdown" + name));
  }
  EXPECT_EQ(countdown.current, 0);
  EXPECT_EQ(countdown.step, -1);

  // Phase changes as (label, step, time), at a fixed step that floats hold exactly.
  const float dt = 1.0f / 64.0f;
  float now = 0.0f;
  struct Change {
    int current;
    int step;
    float time;
  };
  std::vector<Change> changes;
  // The first call moves from step -1 to step 0 of label 0 without advancing the label. It is
  // recorded by hand because the loop below sees just the changes made by update.
  ASSERT_TRUE(countdown.nextElement(clips, now));
  changes.push_back({countdown.current, countdown.step, now});
  bool running = true;
  int frames = 0;
  // The cap of 1000 frames, about 15.6 seconds, stops a countdown that does not end; the check
  // after the loop then fails instead of the test hanging.
  while (running && frames++ < 1000) {
    now += dt;
    // Both values are copied before the update, since the update overwrites them and a change is
    // found by comparing.
    const int current = countdown.current;
    const int step = countdown.step;
    running = countdown.update(clips, now, dt);
    // The update that returns false is not recorded as a phase. Its time stays in now and serves
    // as the end of the last phase.
    if (running && (countdown.current != current || countdown.step != step)) {
      changes.push_back({countdown.current, countdown.step, now});
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(countdown.statusList[i]->gameObject()->activeSelf(), i == countdown.current)
            << "only the current label shows, label " << i << " at " << now;
      }
    }
  }
  ASSERT_FALSE(running) << "done after Start";
  // Four labels with three phases make 12 entries. Entry 7, for example, is label 7 / 3 = 2 in
  // step 7 % 3 = 1, the hold phase of "One".
  ASSERT_EQ(changes.size(), 12u);
  const float durations[3] = {StartCountdown::APPEAR_TIME, StartCountdown::HOLD_TIME, StartCountdown::LEAVE_TIME};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].current, static_cast<int>(i / 3));
    EXPECT_EQ(changes[i].step, static_cast<int>(i % 3));
    const float end = i + 1 < changes.size() ? changes[i + 1].time : now;
    // A phase ends on the first frame at or after its time, so the measured length may be off by
    // up to one step.
    EXPECT_NEAR(end - changes[i].time, durations[i % 3], dt) << "phase " << i;
  }
  // One entry per label, in list order, shows that a sound starts with its label and is not
  // repeated by later phases.
  EXPECT_EQ(sounds.played(), (std::vector<std::string>{"CountdownThree", "CountdownTwo", "CountdownOne",
                                                       "CountdownStart"}));
  for (const auto& label : countdown.statusList) EXPECT_FALSE(label->gameObject()->activeSelf());
}

TEST(StartCountdownTest, ALabelLeavesFromItsScaleToNineTenthsOfIt) {
  engine::GameObject* object = engine::GameObject::create("Three");
  object->addComponent<engine::RectTransform>();
  // A scale other than 1 shows that the tweens work from the label's own scale and not from a
  // fixed value.
  object->transform()->setLocalScale({2, 2, 1});
  StartCountdown countdown;
  countdown.statusList.emplace_back(object->addComponent<engine::Text>());
  // An empty clip list is accepted, so the labels run without sounds.
  ASSERT_TRUE(countdown.nextElement({}, 0.0f));
  EXPECT_EQ(countdown.scaleTween->end, Vector2(2, 2)) << "comes in to its scale";
  EXPECT_EQ(object->getComponent<engine::Text>()->rectTransform()->sizeDelta(), Vector2::zero);
  // One-second steps outlast the phases, yet these two updates move on by one phase apiece: step 0
  // to 1, then 1 to 2.
  countdown.update({}, 1.0f, 1.0f);  // in
  countdown.update({}, 2.0f, 1.0f);  // held past 0.5 s
  ASSERT_EQ(countdown.step, 2);
  EXPECT_EQ(countdown.scaleTween->start, Vector2(2, 2));
  // Nine tenths of 2 is 1.8.
  EXPECT_EQ(countdown.scaleTween->end, Vector2(1.8f, 1.8f));
  EXPECT_EQ(countdown.alphaTween->end, 0.0f);
}

TEST(PowerupSpritesTest, TheFirstEqualIdOrNoneLogged) {
  auto first = std::make_shared<engine::Sprite>();
  auto second = std::make_shared<engine::Sprite>();
  // "Fire" stands twice with different pictures, so the check on the first one shows that the
  // search stops at the first match.
  const std::vector<PowerupSprites> list{{"Fire", first}, {"Freeze", second}, {"Fire", second}};
  EXPECT_EQ(PowerupSprites::find(list, PowerupIds::Fire), first);
  testing_support::LogCapture log;
  // An id missing from the list gives null plus an error that names the id.
  EXPECT_EQ(PowerupSprites::find(list, PowerupIds::Daze), nullptr);
  EXPECT_TRUE(log.contains("No powerup sprite for Daze", engine::LogLevel::Error));
}

}  // namespace
