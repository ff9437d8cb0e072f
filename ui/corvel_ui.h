#pragma once
// The UI event queue of every scene. Buttons and toggles are wired so that their events are not
// handled where the toolkit raises them but queued; once per frame `update` hands the queued
// events, in a fixed order (toggles, pointer-downs, clicks), to the delegates that the scene's
// controllers registered. It also finds scene objects by path, the lookup behind the screen
// bindings. Main thread only.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"  // the controls hold texts
#include "engine/ui/selectable.h"

using ButtonDownDelegate = std::function<void(engine::Button* button)>;
using ButtonClickDelegate = std::function<void(engine::Button* button)>;
using ToggleChangeDelegate = std::function<void(engine::Toggle* toggle, bool isOn)>;
using ToggleOnDelegate = std::function<void(engine::Toggle* toggle)>;

// The queues and delegates of one scene.
struct CorvelUIState {
  std::vector<ButtonDownDelegate> buttonDownDelegates;
  std::vector<ButtonClickDelegate> buttonClickDelegates;
  std::vector<ToggleChangeDelegate> toggleChangeDelegates;
  std::vector<ToggleOnDelegate> toggleOnDelegates;
  std::deque<engine::Ref<engine::Button>> buttonDownQueue;
  std::deque<engine::Ref<engine::Button>> buttonClickQueue;
  std::deque<std::pair<engine::Ref<engine::Toggle>, bool>> toggleClickQueue;
  // The latest drag event of a button inside a scroll list while that drag lasts.
  std::optional<engine::PointerEventData> pointerEventData;
};

class CorvelUI {
 public:
  // While true, new events are dropped as they arrive; queued ones are still dispatched.
  static inline bool disabled = false;
  // Shared so that a delegate that starts a new scene (and so a new state) mid-dispatch does not
  // pull the list it is called from out from under itself.
  static inline std::shared_ptr<CorvelUIState> state;

  static void init();
  static void destroy();
  static void update();

  static void addButtonDownDelegate(ButtonDownDelegate call);
  static void addButtonClickDelegate(ButtonClickDelegate call);
  static void addToggleChangeDelegate(ToggleChangeDelegate callback);
  static void addToggleOnDelegates(ToggleOnDelegate callback);

  static void buttonDown(engine::Button* button);
  static void buttonClick(engine::Button* button);
  static void toggleValueChange(engine::Toggle* toggle, bool value);

  // The first root of that name over the loaded scenes in order, inactive ones included; null
  // when none has it.
  static engine::GameObject* findRootObject(std::string_view name);
  // The object at a "/" path from a root. A part that names no child is skipped (with a warning)
  // and the search stays where it is; a missing root throws ui::UIBindingError.
  static engine::GameObject* findUIElement(std::string_view path);
  // The control at a path, wired to the queues; ui::UIBindingError when the object lacks it.
  static engine::Button* findButton(std::string_view path);
  static engine::Toggle* findToggle(std::string_view path);

  static void addButtonListeners(engine::Button* button);
  static void addToggleListeners(engine::Toggle* toggle);
};
