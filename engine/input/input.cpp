#include "engine/input/input.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include "engine/host.h"
#include "engine/log.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

enum class Action { Press, Move, Release, Cancel };

struct Queued {
  Action action;
  Vector2 position;
  int button = 0;  // mouse only
  long sequence = 0;  // fingers: the order of the calls
};

struct Finger {
  int id = 0;
  bool down = false;
  long order = 0;  // the sequence of the press that put it down
  Vector2 position;
  std::deque<Queued> queue;
};

struct Key {
  bool held = false;
  bool wentDown = false;
  bool wentUp = false;
  std::deque<bool> queue;  // true: press
};

struct Mouse {
  Vector2 position;
  bool held[ScriptedInput::kMouseButtons] = {};
  bool wentDown[ScriptedInput::kMouseButtons] = {};
  bool wentUp[ScriptedInput::kMouseButtons] = {};
  std::deque<Queued> queue;
};

struct InputState {
  // Fingers down or with queued actions.
  std::vector<Finger> fingers;
  long sequence = 0;
  std::vector<Touch> touches;
  std::map<KeyCode, Key> keys;
  Mouse mouse;
  std::string typed;
  std::string inputString;
  // The primary button the fingers stand for.
  bool touchHeld = false;
  bool touchWentDown = false;
  bool touchWentUp = false;
};

InputState& inputState() {
  static InputState input;
  return input;
}

// The state to queue into: queued input needs frames that take it in.
InputState& queue() {
  Input::install();
  return inputState();
}

Finger& finger(int id) {
  auto& fingers = queue().fingers;
  auto found = std::find_if(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.id == id; });
  if (found != fingers.end()) return *found;
  fingers.push_back(Finger{id, false, 0, Vector2(), {}});
  return fingers.back();
}

bool validButton(int button) { return button >= 0 && button < ScriptedInput::kMouseButtons; }

// One frame of a finger: queued moves up to (and into) the first change of phase.
void stepFinger(Finger& f, std::vector<Touch>& touches) {
  Vector2 previous = f.position;
  bool moved = false;
  while (!f.queue.empty()) {
    Queued next = f.queue.front();
    f.queue.pop_front();
    if (next.action == Action::Press) {
      if (f.down) {
        logError("Scripted input: finger " + std::to_string(f.id) + " pressed while down");
        continue;
      }
      f.down = true;
      f.order = next.sequence;
      f.position = next.position;
      touches.push_back(Touch{f.id, f.position, Vector2(), TouchPhase::Began});
      return;
    }
    if (!f.down) {
      logError("Scripted input: finger " + std::to_string(f.id) + " is not down");
      continue;
    }
    if (next.action == Action::Move) {
      f.position = next.position;
      moved = true;
      continue;
    }
    f.down = false;
    TouchPhase phase = next.action == Action::Release ? TouchPhase::Ended : TouchPhase::Canceled;
    touches.push_back(Touch{f.id, f.position, f.position - previous, phase});
    return;
  }
  if (!f.down) return;
  Vector2 delta = f.position - previous;
  bool changed = moved && !delta.equals(Vector2());
  touches.push_back(Touch{f.id, f.position, delta, changed ? TouchPhase::Moved : TouchPhase::Stationary});
}

void stepKeys() {
  for (auto& [code, key] : inputState().keys) {
    key.wentDown = false;
    key.wentUp = false;
    while (!key.queue.empty()) {
      bool press = key.queue.front();
      key.queue.pop_front();
      if (press == key.held) continue;  // pressing a held key (or releasing a free one) does nothing
      key.held = press;
      (press ? key.wentDown : key.wentUp) = true;
      break;
    }
  }
}

void stepMouse() {
  Mouse& mouse = inputState().mouse;
  for (int b = 0; b < ScriptedInput::kMouseButtons; ++b) mouse.wentDown[b] = mouse.wentUp[b] = false;
  while (!mouse.queue.empty()) {
    Queued next = mouse.queue.front();
    if (next.action == Action::Move) {
      mouse.position = next.position;
      mouse.queue.pop_front();
      continue;
    }
    bool press = next.action == Action::Press;
    int b = next.button;
    mouse.queue.pop_front();
    if (press == mouse.held[b]) continue;
    mouse.held[b] = press;
    (press ? mouse.wentDown[b] : mouse.wentUp[b]) = true;
    break;  // what follows a press or release belongs to a later frame
  }
}

}  // namespace

const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "Unknown";
}

int Input::touchCount() { return static_cast<int>(inputState().touches.size()); }

Touch Input::getTouch(int index) {
  if (index < 0 || index >= touchCount()) {
    logError("Input.getTouch: index " + std::to_string(index) + " out of range");
    return Touch{};
  }
  return inputState().touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return inputState().touches; }

bool Input::getKey(KeyCode key) {
  auto found = inputState().keys.find(key);
  return found != inputState().keys.end() && found->second.held;
}
bool Input::getKeyDown(KeyCode key) {
  auto found = inputState().keys.find(key);
  return found != inputState().keys.end() && found->second.wentDown;
}
bool Input::getKeyUp(KeyCode key) {
  auto found = inputState().keys.find(key);
  return found != inputState().keys.end() && found->second.wentUp;
}

Vector3 Input::mousePosition() {
  Vector2 position = inputState().touches.empty() ? inputState().mouse.position : inputState().touches.front().position;
  return Vector3(position.x, position.y, 0.0f);
}

bool Input::getMouseButton(int button) {
  if (!validButton(button)) return false;
  return inputState().mouse.held[button] || (button == 0 && inputState().touchHeld);
}
bool Input::getMouseButtonDown(int button) {
  if (!validButton(button)) return false;
  return inputState().mouse.wentDown[button] || (button == 0 && inputState().touchWentDown);
}
bool Input::getMouseButtonUp(int button) {
  if (!validButton(button)) return false;
  return inputState().mouse.wentUp[button] || (button == 0 && inputState().touchWentUp);
}

const std::string& Input::inputString() { return inputState().inputString; }

bool Input::isPointerOverUI(int fingerId) {
  EventSystem* events = EventSystem::current();
  return events && events->isPointerOverGameObject(fingerId);
}

void Input::install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Host::addBeforeUpdate(&Input::beginFrame);
}

void Input::beginFrame() {
  InputState& input = inputState();
  // Fingers that lifted last frame are gone, unless they are to come down again.
  std::erase_if(input.fingers, [](const Finger& f) { return !f.down && f.queue.empty(); });

  input.touches.clear();
  for (Finger& f : input.fingers) stepFinger(f, input.touches);
  // In the order the fingers came down.
  auto orderOf = [&input](const Touch& touch) {
    for (const Finger& f : input.fingers) {
      if (f.id == touch.fingerId) return f.order;
    }
    return 0L;
  };
  std::stable_sort(input.touches.begin(), input.touches.end(),
                   [&](const Touch& a, const Touch& b) { return orderOf(a) < orderOf(b); });

  bool anyDown = std::any_of(input.fingers.begin(), input.fingers.end(),
                             [](const Finger& f) { return f.down; });
  input.touchWentDown = anyDown && !input.touchHeld;
  input.touchWentUp = !anyDown && input.touchHeld;
  input.touchHeld = anyDown;

  stepKeys();
  stepMouse();
  input.inputString = std::move(input.typed);
  input.typed.clear();
  // The mouse stays where the last finger was.
  if (!input.touches.empty()) input.mouse.position = input.touches.front().position;
}

void ScriptedInput::press(int fingerId, const Vector2& position) {
  finger(fingerId).queue.push_back(Queued{Action::Press, position, 0, ++inputState().sequence});
}
void ScriptedInput::move(int fingerId, const Vector2& position) {
  finger(fingerId).queue.push_back(Queued{Action::Move, position, 0, ++inputState().sequence});
}
void ScriptedInput::release(int fingerId) {
  finger(fingerId).queue.push_back(Queued{Action::Release, Vector2(), 0, ++inputState().sequence});
}
void ScriptedInput::cancel(int fingerId) {
  finger(fingerId).queue.push_back(Queued{Action::Cancel, Vector2(), 0, ++inputState().sequence});
}

void ScriptedInput::pressKey(KeyCode key) { queue().keys[key].queue.push_back(true); }
void ScriptedInput::releaseKey(KeyCode key) { queue().keys[key].queue.push_back(false); }

void ScriptedInput::typeText(std::string_view text) { queue().typed += text; }

void ScriptedInput::moveMouse(const Vector2& position) {
  queue().mouse.queue.push_back(Queued{Action::Move, position});
}
void ScriptedInput::pressMouse(int button) {
  if (!validButton(button)) {
    logError("Scripted input: no mouse button " + std::to_string(button));
    return;
  }
  queue().mouse.queue.push_back(Queued{Action::Press, Vector2(), button});
}
void ScriptedInput::releaseMouse(int button) {
  if (!validButton(button)) {
    logError("Scripted input: no mouse button " + std::to_string(button));
    return;
  }
  queue().mouse.queue.push_back(Queued{Action::Release, Vector2(), button});
}

void ScriptedInput::reset() { inputState() = InputState(); }

}  // namespace engine
