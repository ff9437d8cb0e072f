#include "puzzles/picture/simon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/object/instantiate.h"
#include "engine/resources.h"
#include "puzzles/picture/simon_board.h"
#include "room/room_shared.h"
#include "room/srand.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_script.h"
#include "tests/support/sound_capture.h"

namespace {

using testing_support::PuzzleHarness;
using testing_support::ScriptedRandomRange;
using SimonSeries = std::vector<std::vector<int>>;

// The draws that give these series (none redrawn).
void simonScript(ScriptedRandomRange& draws, const SimonSeries& series) {
  draws.expect(1, 4, static_cast<int>(series.size()));
  for (const auto& buttons : series) {
    for (int b : buttons) draws.expect(0, 4, b);
  }
}

RandomRange simonRoomSource(CorvelUtils::Srand& srand, int seed) {
  CorvelUtils::Srand::init(srand, seed);
  return [&srand](int min, int max) { return CorvelUtils::Srand::next(srand, min, max); };
}

struct SimonFixture {
  PuzzleHarness h{engine::instantiate(engine::Templates::load("Puzzles/Simon"))};
  Simon& puzzle = h.puzzle<Simon>();

  SimonFixture() {
    RoomAudioLib& lib = h.audioLib();
    lib.simonPianoButtons.clear();
    for (int b = 0; b < 4; ++b) lib.simonPianoButtons.push_back(testing_support::testClip("piano" + std::to_string(b)));
  }
  void init(const SimonSeries& series) {
    ScriptedRandomRange draws;
    simonScript(draws, series);
    h.init(draws.binding(), 4, 4, 4);
  }
  engine::GameObject* button(int b) { return puzzle.buttons[static_cast<std::size_t>(b)]->gameObject(); }
  engine::GameObject* lamp(int l) { return puzzle.lamps[static_cast<std::size_t>(l)].get(); }
  engine::Color lampColour(int l) { return ScriptableOperations::getColor(lamp(l)); }
  void tap(engine::GameObject* target) {
    h.down(target);
    h.up(target);
  }
  void press(int b) { tap(button(b)); }
  bool busy(int slot) { return bool(puzzle.animatedButtons[static_cast<std::size_t>(slot)]); }
  // Frames until no button, play button included, moves (at most 10 s).
  void rest() {
    for (int n = 0; n < 600 && std::any_of(puzzle.animatedButtons.begin(), puzzle.animatedButtons.end(),
                                            [](const auto& s) { return bool(s); });
         ++n) {
      h.frames(1);
    }
  }
  // Presses the button once its slot is free.
  void pressWhenFree(int b) {
    for (int n = 0; n < 600 && busy(b); ++n) h.frames(1);
    press(b);
    h.frames(1);
  }
  std::vector<std::string> buttonSounds() {
    std::vector<std::string> out;
    for (const std::string& s : h.sounds()) {
      if (s.rfind("piano", 0) == 0 || s == "simonStart") out.push_back(s);
    }
    return out;
  }
};

}  // namespace

// The draws in order: the count, then each series button by button, a series thrown away whole
// and drawn again while a button occurs more than twice in it; a lone series is five long.
TEST(SimonBoard, SeriesAreDrawnInOrderAndRedrawnWhole) {
  struct Case {
    std::vector<int> draws;  // after the count
    int count;
    SimonSeries series;
  };
  for (const Case& c : std::vector<Case>{
           {{0, 1, 3, 2, 1}, 1, {{0, 1, 3, 2, 1}}},
           {{2, 2, 2, 0, 1, /* redrawn */ 2, 2, 0, 0, 1}, 1, {{2, 2, 0, 0, 1}}},
           {{1, 1, 1, 0, /* redrawn */ 1, 0, 3, 0, 2, 2, 3, 1}, 2, {{1, 0, 3, 0}, {2, 2, 3, 1}}},
           {{3, 3, 3, 3, /* redrawn */ 0, 1, 2, 3, 0, 0, 1, 1, 2, 3, 2, 3}, 3, {{0, 1, 2, 3}, {0, 0, 1, 1}, {2, 3, 2, 3}}},
       }) {
    ScriptedRandomRange draws;
    draws.expect(1, 4, c.count);
    for (int d : c.draws) draws.expect(0, 4, d);
    EXPECT_EQ(SimonBoard::levelGenerator(draws.binding()), c.series);
  }
  // From the room's generator (golden from simon_reference.py; seeds 2 and 12345 redraw once).
  for (const auto& [seed, series] : std::vector<std::pair<int, SimonSeries>>{
           {1, {{0, 1, 3, 2, 1}}},
           {2, {{1, 0, 3, 0}, {1, 3, 1, 0}, {2, 1, 1, 2}}},
           {7, {{3, 2, 0, 1}, {2, 0, 3, 3}}},
           {12345, {{0, 2, 1, 2, 0}}}}) {
    CorvelUtils::Srand srand;
    EXPECT_EQ(SimonBoard::levelGenerator(simonRoomSource(srand, seed)), series) << seed;
  }
}

// The presses pending judgement against the current series: a correct prefix waits, a complete
// series moves on, a wrong press (a press past the series' end too, when two land between frames)
// throws the attempt away. The solution skips the correct presses made.
TEST(SimonBoard, PendingPressesAreJudgedAgainstTheCurrentSeries) {
  SimonBoard board;
  board.currentSet = {{1, 0, 3, 0}, {2, 2, 3, 1}};
  board.buttonsPressed = {1, 0};
  EXPECT_EQ(board.solve(true), (std::vector<int>{3, 0, 2, 2, 3, 1}));
  SimonBoard::Check check = board.checkInput(true);
  EXPECT_TRUE(check.backToPressed);
  EXPECT_FALSE(check.incorrect || check.correct);
  EXPECT_EQ(board.buttonsPressed, (std::vector<int>{1, 0}));

  board.buttonsPressed = {1, 0, 3, 0, 2};
  check = board.checkInput(false);
  EXPECT_TRUE(check.incorrect);
  EXPECT_TRUE(board.buttonsPressed.empty());
  EXPECT_EQ(board.seriesIndex, 0);

  board.buttonsPressed = {1, 0, 3, 0};
  check = board.checkInput(false);
  EXPECT_TRUE(check.correct);
  EXPECT_EQ(board.seriesIndex, 1);
  EXPECT_FALSE(board.puzzleFinished);
  board.buttonsPressed = {2, 2, 3, 1};
  board.checkInput(false);
  EXPECT_TRUE(board.puzzleFinished);
  EXPECT_TRUE(board.solve(false).empty());
}

// The template's parts as the authoring step sorts them; init lights the lamps of the drawn series
// yellow and hides the others with their slots.
TEST(Simon, ImportSortsThePartsAndInitShowsALampPerSeries) {
  SimonFixture f;
  EXPECT_FALSE(f.puzzle.canBeReset);
  EXPECT_TRUE(f.puzzle.sphereCast);
  EXPECT_EQ(f.puzzle.requiredDifficulyMin, 4);
  EXPECT_EQ(f.puzzle.requiredDifficulyMax, 4);
  ASSERT_EQ(f.puzzle.buttons.size(), 4u);
  EXPECT_EQ(f.button(3)->name(), "button3");
  EXPECT_EQ(f.puzzle.playButton->gameObject()->name(), "playButton");
  ASSERT_EQ(f.puzzle.lamps.size(), 3u);
  EXPECT_EQ(f.lamp(2)->name(), "lamp2");
  EXPECT_EQ(f.puzzle.lampSlots[2]->name(), "slot2");
  EXPECT_FLOAT_EQ(f.puzzle.buttonColorAnimationLength, 0.3f);

  f.init({{1, 0, 3, 0}, {2, 2, 3, 1}});
  EXPECT_EQ(f.puzzle.board.currentSet, (SimonSeries{{1, 0, 3, 0}, {2, 2, 3, 1}}));
  EXPECT_EQ(f.lampColour(0), Simon::BUTTON_PRESSED);
  EXPECT_EQ(f.lampColour(1), Simon::BUTTON_PRESSED);
  EXPECT_TRUE(f.lamp(1)->activeSelf());
  EXPECT_FALSE(f.lamp(2)->activeSelf());
  EXPECT_FALSE(f.puzzle.lampSlots[2]->activeSelf());
  EXPECT_EQ(f.puzzle.puzzleState, Simon::PuzzleState::ReceivingInput);
  EXPECT_EQ(f.puzzle.lampColors.size(), 2u);
}

// A wrong press turns the lamp red and empties the input at once; a correct press pending
// judgement turns it back to yellow only once the red tween has reached red; a complete series
// turns it green and moves on.
TEST(Simon, TheLampJudgesEachPress) {
  SimonFixture f;
  f.init({{1, 0, 3, 0}, {2, 2, 3, 1}});
  f.press(2);
  f.h.frames(1);
  EXPECT_TRUE(f.puzzle.board.buttonsPressed.empty());
  ASSERT_TRUE(f.puzzle.lampColors[0]);
  EXPECT_EQ(f.puzzle.lampColors[0]->end, Simon::LAMP_INCORRECT);
  // Pressed while the lamp is still on its way to red: it goes on to red, then back.
  f.press(1);
  int frames = 0;
  while (f.lampColour(0) != Simon::LAMP_INCORRECT && frames < 60) {
    EXPECT_EQ(f.puzzle.lampColors[0]->end, Simon::LAMP_INCORRECT);
    f.h.frames(1);
    ++frames;
  }
  EXPECT_GT(frames, 5);
  f.h.frames(1);
  ASSERT_TRUE(f.puzzle.lampColors[0]);
  EXPECT_EQ(f.puzzle.lampColors[0]->end, Simon::BUTTON_PRESSED);
  f.h.seconds(0.25f);
  EXPECT_EQ(f.lampColour(0), Simon::BUTTON_PRESSED);
  EXPECT_EQ(f.puzzle.board.buttonsPressed, (std::vector<int>{1}));
  f.pressWhenFree(0);
  f.pressWhenFree(3);
  EXPECT_EQ(f.puzzle.board.seriesIndex, 0);
  f.pressWhenFree(0);
  EXPECT_EQ(f.puzzle.board.seriesIndex, 1);
  EXPECT_TRUE(f.puzzle.board.buttonsPressed.empty());
  f.h.seconds(0.25f);
  EXPECT_EQ(f.lampColour(0), Simon::LAMP_CORRECT);
  EXPECT_EQ(f.lampColour(1), Simon::BUTTON_PRESSED);
  EXPECT_FALSE(f.h.solved());
}

// The play button shows the series once the numbered buttons rest: each shown button starts only
// while no button moves and 0.8 s after the last; presses meanwhile are ignored; the showing ends
// as the last shown button starts, with the input emptied. A button's sound plays when its press
// reaches the pressed pose, pressed or shown.
TEST(Simon, ThePlayButtonShowsTheSeries) {
  SimonFixture f;
  f.init({{1, 0, 3, 0}, {2, 2, 3, 1}});
  f.press(1);
  f.tap(f.puzzle.playButton->gameObject());
  EXPECT_EQ(f.puzzle.puzzleState, Simon::PuzzleState::ShowingSolution);
  f.press(2);
  EXPECT_FALSE(f.busy(2));
  EXPECT_EQ(f.puzzle.board.buttonsPressed, (std::vector<int>{1}));
  EXPECT_EQ(f.buttonSounds(), (std::vector<std::string>{"simonStart"}));

  std::vector<int> shown;
  std::vector<float> startedAt;
  float clock = 0.0f;
  for (int frame = 0; frame < 600 && f.puzzle.puzzleState == Simon::PuzzleState::ShowingSolution; ++frame) {
    const int before = f.puzzle.currentSolutionIndex;
    const bool wasShowing = f.puzzle.startShowingSolution;
    f.h.frames(1);
    clock += 1.0f / 60.0f;
    if (wasShowing && f.puzzle.currentSolutionIndex == before + 1) {
      shown.push_back(f.puzzle.board.currentSet[0][static_cast<std::size_t>(before)]);
      startedAt.push_back(clock);
    }
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 0, 3, 0}));
  ASSERT_EQ(startedAt.size(), 4u);
  EXPECT_GE(startedAt[0], 0.6f);  // button 1's press, there and back, came first
  for (std::size_t i = 1; i < startedAt.size(); ++i) EXPECT_GE(startedAt[i] - startedAt[i - 1], 0.8f - 1e-4f) << i;
  EXPECT_EQ(f.puzzle.puzzleState, Simon::PuzzleState::ReceivingInput);
  EXPECT_TRUE(f.busy(0));  // the last shown button still moves
  EXPECT_TRUE(f.puzzle.board.buttonsPressed.empty());
  f.rest();
  EXPECT_EQ(f.buttonSounds(), (std::vector<std::string>{"simonStart", "piano1", "piano1", "piano0", "piano3", "piano0"}));
  EXPECT_EQ(f.lampColour(0), Simon::BUTTON_PRESSED);

  // The sound waits for the pressed pose.
  const std::size_t heard = f.h.sounds().size();
  f.press(1);
  f.h.seconds(0.2f);
  EXPECT_EQ(f.h.sounds().size(), heard);
  f.h.seconds(0.15f);
  EXPECT_EQ(f.h.sounds().back(), "piano1");
}

TEST(Simon, TheThemePicksTheButtonSounds) {
  SimonFixture f;
  const RoomAudioLib& lib = f.h.audioLib();
  for (const auto& [theme, clips] : std::vector<std::pair<std::string, const std::vector<RoomAudioLib::Clip>*>>{
           {"EgyptianTemple", &lib.simonDrumButtons},
           {"Garage", &lib.simonButtons},
           {"Castle", &lib.simonButtons},
           {"Hospital", &lib.simonButtons},
           {"Kitchen", &lib.simonButtons},
           {"Spaceship", &lib.simonButtons},
           {"DetectiveOffice", &lib.simonPianoButtons},
           {"WitchHouse", &lib.simonPianoButtons}}) {
    EXPECT_EQ(&Simon::buttonClips(lib, theme), clips) << theme;
  }
  // A theme with a shorter list plays no sound for the buttons past it.
  f.h.room().scriptableUpdateInfo.roomName = "EgyptianTemple";
  f.init({{0, 1, 3, 2, 1}});
  f.press(1);
  f.rest();
  f.press(0);
  f.rest();
  EXPECT_EQ(std::count(f.h.sounds().begin(), f.h.sounds().end(), "simonDrumButtons0"), 1);
}

// n missing items hide buttons 0 .. n - 1 (the ids are not read) until the items are in and the
// puzzle is in focus; more than four hide the four.
TEST(Simon, MissingItemsHideTheFirstButtons) {
  SimonFixture f;
  f.puzzle.missingItems = {nullptr, nullptr};
  f.init({{0, 1, 3, 2, 1}});
  EXPECT_FALSE(f.puzzle.piecesShown);
  for (int b = 0; b < 4; ++b) EXPECT_EQ(f.button(b)->activeSelf(), b >= 2) << b;
  f.puzzle.missingItems.clear();
  f.h.setFocus(false);
  f.h.frames(2);
  EXPECT_FALSE(f.button(0)->activeSelf());
  f.h.setFocus(true);
  f.h.frames(1);
  EXPECT_TRUE(f.button(0)->activeSelf());
  EXPECT_TRUE(f.button(1)->activeSelf());

  SimonFixture many;
  many.puzzle.missingItems.assign(6, nullptr);
  many.init({{0, 1, 3, 2, 1}});
  for (int b = 0; b < 4; ++b) EXPECT_FALSE(many.button(b)->activeSelf()) << b;
  EXPECT_TRUE(many.h.log().contains("6 missing items for four buttons", engine::LogLevel::Warning));
}

// After the last series the puzzle takes no touch, and finishes once the numbered buttons rest.
TEST(Simon, FinishedOnceTheButtonsRestAfterTheLastSeries) {
  SimonFixture f;
  f.init({{0, 1, 3, 2, 1}});
  for (int b : {0, 1, 3, 2, 1}) f.pressWhenFree(b);
  EXPECT_TRUE(f.puzzle.board.puzzleFinished);
  EXPECT_FALSE(f.h.solved());
  EXPECT_TRUE(f.busy(1));
  f.press(0);
  EXPECT_FALSE(f.busy(0));
  f.rest();
  f.h.frames(1);
  EXPECT_TRUE(f.h.solved());
}

// The board's solution, played as the walker does (play, the showing, then each button once its
// slot is free), finishes every series of a room-drawn puzzle.
TEST(Simon, SolvePlayedThroughTheRoomFinishes) {
  SimonFixture f;
  CorvelUtils::Srand srand;
  f.h.init(simonRoomSource(srand, 2), 4, 4, 4);
  std::vector<int> presses = f.puzzle.solve();
  EXPECT_EQ(presses, (std::vector<int>{SimonBoard::PLAY, 1, 0, 3, 0, 1, 3, 1, 0, 2, 1, 1, 2}));
  for (int guard = 0; guard < 200 && !presses.empty(); ++guard, presses = f.puzzle.solve()) {
    if (presses.front() == SimonBoard::PLAY) {
      f.tap(f.puzzle.playButton->gameObject());
      for (int n = 0; n < 1200 && f.puzzle.puzzleState == Simon::PuzzleState::ShowingSolution; ++n) f.h.frames(1);
      continue;
    }
    f.pressWhenFree(presses.front());
  }
  EXPECT_TRUE(presses.empty());
  f.rest();
  f.h.frames(1);
  EXPECT_TRUE(f.h.solved());
  EXPECT_EQ(f.lampColour(2), Simon::LAMP_CORRECT);
}
