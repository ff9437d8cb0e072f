/*
 * Runs a grid of light buttons and the tile board that shows which of them must be lit. Each
 * object's import collects the children of its first child in grid order; the board's init then
 * draws a picture and a stamp, and the lock's init takes both from it, so the board has to be
 * drawn first or the lock stays inert. A touch only flips entries of buttonsStates and queues
 * their cells. Update frames move the queued buttons and, once the queue runs empty, compare the
 * states with the solution.
 */
#include "puzzles/picture/conn_buttons.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "framework/touch/touch_target.h"
#include "puzzles/picture/lock_pair.h"
#include "room/room_shared.h"

ENGINE_DEFINE_COMPONENT(ConnButtonsHint)
ENGINE_DEFINE_COMPONENT(ConnButtons)

const engine::Color ConnButtons::LIT_COLOR{2.0f, 2.0f, 2.0f, 1.0f};

namespace {

// The first two authored properties as integers; false when there are fewer or they are not numbers.
bool readSizes(const ScriptableImportInfo& info, int& first, int& second) {
  if (info.properties.size() < 2) return false;
  // std::stoi throws both for text that is no number and for a value too large for int. The first
  // size may already be written when the second fails, so both callers set both sizes to 0 on
  // false.
  try {
    first = std::stoi(info.properties[0]);
    second = std::stoi(info.properties[1]);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Ties the part count to the grid, so that every cell index is also a valid part index: 4 x 4
// needs exactly 16 parts. The 0 x 0 left by a failed import is refused here as well, which is how
// init turns such an object away.
bool squareGrid(const SegScriptable& self, int height, int width, std::size_t parts, const char* what) {
  if (height != width || height <= 0) {
    engine::logError("'" + self.gameObject()->name() + "': a grid of " + std::to_string(height) + " x " +
                     std::to_string(width) + "; only square grids are played");
    return false;
  }
  if (parts != static_cast<std::size_t>(height * width)) {
    logPartCount(self, what, static_cast<int>(parts), std::to_string(height * width));
    return false;
  }
  return true;
}

std::vector<engine::Ref<engine::GameObject>> childrenOfFirstChild(engine::GameObject* go) {
  if (go->transform()->childCount() == 0) return {};
  return directChildren(go->transform()->getChild(0)->gameObject());
}

}  // namespace

void ConnButtonsHint::import(const ScriptableImportInfo& info) {
  requiredDifficulyMin = ConnButtonsBoard::MIN_DIFFICULTY;
  requiredDifficulyMax = ConnButtonsBoard::MAX_DIFFICULTY;
  symbols = childrenOfFirstChild(gameObject());
  // The picture is applied by index, so this order decides which tile shows which cell.
  Utility::sortArrayElementsByLastDigit(symbols);
  if (!readSizes(info, gridHeight, gridWidth) ||
      !squareGrid(*this, gridHeight, gridWidth, symbols.size(), "tiles")) {
    gridHeight = gridWidth = 0;
    symbols.clear();
  }
}

void ConnButtonsHint::init(ScriptableInitInfo& info) {
  currentSet.clear();
  currentPattern = nullptr;
  if (!squareGrid(*this, gridHeight, gridWidth, symbols.size(), "tiles")) return;
  const std::vector<int>* picture = nullptr;
  if (info.copyOf) {
    const ConnButtonsHint* original =
        lockPartner<ConnButtonsHint>(*this, info.copyOf, "copyOf", "ConnButtonsHint");
    // A copy draws nothing and needs its original drawn already; otherwise its tiles stay as they
    // are. The test is "fewer than" because currentSet has one entry more than there are tiles, 17
    // for 16.
    if (!original || original->currentSet.size() < symbols.size()) return;
    picture = &original->currentSet;
  } else {
    const int taken = ConnButtonsBoard::clampDifficulty(difficulty);
    if (taken != difficulty) {
      engine::logWarning("'" + gameObject()->name() + "': difficulty " + std::to_string(difficulty) +
                         " has no pattern; drawn as " + std::to_string(taken));
    }
    ConnButtonsBoard board(gridHeight);
    board.draw(info.randomRange, taken);
    currentSet = board.currentSet;
    currentPattern = board.currentPattern;
    picture = &currentSet;
  }
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    if (symbols[i] && (*picture)[i] != 1) symbols[i]->setActive(false);
  }
}

void ConnButtons::import(const ScriptableImportInfo& info) {
  canBeReset = true;
  sphereCast = true;
  requiredDifficulyMin = 4;
  requiredDifficulyMax = 7;
  buttons.clear();
  for (const auto& child : childrenOfFirstChild(gameObject())) {
    // A child without an animation is left out, so 16 children with one such give 15 buttons and
    // the size check below refuses the lock.
    if (auto* anim = child->getComponent<AnimatedTransform>()) {
      buttons.emplace_back(anim);
      TouchTarget::add(child, TTAction::Interaction, seg, this);
    }
  }
  Utility::sortArrayElementsByLastDigit(buttons);
  if (!readSizes(info, gridWidth, gridHeight) ||
      !squareGrid(*this, gridHeight, gridWidth, buttons.size(), "buttons")) {
    gridHeight = gridWidth = 0;
    buttons.clear();
  }
}

void ConnButtons::init(ScriptableInitInfo&) {
  finished = false;
  // Cleared before the checks, so each early return below leaves a lock that update() and solve()
  // ignore.
  selectedPattern = nullptr;
  buttonsPressedIndexes.clear();
  buttonsStates.assign(buttons.size(), false);
  animationsFinished = false;
  patternWidth = ConnButtonsBoard::patternWidth;
  patternHeight = ConnButtonsBoard::patternHeight;
  if (!squareGrid(*this, gridHeight, gridWidth, buttons.size(), "buttons")) return;
  const ConnButtonsHint* board = lockPartner<ConnButtonsHint>(*this, hintedBy, "hintedBy", "ConnButtonsHint");
  // A zoom copy of the board has no currentPattern, so hintedBy must lead to the board that made
  // the draw.
  if (!board || !board->currentPattern) return;
  if (board->gridHeight != gridHeight) {
    engine::logError("'" + gameObject()->name() + "': a grid of " + std::to_string(gridHeight) + " against " +
                     std::to_string(board->gridHeight) + " on '" + board->gameObject()->name() + "'");
    return;
  }
  solution.assign(board->currentSet.size(), false);
  for (std::size_t i = 0; i < solution.size(); ++i) solution[i] = board->currentSet[i] != 0;
  selectedPattern = board->currentPattern;
}

// A cell toggled again while its button still moves keeps its one place in the queue. update()
// reads the state afresh each frame, so the button simply turns back.
void ConnButtons::toggle(int cell) {
  buttonsStates[cell] = !buttonsStates[cell];
  if (std::find(buttonsPressedIndexes.begin(), buttonsPressedIndexes.end(), cell) ==
      buttonsPressedIndexes.end()) {
    buttonsPressedIndexes.push_back(cell);
  }
}

// On a grid 4 wide, cell 6 is row 1, column 2; with stamp 0 (the pressed cell and the one above
// it) cells 2 and 6 are toggled.
void ConnButtons::press(int cell) {
  for (int toggled :
       ConnButtonsBoard::stampCells(gridWidth, *selectedPattern, cell / gridWidth, cell % gridWidth)) {
    toggle(toggled);
  }
}

void ConnButtons::update(ScriptableUpdateInfo& info) {
  if (!selectedPattern) return;
  if (info.e == ScriptableEvent::TouchDown) {
    const int cell = info.hits.empty() ? -1 : hitPart(info.hits.front(), buttons);
    if (cell < 0) return;
    press(cell);
    if (info.audioLib) CorvelAudio::play2D(info.audioLib->lockButton, 0.0f);
    return;
  }
  if (info.e != ScriptableEvent::Update || finished) return;

  const float colorStep = COLOR_SPEED * engine::Time::deltaTime();
  // A button that has arrived leaves the list; the walk goes on at the same place, skipping none.
  for (std::size_t i = 0; i < buttonsPressedIndexes.size();) {
    const int cell = buttonsPressedIndexes[i];
    AnimatedTransform& button = *buttons[cell];
    const bool lit = buttonsStates[cell];
    AnimatedTransform::play(button, !lit, AnimatedTransform::FLAG_ALL, 1.0f);
    setColor(button.gameObject(),
             moveColorTo(getColor(button.gameObject()), lit ? LIT_COLOR : engine::Color::white, colorStep));
    // The exact comparison relies on the animation stopping right at its ends, 1 for lit and 0 for
    // dark.
    if (button.current == (lit ? 1.0f : 0.0f)) {
      buttonsPressedIndexes.erase(buttonsPressedIndexes.begin() + static_cast<std::ptrdiff_t>(i));
      if (buttonsPressedIndexes.empty()) animationsFinished = true;
    } else {
      ++i;
    }
  }
  // The flag rises only in the frame that empties the queue, so the states are tested once per
  // settling. A right picture that is passed through while buttons still move does not count.
  if (!finished && animationsFinished) {
    animationsFinished = false;
    finished = ConnButtonsBoard::matches(buttonsStates, solution);
  }
}

void ConnButtons::reset() {
  for (std::size_t cell = 0; cell < buttonsStates.size(); ++cell) {
    // toggle() and not press(), whose stamp would flip a neighbour too.
    if (buttonsStates[cell]) toggle(static_cast<int>(cell));
  }
}

void ConnButtons::DEBUG_Solve() {
  for (std::size_t cell = 0; cell < buttons.size(); ++cell) {
    auto* renderer = buttons[cell] ? buttons[cell]->gameObject()->getComponent<engine::Renderer>() : nullptr;
    if (!renderer) continue;
    // An inert lock has an empty solution, so the bound check paints all its buttons white.
    const bool lit = cell < solution.size() && solution[cell];
    for (const auto& material : renderer->materials()) {
      material->setColor(lit ? engine::Color(1.5f, 1.5f, 1.5f, 1.0f) : engine::Color::white);
    }
  }
  finished = true;
}

std::vector<int> ConnButtons::solve() const {
  // Works from the present states, so it can be asked in the middle of play; an empty list means
  // either nothing left to press or an inert lock.
  if (!selectedPattern) return {};
  return ConnButtonsBoard::solve(gridWidth, *selectedPattern, buttonsStates, solution);
}
