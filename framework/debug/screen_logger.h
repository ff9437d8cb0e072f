#pragma once
// The on-screen log: a debug overlay showing the messages given to `log`, as the full running
// text or collapsed to one line per distinct message with its repeat count. Off unless
// `enabled` is set (the game never sets it), and then `log` does nothing at all. When on, the
// logger lives on its own object kept across scene loads, echoes every message to the engine
// log and draws its panel and buttons in the interface pass of every frame.
//
// Callers never pass secrets (tokens, passwords, sign-in codes): the overlay shows them as given.
#include <string>
#include <vector>

#include "engine/debug_gui/debug_gui_behaviour.h"
#include "engine/math/vector2.h"
#include "engine/object/component_type.h"
#include "engine/object/object.h"

struct CollapsedMessage {
  std::string msg;
  int count = 0;
};

class ScreenLogger : public engine::DebugGuiBehaviour {
 public:
  // The overlay's drawing depth.
  static inline int guiDepth = -10;
  static inline bool enabled = false;
  static inline engine::Ref<ScreenLogger> instance;

  // Full text: a blank, the message and a line feed per call.
  std::string messagesSB;
  // Distinct messages in order of first appearance.
  std::vector<CollapsedMessage> collapsedMessages;
  // Per distinct message: a blank, its count, a blank, the message and a line feed.
  std::string collapsedMessagesSB;
  bool show = false;
  bool collapse = true;
  engine::Vector2 scrollPosition;
  // Panel width in pixels.
  float width = 0.0f;

  static void log(const std::string& message);
  // Makes the logger when it is missing.
  static void init();
  // Destroys the logger's object at once.
  static void destroy();

  void onGUI() override;

 private:
  void rebuildCollapsed();
};
ENGINE_DECLARE_COMPONENT(ScreenLogger)
