#pragma once
// Touch, key and mouse input as the game reads it during a frame. Headless there is no device:
// the one input source is ScriptedInput, through which tests, bots and the command line press,
// move and release fingers and keys. What it queues between frames becomes the state of the
// next frame when the host starts that frame (Input::beginFrame, once installed).
//
// Screen positions are in pixels from the bottom-left corner of the screen.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// "Began", "Moved", "Stationary", "Ended", "Canceled".
const char* touchPhaseName(TouchPhase phase);

struct Touch {
  int fingerId = 0;
  Vector2 position;
  // Movement since the previous frame.
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
  None,
  Backspace,
  Tab,
  Return,
  // The device's back key.
  Escape,
  Space,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  UpArrow, DownArrow, RightArrow, LeftArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
};

class Input {
 public:
  // The fingers on the screen this frame, in the order they came down. A finger that lifted or
  // was cancelled is reported once more with that phase, in the frame it happened.
  static int touchCount();
  // A default touch (and an error logged) when the index is out of range.
  static Touch getTouch(int index);
  static const std::vector<Touch>& touches();

  // Held this frame; went down this frame; went up this frame.
  static bool getKey(KeyCode key);
  static bool getKeyDown(KeyCode key);
  static bool getKeyUp(KeyCode key);
  // The text typed this frame: "\b" erases a character, "\n" ends the line.
  static const std::string& inputString();

  // The mouse follows the fingers as on a phone: while fingers are down its position is the
  // first finger's and its primary button (0) is held; it goes down with the first finger of a
  // gesture and up with the last. Without fingers it is the scripted mouse.
  static Vector3 mousePosition();
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);

  // Whether the pointer of a finger (-1: the mouse) is over a UI element, by the current UI
  // event system's hit test of it in this frame.
  static bool isPointerOverUI(int fingerId);

  // Makes beginFrame part of every frame from now on, at the start of the frame's systems (once,
  // however often asked). The input source and the UI ask for it.
  static void install();
  // Host: makes what the input source queued the state of the frame that starts.
  static void beginFrame();
};

// The input source. Each call queues a change for the frames to come. A finger, a key and the
// mouse change at most once per frame (press or release), so a press and a release queued
// between two frames are seen in two frames (Began, then Ended); moves queued before a release
// are folded into the frame of that release, moves after a press wait for the next frame.
class ScriptedInput {
 public:
  static constexpr int kMouseButtons = 3;

  static void press(int fingerId, const Vector2& position);
  static void move(int fingerId, const Vector2& position);
  static void release(int fingerId);
  static void cancel(int fingerId);

  static void pressKey(KeyCode key);
  static void releaseKey(KeyCode key);
  // Text for the next frame's inputString.
  static void typeText(std::string_view text);

  static void moveMouse(const Vector2& position);
  static void pressMouse(int button = 0);
  static void releaseMouse(int button = 0);

  // Drops everything queued and lifts every finger, key and button at once, without phases.
  static void reset();
};

}  // namespace engine
