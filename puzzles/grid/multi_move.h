#pragma once
// The tilt puzzle as the room hosts it: a 6 x 6 board of cell objects with obstacles, two to four
// tokens with as many goals, and four direction buttons beside it. A press tilts the board: every
// token slides that way at once until an obstacle, the edge or the tokens stacked ahead of it stop
// it, and a token that cannot move nudges towards what holds it. Solved when every token rests on
// a goal. The board is one draw from the built-in table, so both players get the same one. The
// tilt rule is MultiMoveBoard's; this glue animates buttons and tokens and counts the moves that
// make the room's reset button shine.
#include <array>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "framework/animation/animated_transform.h"
#include "puzzles/grid/multi_move_board.h"
#include "room/room_content.h"

enum class MoveTokenState { Move = 0, Jitter = 1, Return = 2, None = 3 };

// One token on the board.
struct MoveToken {
  engine::Ref<engine::GameObject> gameObject;
  int currentPositionIndex = 0;  // changes only when a slide ends, on reset and on DEBUG_Solve
  int targetPositionIndex = 0;   // where a slide goes, or the cell a nudge is pushed against
  engine::Vector3 jitterPosition;
  MoveTokenState moveState = MoveTokenState::None;
};

class MultiMove : public SegScriptable {
 public:
  // From this many counted moves on, the reset button shines.
  static constexpr int MOVES_COUNT_TO_RELOAD = 17;
  static constexpr int BUTTONS_COUNT = 4;
  static constexpr float BUTTON_PRESS_SPEED = 2.0f;           // colour change a second
  static constexpr float TOKEN_TRAVEL_SPEED = 0.3f;           // world units a second
  static constexpr float TOKEN_JITTER_TRAVEL_SPEED = 0.03f;   // world units a second
  static constexpr float TOKEN_JITTER_DISTANCE = 0.005f;      // world units
  static constexpr float ARRIVED = 0.001f;
  static constexpr engine::Color litColor{1.5f, 1.5f, 1.5f, 1.5f};

  // Scene data, set by the authoring step.
  int width{};
  int height{};
  std::vector<engine::Ref<AnimatedTransform>> buttons;  // Up, Down, Left, Right
  std::vector<engine::Ref<engine::GameObject>> empties;  // the cells, in cell-number order
  engine::Ref<engine::GameObject> tokenRaw;
  engine::Ref<engine::GameObject> goalRaw;
  engine::Ref<engine::GameObject> blockerRaw;

  // Play state, set by `init`.
  MultiMoveSet currentSet;
  std::vector<int> obstacleIndexes;
  std::vector<bool> buttonStates;
  std::vector<MoveToken> tokens;
  std::vector<int> goalIndexes;
  MoveTokenDirection moveDirection = MoveTokenDirection::None;
  int movesCounter = 0;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("width", width);
    v("height", height);
    v("buttons", buttons);
    v("empties", empties);
    v("tokenRaw", tokenRaw);
    v("goalRaw", goalRaw);
    v("blockerRaw", blockerRaw);
  }

  // Binds the buttons (each a touch target), the cells and the three templates; refuses, with an
  // error, a board the table's boards do not fit.
  void import(const ScriptableImportInfo& info) override;
  // One draw from the level of the difficulty, then the board built. A board `import` would refuse
  // builds nothing and draws nothing.
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  // Tokens back on their start cells at rest, the counter at 0.
  void reset() override;
  void DEBUG_Solve() override;

  void setUpBoard();
  // Resolves the tilt of `moveDirection` for every token at rest.
  void updateTokeStatesOnMove();
  void moveToken(MoveToken& currentToken);
  engine::Vector3 getJitterPosition(int fromIndex, int toIndex) const;
  MoveToken createNewMoveToken(engine::GameObject* gameObject, int startIndex) const;

  // The rules' view of the board, with the tokens on the cells they rest on.
  MultiMoveBoard board() const;
  engine::Vector3 cellPosition(int cell) const;

 private:
  // "MultiMove <segment's name>", as errors name the puzzle.
  std::string puzzleName() const;
  // What keeps the scene parts from holding a board of the table (empty when nothing does).
  std::string boardProblem() const;
  void touchDown(const ScriptableUpdateInfo& info);
  void frame(const ScriptableUpdateInfo& info);
};
ENGINE_DECLARE_COMPONENT(MultiMove)
