#pragma once
// The token-sliding puzzle as the room hosts it: a 6 x 6 board of cell markers with walls built
// from the drawn set, two or three tokens with their goals, and four direction buttons. A tap
// selects a token, a button press slides it cell by cell until it stops (or jitters when its
// first step is blocked); the puzzle is solved when every token stands on its goal. The rules
// live in SlidePuzzleBoard; this glue turns touches into its moves and its cells into
// transforms and colours. The set is drawn once from the room's seeded source, so both players
// get the same board.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "framework/animation/animated_transform.h"
#include "puzzles/picture/slide_puzzle_board.h"
#include "room/room_content.h"

class SlidePuzzle : public SegScriptable {
 public:
  static constexpr int BUTTON_COUNT = 4;
  static constexpr int TOKEN_COUNT = SlidePuzzleBoard::TOKEN_COUNT;
  static constexpr float BUTTON_PRESS_SPEED = 2.0f;
  static constexpr float TOKEN_TRAVEL_SPEED = 0.3f;
  static constexpr float TOKEN_JITTER_TRAVEL_SPEED = 0.05f;
  static constexpr float TOKEN_COLOR_PULSE_SPEED = 0.7f;
  static constexpr float TOKEN_COLOR_STATE_CHANGE_SPEED = 2.0f;
  // How far a blocked token jitters, and how close counts as arrived.
  static constexpr float JITTER_OFFSET = 0.005f;
  static constexpr float ARRIVED = 0.001f;
  static constexpr engine::Color TOKEN_UNLIT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color TOKEN_LIT_COLOR{1.7f, 1.7f, 1.7f, 1.0f};
  static constexpr engine::Color BUTTON_LIT_COLOR{1.5f, 1.5f, 1.5f, 1.0f};

  int width{};
  int height{};
  // Indexed by TokenMoveDirection Up, Down, Left, Right.
  std::vector<engine::Ref<AnimatedTransform>> buttons;
  std::vector<engine::Ref<engine::GameObject>> tokens;   // token i belongs to goal i
  std::vector<engine::Ref<engine::GameObject>> goals;
  std::vector<engine::Ref<engine::GameObject>> empties;  // one marker per cell
  engine::Ref<engine::GameObject> rawWall;
  engine::Ref<engine::GameObject> rawFiller;

  // Play state, not scene data: the drawn set and the tokens' cells.
  SlidePuzzleBoard board;
  std::vector<bool> buttonStates;
  TokenMoveDirection moveDirection = TokenMoveDirection::None;
  engine::Vector3 jitterPosition;
  bool tokenPulseState = false;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("width", width);
    v("height", height);
    v("buttons", buttons);
    v("tokens", tokens);
    v("goals", goals);
    v("empties", empties);
    v("rawWall", rawWall);
    v("rawFiller", rawFiller);
  }

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  void reset() override { setGrid(); }
  // Every token's object onto its goal, and finished; the cells the board holds stay.
  void DEBUG_Solve() override;

  void slidePuzzleBuildWalls(const SlideSet& currentSet);
  // Tokens and goals onto the set's cells, the idle state, token 0 selected.
  void setGrid();
  bool moveToken(TokenMoveDirection direction) { return board.moveToken(direction); }

 private:
  // The parts the set needs are all there: a marker per cell of the 6 x 6 board, three tokens and
  // goals, four buttons, the wall and corner templates. Logs what is missing otherwise.
  bool partsComplete() const;
  void touchDown(const ScriptableUpdateInfo& info);
  void frame();
};
ENGINE_DECLARE_COMPONENT(SlidePuzzle)
