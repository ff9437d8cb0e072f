/*
 * Collects the puzzle's parts from child names, builds the drawn set's walls as copies of two
 * templates, and plays the board's moves as motion and colour. A touch changes the board at once
 * by one cell; the frame step then moves the token's object after it and asks the board for the
 * next cell on arrival. moveDirection ties the two together: None means idle, and only then are a
 * new move or another token accepted. Setup has to store the set before walls and grid are made,
 * because both read it.
 */
#include "puzzles/picture/slide_puzzle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/time.h"
#include "framework/touch/touch_target.h"
#include "puzzles/picture/slide_puzzle_sets.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(SlidePuzzle)

namespace {

constexpr int kButtonCount = SlidePuzzle::BUTTON_COUNT;

bool contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// The copy of a template at a world pose, under the puzzle with that pose kept, at scale 1.
void placeCopy(engine::GameObject* original, engine::Transform* parent, const engine::Vector3& position,
               const engine::Quaternion& rotation) {
  // The scale is set after reparenting, so it counts relative to the puzzle.
  engine::GameObject* copy = engine::instantiate(original, position, rotation);
  copy->transform()->setParent(parent, true);
  copy->transform()->setLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
}

}  // namespace

// Finds the parts by case-sensitive pieces of the child names and puts touch targets on buttons
// and tokens. Without both size properties it stops before looking for parts.
void SlidePuzzle::import(const ScriptableImportInfo& info) {
  canBeReset = true;
  sphereCast = true;
  requiredDifficulyMin = 6;
  requiredDifficulyMax = 8;
  const std::string name = gameObject()->name();
  if (info.properties.size() < 2) {
    engine::logError("SlidePuzzle " + name + ": width and height are not given");
    return;
  }
  width = static_cast<int>(Utility::parseFloatIC(info.properties[0]));
  height = static_cast<int>(Utility::parseFloatIC(info.properties[1]));

  // A slot stays null until a button naming that direction is found, which is how a missing
  // direction shows up in partsComplete.
  buttons.assign(kButtonCount, nullptr);
  std::vector<engine::GameObject*> markers;
  std::vector<engine::GameObject*> foundTokens;
  std::vector<engine::GameObject*> foundGoals;
  rawWall = nullptr;
  rawFiller = nullptr;
  const char* directions[kButtonCount] = {"Up", "Down", "Left", "Right"};
  engine::Transform* root = transform();
  for (int c = 0; c < root->childCount(); ++c) {
    engine::GameObject* child = root->getChild(c)->gameObject();
    const std::string& childName = child->name();
    if (contains(childName, "button")) {
      for (int d = 0; d < kButtonCount; ++d) {
        if (contains(childName, directions[d])) {
          buttons[static_cast<std::size_t>(d)] = child->getComponent<AnimatedTransform>();
          TouchTarget::add(child, TTAction::Interaction, seg, this, false);
          break;
        }
      }
    } else if (contains(childName, "emp")) {
      // The markers, tokens, goals and templates sit one level deeper, inside this container.
      // "wallFill" must be tested before "wall", since the shorter text is part of the longer one
      // and the corner template would otherwise be taken as the wall.
      engine::Transform* container = child->transform();
      for (int p = 0; p < container->childCount(); ++p) {
        engine::GameObject* part = container->getChild(p)->gameObject();
        const std::string& partName = part->name();
        if (contains(partName, "mazeEmp")) {
          markers.push_back(part);
        } else if (contains(partName, "token")) {
          foundTokens.push_back(part);
          TouchTarget::add(part, TTAction::Interaction, seg, this, false);
        } else if (contains(partName, "goal")) {
          foundGoals.push_back(part);
        } else if (contains(partName, "wallFill")) {
          rawFiller = part;
        } else if (contains(partName, "wall")) {
          rawWall = part;
        }
      }
    }
  }
  // The order after sorting is the numbering used from here on: token i is paired with goal i, and
  // marker n gives the position of board cell n.
  Utility::sortArrayElementsByLastDigit(foundTokens);
  Utility::sortArrayElementsByLastDigit(foundGoals);
  Utility::sortArrayElementsByLastDigit(markers);
  tokens.assign(foundTokens.begin(), foundTokens.end());
  goals.assign(foundGoals.begin(), foundGoals.end());
  empties.assign(markers.begin(), markers.end());
  // Called for its log message alone; init asks again and refuses to set up an incomplete board.
  partsComplete();
}

// Gathers the names of the failed checks into one comma-separated text, so a single log line
// reports them together. The lists are checked for length and for null entries, which lets later
// code index them and follow their references without asking again.
bool SlidePuzzle::partsComplete() const {
  std::string missing;
  const auto note = [&missing](bool ok, const std::string& what) {
    if (!ok) missing += (missing.empty() ? "" : ", ") + what;
  };
  const int cells = SlidePuzzleSets::BOARD_SIDE * SlidePuzzleSets::BOARD_SIDE;
  note(width == SlidePuzzleSets::BOARD_SIDE && height == SlidePuzzleSets::BOARD_SIDE, "a 6 x 6 board");
  note(static_cast<int>(empties.size()) == cells && std::all_of(empties.begin(), empties.end(), [](auto& e) { return e != nullptr; }),
       std::to_string(cells) + " cell markers (" + std::to_string(empties.size()) + ")");
  note(tokens.size() == TOKEN_COUNT && std::all_of(tokens.begin(), tokens.end(), [](auto& t) { return t != nullptr; }),
       "three tokens (" + std::to_string(tokens.size()) + ")");
  note(goals.size() == TOKEN_COUNT && std::all_of(goals.begin(), goals.end(), [](auto& g) { return g != nullptr; }),
       "three goals (" + std::to_string(goals.size()) + ")");
  note(buttons.size() == kButtonCount && std::all_of(buttons.begin(), buttons.end(), [](auto& b) { return b != nullptr; }),
       "four buttons");
  note(rawWall != nullptr, "a wall template");
  note(rawFiller != nullptr, "a corner template");
  if (missing.empty()) return true;
  engine::logError("SlidePuzzle " + gameObject()->name() + ": the board lacks " + missing);
  return false;
}

// On refusal it returns before a set is stored, so board.currentSet stays empty and update does
// nothing.
void SlidePuzzle::init(ScriptableInitInfo& info) {
  const auto& table = SlidePuzzleSets::builtIn();
  if (!table || !partsComplete()) {
    engine::logError("SlidePuzzle " + gameObject()->name() + ": not set up");
    return;
  }
  // Levels count from the lowest difficulty: with a minimum of 6, difficulty 7 plays level 1. A
  // difficulty outside the table is logged and falls back to level 0.
  int level = difficulty - info.minDifficulty;
  if (level < 0 || level >= static_cast<int>(table->size())) {
    engine::logError("SlidePuzzle " + gameObject()->name() + ": no level " + std::to_string(level) +
                     " (difficulty " + std::to_string(difficulty) + "); level 0 is played");
    level = 0;
  }
  const std::vector<SlideSet>& sets = (*table)[static_cast<std::size_t>(level)];
  // The upper bound is exclusive, so the draw is a valid index as long as the level holds at least
  // one set.
  const int set = info.randomRange(0, static_cast<int>(sets.size()));
  board.width = width;
  board.height = height;
  board.currentSet = sets[static_cast<std::size_t>(set)];
  buttonStates.assign(kButtonCount, false);
  // The walls are copied while the templates are still active; setGrid switches the templates off
  // afterwards.
  slidePuzzleBuildWalls(board.currentSet);
  setGrid();
}

// Each entry but the last is a wall between two neighbouring cells. A wall copy goes halfway
// between their markers, and a corner copy goes to each end of the wall that lies inside the
// board.
void SlidePuzzle::slidePuzzleBuildWalls(const SlideSet& currentSet) {
  std::vector<std::array<int, 4>> takenFillerSpots;
  const auto markerAt = [this](int cell) { return empties[static_cast<std::size_t>(cell)]->transform()->position(); };
  const auto spawnFiller = [&](std::array<int, 4> surroundingIndexes) {
    // Sorting makes the same corner compare equal whichever wall asks for it. On a board 6 wide,
    // wall 7-8 names its upper corner 7 8 1 2 and wall 1-2 names its lower one 1 2 7 8; both
    // become 1 2 7 8, and one filler is placed.
    std::sort(surroundingIndexes.begin(), surroundingIndexes.end());
    if (std::find(takenFillerSpots.begin(), takenFillerSpots.end(), surroundingIndexes) != takenFillerSpots.end()) return;
    std::vector<engine::Vector3> corners;
    for (int cell : surroundingIndexes) corners.push_back(markerAt(cell));
    placeCopy(rawFiller.get(), transform(), getCentroid(corners), rawFiller->transform()->rotation());
    takenFillerSpots.push_back(surroundingIndexes);
  };
  const int cells = width * height;
  for (std::size_t w = 0; w + 1 < currentSet.size(); ++w) {
    const int a = currentSet[w][0];
    const int b = currentSet[w][1];
    const bool sameRow = std::abs(b - a) == 1;
    if (sameRow) {
      // For side-by-side cells the wall ends lie towards the rows above and below. Cells 7 and 8
      // give the corners 1 2 7 8 and 7 8 13 14; an end on the board's rim has no second row and
      // gets no filler.
      if (a - width >= 0 && b - width >= 0) spawnFiller({a, b, a - width, b - width});
      if (a + width < cells && b + width < cells) spawnFiller({a, b, a + width, b + width});
    } else {
      // For cells one above the other the ends lie towards the columns left and right. Cells 8 and
      // 14 give the corners 7 8 13 14 and 8 9 14 15; the first and last columns lack one of them.
      if (!(a % width == 0 && b % width == 0)) spawnFiller({a, b, a - 1, b - 1});
      if (!((a + 1) % width == 0 && (b + 1) % width == 0)) spawnFiller({a, b, a + 1, b + 1});
    }
    const engine::Vector3 midpoint = (markerAt(a) + markerAt(b)) * 0.5f;
    // The template is used unturned between left and right neighbours, and turned a quarter about
    // z between upper and lower ones.
    const engine::Quaternion rotation =
        sameRow ? engine::Quaternion::identity : engine::Quaternion::angleAxis(90.0f, engine::Vector3(0.0f, 0.0f, 1.0f));
    placeCopy(rawWall.get(), transform(), midpoint, rotation);
  }
}

// Also serves as the reset, so it must work when repeated: it puts the objects back on the set's
// cells and leaves the built walls alone.
void SlidePuzzle::setGrid() {
  board.setGrid();
  for (int i = 0; i < board.tokenCount(); ++i) {
    const auto index = static_cast<std::size_t>(i);
    tokens[index]->transform()->setPosition(empties[static_cast<std::size_t>(board.tokenIndexes[index])]->transform()->position());
    goals[index]->transform()->setPosition(empties[static_cast<std::size_t>(board.goalIndexes[index])]->transform()->position());
  }
  // A set with two tokens leaves token 2 and goal 2 without cells, so they are hidden.
  for (int i = board.tokenCount(); i < TOKEN_COUNT; ++i) {
    tokens[static_cast<std::size_t>(i)]->setActive(false);
    goals[static_cast<std::size_t>(i)]->setActive(false);
  }
  rawWall->setActive(false);
  rawFiller->setActive(false);
  moveDirection = TokenMoveDirection::None;
}

void SlidePuzzle::DEBUG_Solve() {
  for (int i = 0; i < board.tokenCount(); ++i) {
    const auto index = static_cast<std::size_t>(i);
    tokens[index]->transform()->setPosition(empties[static_cast<std::size_t>(board.goalIndexes[index])]->transform()->position());
  }
  finished = true;
}

void SlidePuzzle::update(ScriptableUpdateInfo& info) {
  if (board.currentSet.empty()) return;  // init refused the board
  if (info.e == ScriptableEvent::TouchDown) {
    touchDown(info);
  } else if (info.e == ScriptableEvent::Update) {
    frame();
  }
}

void SlidePuzzle::touchDown(const ScriptableUpdateInfo& info) {
  // Only the first hit counts.
  if (info.hits.empty() || !info.hits.front().collider) return;
  const engine::GameObject* hit = info.hits.front().collider->gameObject();
  for (int d = 0; d < kButtonCount; ++d) {
    if (buttons[static_cast<std::size_t>(d)]->gameObject() != hit) continue;
    // The press is marked before the idle test, so a button still animates while a token is
    // moving, though it starts no second move.
    buttonStates[static_cast<std::size_t>(d)] = true;
    if (moveDirection != TokenMoveDirection::None) continue;
    moveDirection = static_cast<TokenMoveDirection>(d);
    // Success already puts the token one cell further on the board; its object is still at the old
    // cell and is brought along by frame. On refusal the board is unchanged and the object is sent
    // a short way out and back.
    if (!moveToken(moveDirection)) {
      moveDirection = TokenMoveDirection::Jitter;
      static const engine::Vector3 offsets[kButtonCount] = {
          {0.0f, JITTER_OFFSET, 0.0f}, {0.0f, -JITTER_OFFSET, 0.0f}, {JITTER_OFFSET, 0.0f, 0.0f}, {-JITTER_OFFSET, 0.0f, 0.0f}};
      jitterPosition = tokens[static_cast<std::size_t>(board.activeTokenInd)]->transform()->position() + offsets[d];
    }
  }
  for (int i = 0; i < board.tokenCount(); ++i) {
    // Selection waits for idle because frame moves whichever token is active; switching during a
    // slide would leave the first one between cells.
    if (tokens[static_cast<std::size_t>(i)] == hit && moveDirection == TokenMoveDirection::None) board.activeTokenInd = i;
  }
}

// Advances the pressed buttons, then the token colours, then the move in progress. It is the one
// place where a running move goes on to its next stage or ends.
void SlidePuzzle::frame() {
  const float dt = engine::Time::deltaTime();
  for (int d = 0; d < kButtonCount; ++d) {
    if (!buttonStates[static_cast<std::size_t>(d)]) continue;
    AnimatedTransform& button = *buttons[static_cast<std::size_t>(d)];
    AnimatedTransform::play(button, false, AnimatedTransform::FLAG_ALL, 1.0f);
    if (button.current == 1.0f) {
      // The finished animation is wound back to 0, so the next press plays it from the start.
      buttonStates[static_cast<std::size_t>(d)] = false;
      button.current = 0.0f;
    }
    engine::GameObject* object = button.gameObject();
    // The first half of the press brightens the button and the second half takes it back to white.
    const engine::Color toward = button.current < 0.5f ? BUTTON_LIT_COLOR : engine::Color::white;
    if (button.current < 1.0f) setColor(object, moveColorTo(getColor(object), toward, BUTTON_PRESS_SPEED * dt));
  }

  for (int i = 0; i < board.tokenCount(); ++i) {
    engine::GameObject* token = tokens[static_cast<std::size_t>(i)];
    if (i != board.activeTokenInd) {
      setColor(token, moveColorTo(getColor(token), engine::Color::white, TOKEN_COLOR_STATE_CHANGE_SPEED * dt));
      continue;
    }
    const engine::Color target = tokenPulseState ? TOKEN_LIT_COLOR : TOKEN_UNLIT_COLOR;
    const engine::Color color = moveColorTo(getColor(token), target, TOKEN_COLOR_PULSE_SPEED * dt);
    setColor(token, color);
    // The pulse turns round when the colour equals its target exactly; the flag then picks the
    // other end.
    if (color == target) tokenPulseState = !tokenPulseState;
  }

  if (moveDirection == TokenMoveDirection::None) {
    // Judged only while idle, because during a slide the board is ahead of the picture and a token
    // may merely be passing over its goal.
    finished = board.isSolved();
    return;
  }
  engine::Transform* token = tokens[static_cast<std::size_t>(board.activeTokenInd)]->transform();
  const engine::Vector3 start = token->position();
  // This is the cell the board has already given the token: the next one during a slide, its
  // unchanged own cell during a jitter.
  const engine::Vector3 cell = empties[static_cast<std::size_t>(board.tokenIndexes[static_cast<std::size_t>(board.activeTokenInd)])]
                                   ->transform()
                                   ->position();
  switch (moveDirection) {
    case TokenMoveDirection::Jitter:
      token->setPosition(engine::Vector3::moveTowards(start, jitterPosition, TOKEN_JITTER_TRAVEL_SPEED * dt));
      // The distance is taken from the position before this frame's step, so arrival is noticed a
      // frame after the token gets there.
      if (engine::Vector3::distance(start, jitterPosition) < ARRIVED) moveDirection = TokenMoveDirection::Return;
      break;
    case TokenMoveDirection::Return:
      token->setPosition(engine::Vector3::moveTowards(start, cell, TOKEN_JITTER_TRAVEL_SPEED * dt));
      if (engine::Vector3::distance(start, cell) < ARRIVED) moveDirection = TokenMoveDirection::None;
      break;
    default:
      token->setPosition(engine::Vector3::moveTowards(start, cell, TOKEN_TRAVEL_SPEED * dt));
      if (engine::Vector3::distance(start, cell) < ARRIVED) {
        // Snapping to the marker keeps the leftover distance from adding up over a long slide.
        token->setPosition(cell);
        // The same direction is asked for again until the board refuses. That refusal ends the
        // slide without a jitter, and the next frame checks for the solution.
        if (!moveToken(moveDirection)) moveDirection = TokenMoveDirection::None;
      }
      break;
  }
}
