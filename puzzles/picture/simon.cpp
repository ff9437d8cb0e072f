/*
 * Runs a game of repeating button series shown by the puzzle itself. import() sorts the children
 * into buttons, lamps and slots, and init() draws the series and sizes the animation slots.
 * Touches in update() queue presses on the board or start the playback; the Update event then
 * advances animations and lamp fades before checkInput() judges presses or showSolution() starts
 * the next button. puzzleState separates the two phases, and player and playback share
 * startButton() and the same slots.
 */
#include "puzzles/picture/simon.h"

#include <algorithm>
#include <string>

#include "engine/ascii.h"
#include "engine/log.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "framework/touch/touch_target.h"
#include "framework/tween/corvel_tween.h"
#include "room/room_shared.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(Simon)

const engine::Color Simon::BUTTON_WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const engine::Color Simon::BUTTON_PRESSED(1.0f, 0.92156863f, 0.01568628f, 1.0f);
const engine::Color Simon::LAMP_INCORRECT(1.0f, 0.0f, 0.0f, 1.0f);
const engine::Color Simon::LAMP_CORRECT(0.0f, 1.0f, 0.0f, 1.0f);

// Returns a reference into audioLib, so the result must not outlive it. Names are matched exactly,
// and a room not listed here gets the piano sounds.
const std::vector<std::shared_ptr<CorvelAudioClip>>& Simon::buttonClips(const RoomAudioLib& audioLib,
                                                                        const std::string& roomName) {
  if (roomName == "EgyptianTemple") return audioLib.simonDrumButtons;
  for (const char* theme : {"Garage", "Castle", "Hospital", "Kitchen", "Spaceship"}) {
    if (roomName == theme) return audioLib.simonButtons;
  }
  return audioLib.simonPianoButtons;
}

void Simon::import(const ScriptableImportInfo&) {
  canBeReset = false;
  sphereCast = true;
  requiredDifficulyMin = 4;
  requiredDifficulyMax = 4;
  buttons.clear();
  playButton = nullptr;
  lamps.clear();
  lampSlots.clear();
  std::vector<AnimatedTransform*> numbered;
  std::vector<engine::GameObject*> slots;
  std::vector<engine::GameObject*> lights;
  for (int c = 0; c < transform()->childCount(); ++c) {
    engine::GameObject* child = transform()->getChild(c)->gameObject();
    const std::string lower = engine::lowerAscii(child->name());
    // Tested before the general button case, because a lowered "playButton" contains "button" too
    // and would be counted among the numbered ones.
    if (child->name().find("playButton") != std::string::npos) {
      playButton = child->getComponent<AnimatedTransform>();
      TouchTarget::add(child, TTAction::Interaction, seg, this, false);
    } else if (lower.find("button") != std::string::npos) {
      auto* anim = child->getComponent<AnimatedTransform>();
      // Milliseconds to seconds: a duration of 500 gives 0.5. It is taken from the first button in
      // child order, before the sort, and serves every button's colour fade.
      if (numbered.empty() && anim) buttonColorAnimationLength = static_cast<float>(anim->duration) / 1000.0f;
      numbered.push_back(anim);
      TouchTarget::add(child, TTAction::Interaction, seg, this, false);
    } else if (lower.find("slot") != std::string::npos) {
      slots.push_back(child);
    } else {
      // Whatever is neither button nor slot counts as a lamp, so an extra child under this object
      // makes the lamp count wrong and the parts incomplete.
      lights.push_back(child);
    }
  }
  // Sorting ties the indices together: lamp i and slot i belong to series i, and a button's index
  // is the number used in the series.
  Utility::sortArrayElementsByLastDigit(numbered);
  Utility::sortArrayElementsByLastDigit(lights);
  Utility::sortArrayElementsByLastDigit(slots);
  buttons.assign(numbered.begin(), numbered.end());
  lamps.assign(lights.begin(), lights.end());
  lampSlots.assign(slots.begin(), slots.end());
  if (!partsComplete()) {
    engine::logError("Simon " + gameObject()->name() + ": needs a play button, " + std::to_string(BUTTON_COUNT) +
                     " animated buttons, " + std::to_string(LAMP_COUNT) + " lamps and " + std::to_string(LAMP_COUNT) +
                     " lamp slots; it has " + std::to_string(buttons.size()) + " buttons, " +
                     std::to_string(lamps.size()) + " lamps and " + std::to_string(lampSlots.size()) + " slots");
  }
}

// Besides the counts, each entry must be non-null, since a numbered button without an animation is
// still added to the list. The code after init() indexes and dereferences these parts without
// testing them again.
bool Simon::partsComplete() const {
  return playButton && buttons.size() == static_cast<std::size_t>(BUTTON_COUNT) &&
         lamps.size() == static_cast<std::size_t>(LAMP_COUNT) && lampSlots.size() == static_cast<std::size_t>(LAMP_COUNT) &&
         std::all_of(buttons.begin(), buttons.end(), [](const auto& b) { return bool(b); }) &&
         std::all_of(lamps.begin(), lamps.end(), [](const auto& l) { return bool(l); }) &&
         std::all_of(lampSlots.begin(), lampSlots.end(), [](const auto& s) { return bool(s); });
}

void Simon::init(ScriptableInitInfo& info) {
  if (!partsComplete()) {
    engine::logError("Simon " + gameObject()->name() + ": the buttons and lamps are incomplete; the puzzle is left as it stands");
    return;
  }
  finished = false;
  board = SimonBoard{};
  while (board.currentSet.empty()) board.currentSet = SimonBoard::levelGenerator(info.randomRange);
  const int series = static_cast<int>(board.currentSet.size());
  for (int i = 0; i < LAMP_COUNT; ++i) {
    // One lamp per series. With three series, lamps 0 to 2 take the pressed colour and the others
    // disappear along with their slots.
    if (i < series) {
      setColor(lamps[static_cast<std::size_t>(i)].get(), BUTTON_PRESSED);
    } else {
      lamps[static_cast<std::size_t>(i)]->setActive(false);
      lampSlots[static_cast<std::size_t>(i)]->setActive(false);
    }
  }
  puzzleState = PuzzleState::ReceivingInput;
  // One slot more than there are buttons, for the play button. Its entry in buttonColors stays
  // null, and animateButtons() relies on that to leave out colour and sound for it. A null entry
  // in animatedButtons means the button is at rest.
  animatedButtons.assign(BUTTON_COUNT + 1, nullptr);
  buttonColors.assign(BUTTON_COUNT + 1, nullptr);
  buttonsAnimationHalfway.assign(BUTTON_COUNT + 1, false);
  lampColors.assign(static_cast<std::size_t>(series), nullptr);
  startShowingSolution = false;
  currentSolutionIndex = 0;
  solutionAnimPauseTimer = 0.0f;

  piecesShown = missingItems.empty();
  // One button per missing item, from button 0 on; the ids are not looked at, and there are only
  // four buttons to hide.
  const std::size_t hidden = std::min(missingItems.size(), static_cast<std::size_t>(BUTTON_COUNT));
  if (missingItems.size() > hidden) {
    engine::logWarning("Simon " + gameObject()->name() + ": " + std::to_string(missingItems.size()) +
                       " missing items for four buttons; every button is hidden");
  }
  // With two missing items, buttons 0 and 1 are hidden; update() shows them again once the list is
  // empty and the puzzle is in focus.
  for (std::size_t i = 0; i < hidden; ++i) buttons[i]->gameObject()->setActive(false);
}

// Looks at the numbered buttons only, leaving out the play button's slot. The bound by size lets
// it work on an empty list as well.
bool Simon::animationsAreFinished() const {
  return std::none_of(animatedButtons.begin(), animatedButtons.begin() + std::min<std::ptrdiff_t>(BUTTON_COUNT, static_cast<std::ptrdiff_t>(animatedButtons.size())),
                      [](const auto& slot) { return bool(slot); });
}

// Taking the slot is what starts the movement: animateButtons() picks it up on the next Update.
// The halfway flag has to be false, or the button would start on its way back.
void Simon::startButton(int button) {
  const auto i = static_cast<std::size_t>(button);
  animatedButtons[i] = buttons[i];
  buttonsAnimationHalfway[i] = false;
  buttonColors[i] = CorvelTween::tweenCol(BUTTON_WHITE, BUTTON_PRESSED, buttonColorAnimationLength);
}

void Simon::update(ScriptableUpdateInfo& info) {
  if (animatedButtons.empty()) return;  // init refused the parts
  if (info.e == ScriptableEvent::TouchDown) {
    if (puzzleState != PuzzleState::ReceivingInput || board.puzzleFinished) return;
    if (info.hits.empty() || !info.hits.front().collider) return;
    const engine::Transform* hit = info.hits.front().collider->transform();
    for (int i = 0; i < BUTTON_COUNT; ++i) {
      // A button still moving is passed over, so a second tap on it before it is back at rest adds
      // no press.
      if (buttons[static_cast<std::size_t>(i)]->transform() != hit || animatedButtons[static_cast<std::size_t>(i)]) continue;
      board.buttonsPressed.push_back(i);
      startButton(i);
    }
    if (playButton->transform() == hit && !animatedButtons[PLAY_SLOT]) {
      // Leaving ReceivingInput here makes further touches do nothing until showSolution() hands
      // the turn back.
      puzzleState = PuzzleState::ShowingSolution;
      animatedButtons[PLAY_SLOT] = playButton;
      buttonsAnimationHalfway[PLAY_SLOT] = false;
      if (info.audioLib) CorvelAudio::play2D(info.audioLib->simonStart, 0.0f);
    }
    return;
  }
  if (info.e != ScriptableEvent::Update) return;

  // Buttons hidden for missing items come back only while the puzzle is in focus; piecesShown
  // makes this happen once.
  if (inFocus && missingItems.empty() && !piecesShown) {
    for (const auto& button : buttons) button->gameObject()->setActive(true);
    piecesShown = true;
  }
  const float dt = engine::Time::deltaTime();
  // Runs on in every state; showSolution() zeroes it at each button it starts.
  solutionAnimPauseTimer += dt;
  animateButtons(info, dt);
  for (std::size_t l = 0; l < lampColors.size(); ++l) {
    if (!lampColors[l]) continue;
    const auto [colour, ended] = CorvelTween::eval(*lampColors[l], dt);
    setColor(lamps[l].get(), colour);
    if (ended) lampColors[l].reset();
  }
  if (puzzleState == PuzzleState::ReceivingInput && !board.buttonsPressed.empty()) {
    checkInput();
  } else if (board.puzzleFinished && animationsAreFinished()) {
    // Reached on a frame with no press waiting to be judged, and held back until the last pressed
    // button has returned to rest.
    finished = true;
  }
  if (puzzleState == PuzzleState::ShowingSolution) showSolution();
}

// Each occupied slot goes through one cycle: forward to 1 with the halfway flag false, then back
// to 0 with it true, after which the slot is freed for the next press. Colour follows, from white
// to pressed and back.
void Simon::animateButtons(const ScriptableUpdateInfo& info, float dt) {
  for (std::size_t i = 0; i < animatedButtons.size(); ++i) {
    AnimatedTransform* anim = animatedButtons[i].get();
    if (!anim) continue;
    AnimatedTransform::play(*anim, buttonsAnimationHalfway[i], AnimatedTransform::FLAG_ALL);
    if (buttonColors[i]) setColor(buttons[i]->gameObject(), CorvelTween::eval(*buttonColors[i], dt).first);
    if (anim->current == 1.0f && !buttonsAnimationHalfway[i]) {
      buttonsAnimationHalfway[i] = true;
      // The play button has no colour fade and leaves here; for the others the sound comes at the
      // far end of the press, not at the touch.
      if (!buttonColors[i]) continue;
      buttonColors[i] = CorvelTween::tweenCol(BUTTON_PRESSED, BUTTON_WHITE, buttonColorAnimationLength);
      if (!info.audioLib) continue;
      const auto& clips = buttonClips(*info.audioLib, info.roomName);
      // The theme's scene holds one sound per button; a shorter list leaves the rest silent.
      if (i < clips.size()) CorvelAudio::play2D(clips[i], 0.0f);
    } else if (anim->current == 0.0f && buttonsAnimationHalfway[i]) {
      buttonsAnimationHalfway[i] = false;
      animatedButtons[i] = nullptr;
      buttonColors[i] = nullptr;
    }
  }
}

void Simon::tweenLamp(int lamp, const engine::Color& to) {
  const auto l = static_cast<std::size_t>(lamp);
  // Starts from the colour the lamp has now, so a new fade that replaces an unfinished one does
  // not jump.
  lampColors[l] = CorvelTween::tweenCol(getColor(lamps[l].get()), to, LAMP_TWEEN_SECONDS);
}

void Simon::checkInput() {
  // Read before the board's check, so that the fades below go to the lamp being judged even if the
  // check moves the index on.
  const int lamp = board.seriesIndex;
  // An exact comparison: a lamp part of the way through its fade to or from red does not count as
  // red.
  const bool red = getColor(lamps[static_cast<std::size_t>(lamp)].get()) == LAMP_INCORRECT;
  const SimonBoard::Check check = board.checkInput(red);
  if (check.backToPressed) tweenLamp(lamp, BUTTON_PRESSED);
  if (check.incorrect) tweenLamp(lamp, LAMP_INCORRECT);
  if (check.correct) tweenLamp(lamp, LAMP_CORRECT);
}

// Called on each Update during playback and starts at most one button per call. The first calls
// only wait for the player's buttons to come to rest.
void Simon::showSolution() {
  if (!startShowingSolution) {
    startShowingSolution = animationsAreFinished();
    currentSolutionIndex = 0;
    return;
  }
  if (board.seriesIndex < 0 || board.seriesIndex >= static_cast<int>(board.currentSet.size())) {
    puzzleState = PuzzleState::ReceivingInput;
    return;
  }
  const std::vector<int>& series = board.currentSet[static_cast<std::size_t>(board.seriesIndex)];
  const int length = static_cast<int>(series.size());
  if (currentSolutionIndex < length) {
    // Unlike animationsAreFinished(), this includes the play button, so the series begins after
    // that has come back up.
    const bool still = std::none_of(animatedButtons.begin(), animatedButtons.end(), [](const auto& s) { return bool(s); });
    // The timer counts from the previous button's start, not from its return. The spacing is
    // therefore the longer of the pause and the button's full movement, not their sum.
    if (still && solutionAnimPauseTimer >= SOLUTION_PAUSE_SECONDS) {
      startButton(series[static_cast<std::size_t>(currentSolutionIndex)]);
      solutionAnimPauseTimer = 0.0f;
      ++currentSolutionIndex;
    }
  }
  // True in the same call that starts the last button: for a series of three, the third start
  // raises the index to 3 and the player's turn begins while that button still moves. Clearing the
  // presses drops those left from before the playback, so the answer starts from an empty list.
  if (currentSolutionIndex == length) {
    puzzleState = PuzzleState::ReceivingInput;
    startShowingSolution = false;
    board.buttonsPressed.clear();
  }
}
