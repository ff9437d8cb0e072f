#pragma once
// The stacked dialogs: every dialog is a fresh copy of one template on the stack canvas
// (DialogsSystemUI), ordered by priority, with a tinted backdrop button beneath the newest copy;
// each fades and scales in and out. The top dialog takes the clicks and closes first. The menu's
// own dialogs do not go through it; a host calls `init` once per scene (after the UI event queue
// and the stack canvas are bound) and `update` once per frame. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "backend/save/player_data.h"
#include "engine/math/color.h"
#include "engine/object/object.h"
#include "framework/tween/autoplayer.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine
class ActionButtonPrefabUI;
class DialogPrefabUI;

enum class DialogPriority { Normal = 0, High = 1 };

// One open dialog.
struct Dialog {
  using Action = std::function<void()>;

  DialogPriority priority = DialogPriority::Normal;
  bool isClosable = false;                    // the close button and the backdrop close it
  Action onUpdate;                            // every frame while in the stack; may be empty
  Action onClose;                             // when the player closes it; may be empty
  std::vector<Action> onClickActionButtons;  // one per shown action button, in button order
  std::optional<PlayerDataLootbox> lootBoxData;  // for hosts that show a chest; never set here
  engine::Ref<DialogPrefabUI> ui;            // the dialog's own copy of the template
  std::vector<engine::Ref<ActionButtonPrefabUI>> actionButtonsUI;
};

class DialogsSystem {
 public:
  using Action = Dialog::Action;

  static inline std::vector<std::shared_ptr<Dialog>> stack;  // the last is the top
  static inline std::vector<CorvelTween::ToggleTweens> toggleTweens;  // running shows and hides
  static inline engine::Ref<DialogPrefabUI> generalPrefab;
  static inline float tweenDuration = 0.0f;  // the scale-in, both close tweens, the backdrop fades
  static inline engine::Ref<engine::RectTransform> uiParent;
  static inline engine::Ref<engine::Button> blur;  // the backdrop
  static inline const engine::Color blurEndColor{0.0f, 0.0f, 0.0f, 0.6f};
  static inline std::unique_ptr<CorvelTween::Autoplayer> twPlayer;  // the backdrop's fades

  static void init(DialogPrefabUI* dialogPrefab, float dialogTweenDuration);
  // Opens a dialog showing one action button per action (at most three, none empty); without
  // the actions, or with more or an empty one, nothing opens (logged) and the result is null.
  static std::shared_ptr<Dialog> openNewDialog(bool isCloseable, Action onClose, Action onUpdate,
                                               DialogPriority priority,
                                               std::optional<std::vector<Action>> buttonActions);
  // Closes the top dialog without its onClose; nothing when the stack is empty.
  static void close();
  static void update();
  // The click handler of every button of the scene.
  static void onButtonClick(engine::Button* button);

  static void addDialogToStack(std::shared_ptr<Dialog> dialog);
  static void animateDialogOpening(DialogPrefabUI* ui);
};
