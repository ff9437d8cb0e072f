/*
 * Links a board of digit tiles to a lock of turning buttons: the board draws one digit per button
 * and shows them, and the lock opens when its buttons rest on those digits. The board's init needs
 * the lock's buttons and side count from import, and the lock's init needs the board's finished
 * solution, so the board must be initialised first. A null solution marks either part as inert.
 */
#include "puzzles/picture/comb_lock.h"

#include "engine/render/renderer.h"
#include "framework/touch/touch_target.h"
#include "puzzles/picture/lock_pair.h"

ENGINE_DEFINE_COMPONENT(CombHint)
ENGINE_DEFINE_COMPONENT(CombLock)

void CombHint::import(const ScriptableImportInfo&) {
  symbols = directChildren(gameObject());
  Utility::sortArrayElementsByLastDigit(symbols);
}

void CombHint::init(ScriptableInitInfo& info) {
  solution = nullptr;
  if (info.copyOf) {
    // A copy shows the digits of another board and draws none itself, so that board must have its
    // solution by now.
    const CombHint* original = lockPartner<CombHint>(*this, info.copyOf, "copyOf", "CombHint");
    if (!original || !original->solution) return;
    solution = std::make_shared<std::vector<int>>(*original->solution);
  } else {
    const CombLock* lock = lockPartner<CombLock>(*this, hintFor, "hintFor", "CombLock");
    if (!lock) return;
    if (symbols.size() != lock->buttons.size() || symbols.empty()) {
      logPartCount(*this, "digit tiles", static_cast<int>(symbols.size()),
                   "one per button of '" + lock->gameObject()->name() + "' (" +
                       std::to_string(lock->buttons.size()) + ")");
      return;
    }
    solution = std::make_shared<std::vector<int>>(
        lock_rules::drawDigits(info.randomRange, lock->buttonSides, static_cast<int>(symbols.size())));
  }
  for (std::size_t i = 0; i < symbols.size() && i < solution->size(); ++i) {
    if (auto* renderer = symbols[i] ? symbols[i]->getComponent<engine::Renderer>() : nullptr) {
      // Codes are compared with hotspot numbers, while the tile is looked up one higher: code 0
      // shows codepoint 1, code 3 codepoint 4.
      renderer->material()->setMainTextureOffset(getTexOffsetForCodepoint((*solution)[i] + 1));
    }
  }
}

void CombLock::import(const ScriptableImportInfo&) {
  canBeReset = false;
  sphereCast = true;
  buttons = animatedChildren(gameObject());
  for (const auto& button : buttons) TouchTarget::add(button->gameObject(), TTAction::Interaction, seg, this);
  // The first button's side count stands for all of them when the digits are drawn.
  buttonSides = buttons.empty() ? 0 : buttons.front()->hotspotCount;
  // Sorted by the same rule as the board's tiles, so tile i belongs to button i.
  Utility::sortArrayElementsByLastDigit(buttons);
  if (buttons.empty()) logPartCount(*this, "buttons", 0, "at least 1");
}

void CombLock::init(ScriptableInitInfo&) {
  finished = false;
  dragButton = nullptr;
  snapButton = nullptr;
  solution = nullptr;
  const CombHint* board = lockPartner<CombHint>(*this, hintedBy, "hintedBy", "CombHint");
  if (!board || !board->solution) return;
  if (board->solution->size() != buttons.size()) {
    logPartCount(*this, "buttons", static_cast<int>(buttons.size()),
                 "one per digit of '" + board->gameObject()->name() + "'");
    return;
  }
  // Shares the board's vector. If the board draws again it makes a new one, and the lock keeps the
  // old digits until its own init runs.
  solution = board->solution;
}

void CombLock::update(ScriptableUpdateInfo& info) {
  if (!solution) return;
  switch (info.e) {
    case ScriptableEvent::TouchDown: {
      const int index = info.hits.empty() ? -1 : hitPart(info.hits.front(), buttons);
      if (index < 0) break;
      dragButton = buttons[index];
      dragButton->impactPoint = info.hits.front().point;
      // Kept so that an interrupted touch can put the button back where the drag began.
      dragStartHotspot = dragButton->currentHotspot;
      // A button still settling stays where it is.
      snapButton = nullptr;
      break;
    }
    case ScriptableEvent::TouchMove:
      if (dragButton && info.input && info.camera)
        AnimatedTransform::drag(*dragButton, *info.input, *info.camera);
      break;
    case ScriptableEvent::TouchInterrupt:
      if (dragButton) AnimatedTransform::setCurrentHotspot(*dragButton, dragStartHotspot);
      snapButton = nullptr;
      dragButton = nullptr;
      break;
    case ScriptableEvent::TouchUp:
      // The released button is handed to the Update event, which settles it onto a hotspot over
      // the coming frames.
      if (dragButton) snapButton = dragButton;
      dragButton = nullptr;
      break;
    case ScriptableEvent::Update:
      if (finished) break;
      if (snapButton && AnimatedTransform::snap(*snapButton, -1.0f, AnimatedTransform::FLAG_ALL))
        snapButton = nullptr;
      // Tested only while no button is held or settling, so turning past the right digit does not
      // open the lock.
      if (!dragButton && !snapButton) finished = lock_rules::dialsMatch(currentHotspots(buttons), *solution);
      break;
  }
}

void CombLock::DEBUG_Solve() {
  if (solution) {
    // Turns the buttons first, so they show the solution when the lock opens; an inert lock is
    // just marked finished.
    for (const auto& move : solve()) AnimatedTransform::setCurrentHotspot(*buttons[move.dial], move.position);
  }
  finished = true;
}

std::vector<lock_rules::DialMove> CombLock::solve() const {
  return solution ? lock_rules::solveDials(currentHotspots(buttons), *solution)
                  : std::vector<lock_rules::DialMove>{};
}
