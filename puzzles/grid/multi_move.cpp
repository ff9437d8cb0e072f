/*
 * Builds one tilt board from scene parts and a table entry, then plays it frame by frame. import
 * collects the parts, init draws the entry and calls setUpBoard, and update sends presses to
 * touchDown and the passing of time to frame. A press sets moveDirection, MultiMoveBoard works out
 * where the tokens end, and moveToken walks their objects there over the following frames.
 * moveDirection stays set until the tokens are at rest, which holds off further tilts and the win
 * test. An empty currentSet marks a refused board and turns update and reset into no-ops.
 */
#include "puzzles/grid/multi_move.h"

#include <algorithm>
#include <charconv>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/time.h"
#include "framework/touch/touch_target.h"
#include "puzzles/grid/multi_move_sets.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(MultiMove)

using engine::GameObject;
using engine::Vector3;

namespace {

// An authored size: a decimal number, 0 for anything else (then refused).
int multiMoveSize(const std::vector<std::string>& properties, std::size_t index) {
  if (index >= properties.size()) return 0;
  const std::string& text = properties[index];
  int value = 0;
  // Both tests below are needed: from_chars accepts a leading number, so "6x" would yield 6
  // without the check that the whole text was read.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

bool multiMoveNameHas(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// A copy of a template at a world point with the template's rotation, under `parent` with its
// world pose kept, at scale 1.
GameObject* multiMoveCopy(const GameObject* original, const Vector3& position, engine::Transform* parent) {
  GameObject* copy = engine::instantiate(original, position, original->transform()->rotation());
  copy->transform()->setParent(parent, true);
  copy->transform()->setLocalScale(Vector3::one);
  return copy;
}

}  // namespace

std::string MultiMove::puzzleName() const {
  return "MultiMove " + (seg ? seg->gameObject()->name() : gameObject()->name());
}

std::string MultiMove::boardProblem() const {
  // The table numbers its cells on a 6 x 6 board: on any other one they would index past it or
  // wrap to the next row.
  if (width != MultiMoveBoard::SIDE || height != MultiMoveBoard::SIDE) {
    return "a " + std::to_string(width) + " x " + std::to_string(height) + " board, not 6 x 6";
  }
  const auto cells = static_cast<std::size_t>(width * height);
  // Bound cells are counted apart from the list's size, since import pads the list with nulls: 35
  // markers found give 36 entries, 35 of them bound.
  const auto bound = static_cast<std::size_t>(
      std::count_if(empties.begin(), empties.end(), [](const engine::Ref<GameObject>& e) { return e != nullptr; }));
  if (empties.size() != cells || bound != cells) {
    return std::to_string(bound) + " cells for " + std::to_string(cells);
  }
  // Missing parts are gathered into one message, such as "no button Up goal".
  std::string missing;
  const char* names[BUTTONS_COUNT] = {"Up", "Down", "Left", "Right"};
  for (std::size_t b = 0; b < BUTTONS_COUNT; ++b) {
    if (b >= buttons.size() || !buttons[b]) missing += std::string(" button ") + names[b];
  }
  if (!tokenRaw) missing += " token";
  if (!goalRaw) missing += " goal";
  if (!blockerRaw) missing += " blocker";
  if (!missing.empty()) return "no" + missing;
  return {};
}

void MultiMove::import(const ScriptableImportInfo& info) {
  canBeReset = true;
  sphereCast = true;
  requiredDifficulyMin = 6;
  requiredDifficulyMax = 9;
  width = multiMoveSize(info.properties, 0);
  height = multiMoveSize(info.properties, 1);
  // A size that is negative or unreadable gives no cells, which also keeps a negative product from
  // turning into a huge unsigned count.
  const std::size_t cells = width > 0 && height > 0 ? static_cast<std::size_t>(width * height) : 0;
  buttons.assign(BUTTONS_COUNT, nullptr);
  tokenRaw = nullptr;
  goalRaw = nullptr;
  blockerRaw = nullptr;
  std::vector<GameObject*> markers;
  const char* directions[BUTTONS_COUNT] = {"Up", "Down", "Left", "Right"};
  for (int c = 0; c < transform()->childCount(); ++c) {
    GameObject* child = transform()->getChild(c)->gameObject();
    const std::string& name = child->name();
    if (multiMoveNameHas(name, "button")) {
      auto* anim = child->getComponent<AnimatedTransform>();
      // The slot comes from the direction in the name, not from the order of the children, because
      // touchDown later reads the slot number as the direction.
      for (std::size_t d = 0; d < BUTTONS_COUNT; ++d) {
        if (multiMoveNameHas(name, directions[d])) buttons[d] = anim;
      }
      TouchTarget::add(child, TTAction::Interaction, seg, this, false);
    } else if (multiMoveNameHas(name, "emp")) {
      engine::Transform* container = child->transform();
      for (int p = 0; p < container->childCount(); ++p) {
        GameObject* part = container->getChild(p)->gameObject();
        const std::string& partName = part->name();
        if (multiMoveNameHas(partName, "mazeEmp")) {
          if (markers.size() < cells) markers.push_back(part);
        } else if (multiMoveNameHas(partName, "token")) {
          tokenRaw = part;
        } else if (multiMoveNameHas(partName, "goal")) {
          goalRaw = part;
        } else if (multiMoveNameHas(partName, "blocker")) {
          blockerRaw = part;
        }
      }
    }
  }
  // The order of the scene's children is not relied on: an index in empties is the cell number
  // that the table, the rules and cellPosition use. The resize then pads absent cells with null
  // for boardProblem to count.
  Utility::sortArrayElementsByLastDigit(markers);
  empties.assign(markers.begin(), markers.end());
  empties.resize(cells);
  if (const std::string problem = boardProblem(); !problem.empty()) engine::logError(puzzleName() + ": " + problem);
}

void MultiMove::init(ScriptableInitInfo& info) {
  const std::string name = puzzleName();
  // The check runs again ahead of the draw, since the code below uses cells, buttons and templates
  // without testing them.
  if (const std::string problem = boardProblem(); !problem.empty()) {
    engine::logError(name + ": " + problem + "; no board is built");
    return;
  }
  const auto& table = MultiMoveSets::builtIn();
  // The level counts up from the lowest difficulty: 8 with a minimum of 6 gives table entry 2.
  int level = difficulty - info.minDifficulty;
  if (level < 0 || level >= static_cast<int>(table.size())) {
    engine::logError(name + ": no level " + std::to_string(level) + " (difficulty " + std::to_string(difficulty) +
                     "); level 0 is played");
    level = 0;
  }
  const std::vector<MultiMoveSet>& boards = table[static_cast<std::size_t>(level)];
  const int index = info.randomRange(0, static_cast<int>(boards.size()));
  // The clamp keeps a draw outside the list from being used as an index.
  currentSet = boards[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(boards.size()) - 1))];
  obstacleIndexes = currentSet[0];
  buttonStates.assign(BUTTONS_COUNT, false);
  moveDirection = MoveTokenDirection::None;
  movesCounter = 0;
  setUpBoard();
  // The templates are hidden only after setUpBoard has taken its copies.
  tokenRaw->setActive(false);
  goalRaw->setActive(false);
  blockerRaw->setActive(false);
}

Vector3 MultiMove::cellPosition(int cell) const { return empties[static_cast<std::size_t>(cell)]->transform()->position(); }

// Target equals current and the state is None, so the token begins at rest and board() places it
// on its start cell.
MoveToken MultiMove::createNewMoveToken(GameObject* gameObject, int startIndex) const {
  MoveToken token;
  token.gameObject = gameObject;
  token.currentPositionIndex = startIndex;
  token.targetPositionIndex = startIndex;
  token.moveState = MoveTokenState::None;
  return token;
}

void MultiMove::setUpBoard() {
  for (int cell : obstacleIndexes) {
    GameObject* blocker = engine::instantiate(blockerRaw.get(), empties[static_cast<std::size_t>(cell)]->transform());
    blocker->transform()->setLocalPosition(Vector3::zero);
  }
  const std::vector<int>& cells = currentSet[1];
  // The second list holds the start cells followed by the goal cells: with eight entries there are
  // four tokens, and token 1 has its start at index 1 and its goal at index 5.
  const std::size_t n = cells.size() / 2;
  tokens.clear();
  goalIndexes.clear();
  if (n < 1) return;
  for (std::size_t i = 0; i < n; ++i) {
    const int start = cells[i];
    const int goal = cells[n + i];
    GameObject* token = multiMoveCopy(tokenRaw.get(), cellPosition(start), transform());
    token->setName(token->name() + "_" + std::to_string(i));
    tokens.push_back(createNewMoveToken(token, start));
    multiMoveCopy(goalRaw.get(), cellPosition(goal), transform());
    goalIndexes.push_back(goal);
  }
}

// Reads currentPositionIndex, which still names the old cell during a slide, so the result matches
// the scene only while the tokens rest. touchDown asks for a tilt only then.
MultiMoveBoard MultiMove::board() const {
  MultiMoveBoard rules;
  rules.width = width;
  rules.height = height;
  rules.obstacleIndexes = obstacleIndexes;
  rules.goalIndexes = goalIndexes;
  for (const MoveToken& token : tokens) rules.tokens.push_back(token.currentPositionIndex);
  return rules;
}

void MultiMove::update(ScriptableUpdateInfo& info) {
  if (currentSet.empty()) return;  // init refused the board
  if (info.e == ScriptableEvent::TouchDown) {
    touchDown(info);
  } else if (info.e == ScriptableEvent::Update) {
    frame(info);
  }
}

void MultiMove::touchDown(const ScriptableUpdateInfo& info) {
  if (info.hits.empty() || !info.hits.front().collider) return;
  const GameObject* hit = info.hits.front().collider->gameObject();
  for (std::size_t i = 0; i < BUTTONS_COUNT; ++i) {
    if (buttons[i]->gameObject() != hit) continue;
    buttonStates[i] = true;
    // A press while tokens still move only plays the button.
    if (moveDirection == MoveTokenDirection::None) {
      // The slot number is cast straight to the direction, so the order of the buttons and the
      // values of the enum must stay in step. moveDirection has to be set before the call, as both
      // the tilt and the nudge positions read it.
      moveDirection = static_cast<MoveTokenDirection>(i);
      updateTokeStatesOnMove();
    }
  }
}

// Gives each token a state other than None, which is what keeps moveDirection set until they
// finish. tilts[t] belongs to tokens[t]. However many tokens slide, the press counts as one move,
// and a press that only nudges counts as none.
void MultiMove::updateTokeStatesOnMove() {
  const std::vector<MultiMoveBoard::TokenTilt> tilts = board().tilt(moveDirection);
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    MoveToken& token = tokens[t];
    token.targetPositionIndex = tilts[t].target;
    if (tilts[t].nudge) {
      token.moveState = MoveTokenState::Jitter;
      token.jitterPosition = getJitterPosition(token.currentPositionIndex, token.targetPositionIndex);
    } else {
      token.moveState = MoveTokenState::Move;
    }
  }
  if (MultiMoveBoard::counted(tilts)) ++movesCounter;
}

// A nudge's toIndex is the current cell plus one step and may lie off the board or in the next
// row, so the edge cases must be caught before it is used as a cell.
Vector3 MultiMove::getJitterPosition(int fromIndex, int toIndex) const {
  const Vector3 c = cellPosition(fromIndex);
  // On the 6-wide board, Up from 2 gives -4, so the nudge points away from cell 8; Right from 11
  // gives 12, the start of the next row, so it points away from cell 10. The direction is tested
  // too, because Up from 12 against an obstacle in 6 also has a target divisible by 6.
  Vector3 v;
  // At the edge the token nudges outwards, away from its inner neighbour; held by an obstacle or a
  // token it nudges towards that cell.
  if (toIndex >= width * height && moveDirection == MoveTokenDirection::Down) {
    v = c - cellPosition(fromIndex - width);
  } else if (toIndex < 0 && moveDirection == MoveTokenDirection::Up) {
    v = c - cellPosition(fromIndex + width);
  } else if (fromIndex % width == 0 && moveDirection == MoveTokenDirection::Left) {
    v = c - cellPosition(fromIndex + 1);
  } else if (toIndex % width == 0 && moveDirection == MoveTokenDirection::Right) {
    v = c - cellPosition(fromIndex - 1);
  } else {
    v = cellPosition(toIndex) - c;
  }
  // Normalising makes the nudge 0.005 long whatever the distance between cells.
  return c + v.normalized() * TOKEN_JITTER_DISTANCE;
}

void MultiMove::moveToken(MoveToken& currentToken) {
  engine::Transform* t = currentToken.gameObject->transform();
  // Arrival is judged on the position before this frame's step, so it shows a frame late.
  const Vector3 p = t->position();
  const float dt = engine::Time::deltaTime();
  switch (currentToken.moveState) {
    case MoveTokenState::Move: {
      const Vector3 target = cellPosition(currentToken.targetPositionIndex);
      t->setPosition(Vector3::moveTowards(p, target, TOKEN_TRAVEL_SPEED * dt));
      if (Vector3::distance(p, target) < ARRIVED) {
        // A slide changes the token's cell only here, on arrival. The snap puts the object exactly
        // on the cell, so no remainder carries into the next slide.
        currentToken.currentPositionIndex = currentToken.targetPositionIndex;
        t->setPosition(target);
        currentToken.moveState = MoveTokenState::None;
      }
      break;
    }
    // A nudge leaves currentPositionIndex alone, which is how Return finds the way home. Going out
    // 0.005 at 0.03 a second takes about a sixth of a second, and coming back about as long.
    case MoveTokenState::Jitter:
      t->setPosition(Vector3::moveTowards(p, currentToken.jitterPosition, TOKEN_JITTER_TRAVEL_SPEED * dt));
      if (Vector3::distance(p, currentToken.jitterPosition) < ARRIVED) currentToken.moveState = MoveTokenState::Return;
      break;
    case MoveTokenState::Return: {
      const Vector3 home = cellPosition(currentToken.currentPositionIndex);
      t->setPosition(Vector3::moveTowards(p, home, TOKEN_JITTER_TRAVEL_SPEED * dt));
      if (Vector3::distance(p, home) < ARRIVED) currentToken.moveState = MoveTokenState::None;
      break;
    }
    case MoveTokenState::None:
      break;
  }
}

void MultiMove::frame(const ScriptableUpdateInfo& info) {
  const float dt = engine::Time::deltaTime();
  for (std::size_t j = 0; j < BUTTONS_COUNT; ++j) {
    if (!buttonStates[j]) continue;
    AnimatedTransform& button = *buttons[j];
    // Once the press animation is done, the flag and the progress are cleared so that the next
    // press plays from the beginning.
    if (AnimatedTransform::play(button, false, AnimatedTransform::FLAG_ALL, 1.0f)) {
      buttonStates[j] = false;
      button.current = 0.0f;
    }
    GameObject* object = button.gameObject();
    const float a = button.current;
    if (a < 0.5f) {
      setColor(object, moveColorTo(getColor(object), litColor, BUTTON_PRESS_SPEED * dt));
    } else if (a < 1.0f) {
      setColor(object, moveColorTo(getColor(object), engine::Color::white, BUTTON_PRESS_SPEED * dt));
    } else {
      setColor(object, engine::Color::white);
    }
  }

  for (MoveToken& token : tokens) moveToken(token);
  // Tokens are moved before this test, so the frame in which the last one stops also frees the
  // buttons and runs the win test below.
  const bool atRest = std::all_of(tokens.begin(), tokens.end(),
                                  [](const MoveToken& token) { return token.moveState == MoveTokenState::None; });
  if (atRest) moveDirection = MoveTokenDirection::None;

  engine::ShineEffect* shine = info.resetButtonShiny;
  if (moveDirection == MoveTokenDirection::None) {
    // Any goal will do for any token. The test is skipped while tokens move, since a sliding
    // token's index is still the cell it left.
    finished = true;
    for (const MoveToken& token : tokens) {
      if (std::find(goalIndexes.begin(), goalIndexes.end(), token.currentPositionIndex) == goalIndexes.end()) {
        finished = false;
      }
    }
    if (finished && shine) shine->setEnabled(false);
  }
  // Every unfinished tilt puzzle of the room acts on the one shared button, in view or not.
  if (!shine) return;
  // Between 1 and 16 counted moves neither test applies and the shine is left as it is. After
  // reset() sets the counter to 0, the next frame switches it off below.
  if (movesCounter >= MOVES_COUNT_TO_RELOAD && !shine->enabled()) {
    shine->setEnabled(true);
    return;
  }
  if (movesCounter == 0 && shine->enabled()) shine->setEnabled(false);
}

// The start cells are the first half of the list, so cells[i] belongs to token i. A slide or nudge
// under way is dropped by the state None; moveDirection is left to the next frame, which finds the
// tokens at rest and clears it.
void MultiMove::reset() {
  if (currentSet.empty()) return;
  const std::vector<int>& cells = currentSet[1];
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    MoveToken& token = tokens[i];
    token.currentPositionIndex = cells[i];
    token.moveState = MoveTokenState::None;
    token.gameObject->transform()->setPosition(cellPosition(cells[i]));
  }
  movesCounter = 0;
  engine::log("movesCounter: " + std::to_string(movesCounter));
}

// Token i goes to goal i both by index and by position, so the win test in later frames agrees
// with the flag set here.
void MultiMove::DEBUG_Solve() {
  for (std::size_t i = 0; i < tokens.size() && i < goalIndexes.size(); ++i) {
    MoveToken& token = tokens[i];
    token.currentPositionIndex = goalIndexes[i];
    token.moveState = MoveTokenState::None;
    token.gameObject->transform()->setPosition(cellPosition(goalIndexes[i]));
  }
  finished = true;
}
