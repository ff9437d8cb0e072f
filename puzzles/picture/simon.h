#pragma once
// The repeat-the-sequence puzzle in the room: four numbered buttons, a play button and a lamp per
// series. The play button shows the current series, one button lighting up after another with its
// sound; the player presses the buttons in the same order. A wrong press turns the series' lamp
// red and throws the input away, a complete series turns it green and moves on; after the last
// series, once the buttons rest, the puzzle is solved. The series and their judgement are
// SimonBoard's; this glue runs the press animations, the colour tweens, the sounds and the
// showing. The series are drawn from the random source `init` gets.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "framework/animation/animated_transform.h"
#include "framework/tween/tween.h"
#include "puzzles/picture/simon_board.h"
#include "room/room_content.h"

class RoomAudioLib;

class Simon : public SegScriptable {
 public:
  enum class PuzzleState : std::int32_t { ShowingSolution = 0, ReceivingInput = 1 };

  static constexpr int BUTTON_COUNT = SimonBoard::BUTTON_COUNT;
  static constexpr int LAMP_COUNT = SimonBoard::LAMP_COUNT;
  // The animation slot of the play button, after the four numbered buttons'.
  static constexpr int PLAY_SLOT = BUTTON_COUNT;
  static constexpr float LAMP_TWEEN_SECONDS = 0.2f;
  // The least time between two shown buttons.
  static constexpr float SOLUTION_PAUSE_SECONDS = 0.8f;
  static const engine::Color BUTTON_WHITE;
  static const engine::Color BUTTON_PRESSED;
  static const engine::Color LAMP_INCORRECT;
  static const engine::Color LAMP_CORRECT;

  std::vector<engine::Ref<AnimatedTransform>> buttons;  // the press animations, by button number
  engine::Ref<AnimatedTransform> playButton;
  std::vector<engine::Ref<engine::GameObject>> lamps;      // one per series, by number
  std::vector<engine::Ref<engine::GameObject>> lampSlots;  // each lamp's holder
  float buttonColorAnimationLength = 0.0f;                 // seconds, each way

  // Play state, not scene data.
  SimonBoard board;
  PuzzleState puzzleState = PuzzleState::ReceivingInput;
  // Slots 0 .. 3: button i while its press animation runs; slot 4: the play button.
  std::vector<engine::Ref<AnimatedTransform>> animatedButtons;
  std::vector<std::shared_ptr<CorvelTween::TweenCol>> buttonColors;
  std::vector<bool> buttonsAnimationHalfway;
  std::vector<std::shared_ptr<CorvelTween::TweenCol>> lampColors;  // one per series
  bool startShowingSolution = false;
  int currentSolutionIndex = 0;
  float solutionAnimPauseTimer = 0.0f;
  bool piecesShown = false;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("buttons", buttons);
    v("playButton", playButton);
    v("lamps", lamps);
    v("lampSlots", lampSlots);
    v("buttonColorAnimationLength", buttonColorAnimationLength);
  }

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  // The puzzle cannot be reset.
  void reset() override {}
  void DEBUG_Solve() override { finished = true; }

  // No numbered button is animating (the play button is not looked at).
  bool animationsAreFinished() const;
  // The presses left (SimonBoard::PLAY for the play button) from the input as it stands.
  std::vector<int> solve() const { return board.solve(currentSolutionIndex > 0); }
  // The button sounds of a room theme.
  static const std::vector<std::shared_ptr<CorvelAudioClip>>& buttonClips(const RoomAudioLib& audioLib,
                                                                           const std::string& roomName);

 private:
  bool partsComplete() const;
  void startButton(int button);
  void animateButtons(const ScriptableUpdateInfo& info, float dt);
  void checkInput();
  void showSolution();
  void tweenLamp(int lamp, const engine::Color& to);
};
ENGINE_DECLARE_COMPONENT(Simon)
