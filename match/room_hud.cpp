// The room's screens at its start, the HUD layout read from GameplayUI's position markers, the
// score panel's flags and the message queue.
#include <algorithm>
#include <string>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "match/room.h"
#include "room/room_shared.h"
#include "ui/highlight.h"
#include "ui/screens/countdown_ui.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/message_ui.h"
#include "ui/screens/top_ui.h"
#include "ui/screens/tutorial_ui.h"

namespace {

engine::Vector2 worldXY(const engine::Ref<engine::RectTransform>& marker) {
  const engine::Vector3 at = marker->position();
  return {at.x, at.y};
}

std::array<engine::Vector2, 2> pair(const engine::Ref<engine::RectTransform>& first,
                                    const engine::Ref<engine::RectTransform>& second) {
  return {worldXY(first), worldXY(second)};
}

// Per slot [hidden, shown]: the slot's x with the closed and opened rows' y (the closed one
// lowered by `closedDrop`), as local points of the icon template's parent.
template <std::size_t N>
std::vector<std::array<engine::Vector2, 2>> slotPositions(const std::array<engine::Ref<engine::Button>, N>& slots,
                                                          const engine::Ref<engine::RectTransform>& closed,
                                                          const engine::Ref<engine::RectTransform>& opened,
                                                          float closedDrop,
                                                          const engine::Ref<engine::RectTransform>& icon) {
  std::vector<std::array<engine::Vector2, 2>> positions;
  const engine::RectTransform* parent = icon->parentRect();
  auto local = [parent](const engine::Vector2& screenPoint) {
    engine::Vector2 point = screenPoint;
    if (parent) engine::RectTransformUtility::screenPointToLocalPointInRectangle(*parent, screenPoint, point);
    return point;
  };
  for (const engine::Ref<engine::Button>& slot : slots) {
    const float x = slot->transform()->position().x;
    positions.push_back({local({x, worldXY(closed).y + closedDrop}), local({x, worldXY(opened).y})});
  }
  return positions;
}

}  // namespace

void Room::startScreens(bool tutorial) {
  GameplayUI::init();
  MessageUI::init();
  TopUI::init();
  CountdownUI::init();
  Highlight::init(GameplayUI::Highlight.get());
  message = Message{};
  playerFrame = GameplayUI::SafeArea_Score_RootPoint_Elements_PlayerFrame->gameObject()->getComponent<PlayerFramePrefabUI>();
  enemyFrame = GameplayUI::SafeArea_Score_RootPoint_Elements_EnemyFrame->gameObject()->getComponent<PlayerFramePrefabUI>();
  toggleUI = ToggleUI{};
  updateUIPositions();
  toggleUI.scoreState = ToggleUI::SCORE_NORMAL;
  toggleUI.scoreVel = engine::Vector2::zero;
  toggleScoreUI(ToggleUI::SCORE_NORMAL, true);
  score = Score{};
  if (tutorial) TutorialUI::init();
}

void Room::updateUIPositions() {
  toggleUI.reloadButtonPos = pair(GameplayUI::SafeArea_Reload_ClosedPos, GameplayUI::SafeArea_Reload_OpenedPos);
  toggleUI.opponentWonSlots = pair(GameplayUI::SafeArea_OpponentWon_Elements_SlotsOpenPos,
                                   GameplayUI::SafeArea_OpponentWon_Elements_SlotsMinimizedPos);
  toggleUI.backButtonPos = pair(GameplayUI::SafeArea_Back_ClosedPos, GameplayUI::SafeArea_Back_OpenedPos);
  toggleUI.resetButtonPos = pair(GameplayUI::SafeArea_Reset_ClosedPos, GameplayUI::SafeArea_Reset_OpenedPos);
  toggleUI.inventoryItemsPos = pair(GameplayUI::SafeArea_InventoryItems_ClosedPos, GameplayUI::SafeArea_InventoryItems_OpenedPos);
  toggleUI.inventoryItemsSlotsPos = slotPositions(
      GameplayUI::SafeArea_InventoryItems_Slots_Slot_List, GameplayUI::SafeArea_InventoryItems_Slots_SlotClosed,
      GameplayUI::SafeArea_InventoryItems_Slots_SlotOpened, 100.0f * getScreenScaleFactor(),
      GameplayUI::SafeArea_InventoryItems_Item);
  toggleUI.inventoryPowerupsPos =
      pair(GameplayUI::SafeArea_InventoryPowerups_ClosedPos, GameplayUI::SafeArea_InventoryPowerups_OpenedPos);
  toggleUI.inventoryPowerupsSlotsPos = slotPositions(
      GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List, GameplayUI::SafeArea_InventoryPowerups_Slots_SlotClosed,
      GameplayUI::SafeArea_InventoryPowerups_Slots_SlotOpened, 0.0f, GameplayUI::SafeArea_InventoryPowerups_Item);
}

void Room::toggleScoreUI(std::uint32_t flag, bool apply) {
  // A room without the HUD (a puzzle on its own) has no panel to move.
  if (!GameplayUI::SafeArea_Score_RootPoint_Elements || !GameplayUI::ScoreClosedPos) return;
  const ToggleUI::ScorePlaces places{worldXY(GameplayUI::ScoreClosedPos),
                                     worldXY(GameplayUI::SafeArea_Score_RootPoint_MinimizedPos),
                                     worldXY(GameplayUI::SafeArea_Score_RootPoint_OpenedPos)};
  engine::Transform* panel = GameplayUI::SafeArea_Score_RootPoint_Elements.get();
  const engine::Vector3 at = panel->position();
  engine::Vector2 moved{at.x, at.y};
  if (toggleUI.toggleScore(flag, apply, places, moved)) panel->setPosition({moved.x, moved.y, at.z});
}

float Room::getScreenScaleFactor() const {
  if (!shared || !shared->canvasScaler) {
    engine::logError("The room has no canvas scaler; the screen scale factor is 1");
    return 1.0f;
  }
  const engine::Vector2 reference = shared->canvasScaler->referenceResolution;
  return std::min(static_cast<float>(engine::Device::screenWidth()) / reference.x,
                  static_cast<float>(engine::Device::screenHeight()) / reference.y);
}

void Room::messageDisplay(const std::string& text) { message.display(MessageUI::Message.get(), text); }

namespace {

void setImageEnabled(engine::Component* owner, bool enabled) {
  if (!owner) return;
  if (engine::Image* image = owner->getComponent<engine::Image>()) image->setEnabled(enabled);
}

}  // namespace

void Room::hideUIForExitAnimation() {
  setImageEnabled(GameplayUI::SafeArea_Back_Button.get(), false);
  setImageEnabled(GameplayUI::SafeArea_Reset_Button.get(), false);
  for (const engine::Ref<engine::Button>& slot : GameplayUI::SafeArea_InventoryItems_Slots_Slot_List) setImageEnabled(slot.get(), false);
  for (const engine::Ref<engine::Button>& slot : GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List) setImageEnabled(slot.get(), false);
}
