/*
 * Plays the button lock on a 5 x 5 grid whose target is drawn through a seeded random recorder. A
 * press changes buttonsStates at once and lists the toggled cells in buttonsPressedIndexes; frames
 * then move the buttons and empty that list. The lock opens only when the list is empty and the
 * states match the target, so tests call settle() before they check positions or expect it open.
 */
#include "puzzles/picture/conn_buttons.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/host.h"
#include "room/room_shared.h"
#include "tests/puzzles/picture/lock_fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/sound_capture.h"

using lock_fixtures::event;

namespace {

// A 5 x 5 pattern lock wired to its board from a seed.
struct Pattern {
  // The recorder is kept as a member, so a test can read the draws made by wire().
  explicit Pattern(int seed, int difficulty = 5) : random(seed) {
    board = lock_fixtures::connButtonsHint();
    lock = lock_fixtures::connButtons();
    lock_fixtures::wire(*board, nullptr, *lock, random.binding(), difficulty);
    audio.lockButton = testing_support::testClip("lockButton");
  }
  void press(int cell) {
    ScriptableUpdateInfo info = event(ScriptableEvent::TouchDown, lock->buttons[cell]->gameObject());
    info.audioLib = &audio;
    lock->update(info);
  }
  void frame() {
    engine::Host::step();
    ScriptableUpdateInfo info = event(ScriptableEvent::Update);
    lock->update(info);
  }
  // Gives up after 240 frames without failing by itself; the checks after it catch a button that
  // never arrives.
  void settle() {
    for (int i = 0; i < 240 && !lock->buttonsPressedIndexes.empty(); ++i) frame();
  }
  std::vector<int> lit() const {
    std::vector<int> cells;
    for (std::size_t i = 0; i < lock->buttonsStates.size(); ++i) {
      if (lock->buttonsStates[i]) cells.push_back(static_cast<int>(i));
    }
    return cells;
  }

  testing_support::RecordingRandomRange random;
  ConnButtonsHint* board = nullptr;
  ConnButtons* lock = nullptr;
  RoomAudioLib audio;
};

// The seed's stamp, as the board chose it.
int stampOf(const Pattern& pattern) { return pattern.board->currentSet.back(); }

}  // namespace

TEST(ConnButtons, APressTogglesTheStampAndACornerOnlyItsCellsInside) {
  Pattern pattern(3);
  testing_support::SoundCapture sounds;
  const std::vector<int>& stamp = *pattern.lock->selectedPattern;
  // A corner whose stamp's second cell lies outside: find it from the stamp.
  for (int corner : {0, 4, 20, 24}) {
    // Corner 24 is row 4, column 4. A corner where both cells fit is passed over; stamp 0, which
    // reaches up, is cut at corner 0.
    const auto cells = ConnButtonsBoard::stampCells(5, stamp, corner / 5, corner % 5);
    if (cells.size() != 1) continue;
    pattern.press(corner);
    EXPECT_EQ(pattern.lit(), std::vector<int>{corner});
    pattern.press(corner);
    EXPECT_TRUE(pattern.lit().empty());
    EXPECT_EQ(sounds.played(), (std::vector<std::string>{"lockButton", "lockButton"}));
    return;
  }
  FAIL() << "stamp " << stampOf(pattern) << " leaves no corner alone";
}

TEST(ConnButtons, TwoPressesCancelAndTheTestWaitsForTheLastArrival) {
  Pattern pattern(11);
  pattern.press(12);
  const std::vector<int> once = pattern.lit();
  // Cell 12 is the centre, so the border cuts no stamp here.
  EXPECT_EQ(once.size(), 2u);
  pattern.press(12);
  EXPECT_TRUE(pattern.lit().empty());
  // Both cells are still on their way (there and back): listed once each.
  EXPECT_EQ(pattern.lock->buttonsPressedIndexes.size(), 2u);
  pattern.settle();
  // All dark is not the target, so arriving alone does not open the lock.
  EXPECT_FALSE(pattern.lock->finished);

  // The solution's presses: the lock opens only once every button has arrived.
  for (int cell : pattern.lock->solve()) pattern.press(cell);
  pattern.frame();
  EXPECT_FALSE(pattern.lock->finished);
  pattern.settle();
  EXPECT_TRUE(pattern.lock->finished);
  for (std::size_t cell = 0; cell < 25; ++cell) {
    const bool lit = pattern.lock->buttonsStates[cell];
    EXPECT_EQ(pattern.lock->buttons[cell]->current, lit ? 1.0f : 0.0f) << cell;
    EXPECT_TRUE(ScriptableOperations::getColor(pattern.lock->buttons[cell]->gameObject())
                    .equals(lit ? ConnButtons::LIT_COLOR : engine::Color::white))
        << cell;
  }
}

TEST(ConnButtons, ResetDarkensEveryButtonAnimated) {
  Pattern pattern(5);
  pattern.press(6);
  pattern.press(18);
  pattern.settle();
  // Cells 6 and 18 both stay lit: a second cell lies at most 6 places away, so neither stamp
  // reaches the other press.
  ASSERT_FALSE(pattern.lit().empty());
  pattern.lock->reset();
  EXPECT_TRUE(pattern.lit().empty());
  EXPECT_FALSE(pattern.lock->buttonsPressedIndexes.empty());
  pattern.settle();
  for (const auto& button : pattern.lock->buttons) EXPECT_EQ(button->current, 0.0f);
  EXPECT_FALSE(pattern.lock->finished);
  EXPECT_TRUE(pattern.lock->canBeReset);
}

TEST(ConnButtons, DifficultiesFourAndSevenAreDrawnAsFiveAndSix) {
  struct Case {
    int given;
    std::size_t choiceDraws;
  };
  for (const Case& c : {Case{4, 2}, Case{7, 3}}) {
    // The capture has to exist before the lock, because the warning comes while it is wired.
    testing_support::LogCapture log;
    Pattern pattern(21, c.given);
    EXPECT_TRUE(log.contains("difficulty " + std::to_string(c.given), engine::LogLevel::Warning));
    // The first draws are the choice of the difficulty taken.
    const auto& draws = pattern.random.draws();
    ASSERT_GT(draws.size(), c.choiceDraws);
    // Difficulty 4 is drawn as 5 and starts with a stamp out of 0 to 3; 7 is drawn as 6 and starts
    // with the choice between straight and diagonal.
    EXPECT_EQ(draws[0].max, c.given == 4 ? 4 : 2);
    ASSERT_TRUE(pattern.lock->selectedPattern);
  }
  testing_support::LogCapture log;
  Pattern plain(21, 6);
  EXPECT_FALSE(log.contains("difficulty", engine::LogLevel::Warning));
}
