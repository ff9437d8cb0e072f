// The room's debug aids: the HUD's debug message, the empty debug hooks and the component that
// draws the debug panels. None of them changes a match. This build has no editor, so the room
// draws no scene-view markers.
#include <optional>
#include <string>

#include "engine/debug_gui/debug_gui_behaviour.h"
#include "engine/math/mathf.h"
#include "engine/object/component_type.h"
#include "engine/object/game_object.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "match/room.h"
#include "match/room_debug_panels.h"
#include "ui/screens/gameplay_ui.h"

namespace {

constexpr float kPopIn = 0.2f;
constexpr float kHoldUntil = 1.2f;
constexpr float kGoneAt = 1.4f;

// Draws the room's debug panels in every interface pass.
class RoomDebugPanels : public engine::DebugGuiBehaviour {
 public:
  void onGUI() override {
    if (Room* room = gameObject()->getComponent<Room>()) room->drawDebugPanels();
  }
};
ENGINE_REGISTER_COMPONENT(RoomDebugPanels)

}  // namespace

void Room::attachDebugPanels() {
  if (!gameObject()->getComponent<RoomDebugPanels>()) gameObject()->addComponent<RoomDebugPanels>();
}

void Room::DEBUG_displayMsg(const std::string& msg) {
  engine::Text* text = GameplayUI::SafeArea_DEBUGText.get();
  if (!text) return;
  text->text = msg;
  text->gameObject()->setActive(true);
  DEBUG_msgTimestamp = engine::Time::time();
}

// Pops in over 0.2 s, holds until 1.2 s and fades out by 1.4 s. Without a message (timestamp -1)
// the text is hidden from the first frame on.
void Room::updateDEBUGText() {
  engine::Text* text = GameplayUI::SafeArea_DEBUGText.get();
  if (!text) return;
  const float t = engine::Time::time() - DEBUG_msgTimestamp;
  auto show = [text](float scale, float alpha) {
    text->transform()->setLocalScale(engine::Vector3(scale, scale, scale));
    text->color.a = alpha;
  };
  if (DEBUG_msgTimestamp == -1.0f || t >= kGoneAt) {
    DEBUG_msgTimestamp = -1.0f;
    text->gameObject()->setActive(false);
  } else if (t < kPopIn) {
    const float k = t / kPopIn;
    show(engine::Mathf::lerp(0.5f, 1.0f, k), engine::Mathf::lerp(0.0f, 1.0f, k));
  } else if (t < kHoldUntil) {
    // Full and opaque even when no frame fell on the end of the pop-in.
    show(1.0f, 1.0f);
  } else {
    const float k = (t - kHoldUntil) / (kGoneAt - kHoldUntil);
    show(engine::Mathf::lerp(1.0f, 0.8f, k), engine::Mathf::lerp(1.0f, 0.0f, k));
  }
}

// The debug hooks: the game ships with them switched off, so only the start acts, clearing the flag;
// input, update and the interface pass have nothing to do.
void Room::DEBUG_Start() { DEBUG_enabled = false; }
void Room::DEBUG_Input(bool) {}
void Room::DEBUG_Update() {}
void Room::DEBUG_OnGUI() {}
bool Room::DEBUG_solveScriptable(SegPiece*, bool) { return false; }

void Room::drawDebugPanels() {
  if (showGenNodes && genDisplayTree) drawGeneratorPanel(*genDisplayTree, genCompartments);
  if (DEBUG_puzzleSelector) {
    if (const std::optional<PID> chosen = drawPuzzleSelector(roomCollection.puzzlesIds.all, DEBUG_puzzleSelectorPos)) {
      reloadRoom(RoomGenProcedure::ScriptableTesting, chosen->value(), "", -1, false);
      DEBUG_puzzleSelector = false;
    }
  }
}
