// The room's screens at its start, the HUD layout read from GameplayUI's position markers, the
// score panel's flags and the message queue.
#include <algorithm>
#include <string>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "framework/localization/localization.h"
#include "framework/tween/ease_curve.h"
#include "framework/tween/tween_create.h"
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

// A marker the HUD lacks reads as the origin.
engine::Vector2 worldXY(const engine::Ref<engine::RectTransform>& marker) {
  if (!marker) return {};
  const engine::Vector3 at = marker->position();
  return {at.x, at.y};
}

// The results are copies of the positions at this moment, so a marker that moves later is not
// followed until updateUIPositions runs again. The argument order becomes index 0 and 1, which the
// toggles pick with a bool.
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
  const engine::RectTransform* parent = icon ? icon->parentRect() : nullptr;
  auto local = [parent](const engine::Vector2& screenPoint) {
    // The output starts as the input, so an icon template without a parent gives back the screen
    // point unconverted.
    engine::Vector2 point = screenPoint;
    if (parent) engine::RectTransformUtility::screenPointToLocalPointInRectangle(*parent, screenPoint, point);
    return point;
  };
  for (const engine::Ref<engine::Button>& slot : slots) {
    const float x = slot ? slot->transform()->position().x : 0.0f;
    // A missing button still gets an entry, with x 0, so entry k keeps standing for button k. The
    // y comes from the row markers, not from the button: a button at x 300 with the opened marker
    // at y 60 has its shown place at (300, 60) before the conversion.
    positions.push_back({local({x, worldXY(closed).y + closedDrop}), local({x, worldXY(opened).y})});
  }
  return positions;
}

// The move is immediate, in world coordinates. The stored places are two-dimensional, so the z the
// object already has is written back. A null owner is ignored, which lets the toggles run in a
// room whose HUD lacks that element.
void jumpTo(engine::Component* owner, const engine::Vector2& to) {
  if (!owner) return;
  engine::Transform* t = owner->transform();
  t->setPosition({to.x, to.y, t->position().z});
}

const char* trueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// The order matters. The screens are initialised first because the lines after them read
// GameplayUI's elements, beginning with the one handed to Highlight. The message queue, the layout
// and the score are then replaced by fresh values, so nothing queued or toggled before the start
// carries over.
void Room::startScreens(bool tutorial) {
  GameplayUI::init();
  MessageUI::init();
  TopUI::init();
  CountdownUI::init();
  Highlight::init(GameplayUI::Highlight.get());
  message = Message{};
  // The frames are looked up once and kept. Later users test them for null, since an object may
  // lack the component.
  playerFrame = GameplayUI::SafeArea_Score_RootPoint_Elements_PlayerFrame->gameObject()->getComponent<PlayerFramePrefabUI>();
  enemyFrame = GameplayUI::SafeArea_Score_RootPoint_Elements_EnemyFrame->gameObject()->getComponent<PlayerFramePrefabUI>();
  toggleUI = ToggleUI{};
  // This has to follow the reset of toggleUI, which would wipe the positions, and come before the
  // first toggle: the opponent-won branch of toggleScoreUI reads a stored place.
  updateUIPositions();
  toggleUI.scoreState = ToggleUI::SCORE_NORMAL;
  toggleUI.scoreVel = engine::Vector2::zero;
  toggleScoreUI(ToggleUI::SCORE_NORMAL, true);
  score = Score{};
  if (tutorial) TutorialUI::init();
}

void Room::updateUIPositions() {
  toggleUI.reloadButtonPos = pair(GameplayUI::SafeArea_Reload_ClosedPos, GameplayUI::SafeArea_Reload_OpenedPos);
  // Here index 0 is the open place and index 1 the minimised one, while the button and inventory
  // pairs hold closed at 0 and opened at 1.
  toggleUI.opponentWonSlots = pair(GameplayUI::SafeArea_OpponentWon_Elements_SlotsOpenPos,
                                   GameplayUI::SafeArea_OpponentWon_Elements_SlotsMinimizedPos);
  toggleUI.backButtonPos = pair(GameplayUI::SafeArea_Back_ClosedPos, GameplayUI::SafeArea_Back_OpenedPos);
  toggleUI.resetButtonPos = pair(GameplayUI::SafeArea_Reset_ClosedPos, GameplayUI::SafeArea_Reset_OpenedPos);
  toggleUI.inventoryItemsPos = pair(GameplayUI::SafeArea_InventoryItems_ClosedPos, GameplayUI::SafeArea_InventoryItems_OpenedPos);
  // The marker heights are screen points, so the 100 units are first scaled to the screen: at a
  // scale factor of 0.5 they become 50.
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

// With `apply` true the flag is set, with false it is cleared. Unlike the other toggles, the
// panel's places are read from the markers on each call instead of from the positions stored by
// updateUIPositions.
void Room::toggleScoreUI(std::uint32_t flag, bool apply) {
  if (opponentWon) {
    // After the opponent's win only the opponent-won row follows the minimised bit.
    toggleUI.setScoreFlags(flag, apply);
    // The mask leaves a nonzero value exactly when the bit is set, and the bool turns that into
    // index 1; other flags in scoreState do not affect the row's place.
    const bool minimized = toggleUI.scoreState & ToggleUI::SCORE_MINIMIZED;
    jumpTo(GameplayUI::SafeArea_OpponentWon_Elements_Slots.get(), toggleUI.opponentWonSlots[minimized ? 1 : 0]);
    return;
  }
  // Without the HUD's markers (a room without its screens) only the flags change.
  auto xy = [](const engine::Ref<engine::RectTransform>& marker) { return marker ? worldXY(marker) : engine::Vector2{}; };
  const ToggleUI::ScorePlaces places{xy(GameplayUI::ScoreClosedPos), xy(GameplayUI::SafeArea_Score_RootPoint_MinimizedPos),
                                     xy(GameplayUI::SafeArea_Score_RootPoint_OpenedPos)};
  engine::Transform* panel = GameplayUI::SafeArea_Score_RootPoint_Elements.get();
  if (!panel) {
    engine::Vector2 unused;
    toggleUI.toggleScore(flag, apply, places, unused);
    return;
  }
  // toggleScore works on a flat copy of the position and its result says whether to write it back.
  // The panel's own z is kept aside because the places have none.
  const engine::Vector3 at = panel->position();
  engine::Vector2 moved{at.x, at.y};
  if (toggleUI.toggleScore(flag, apply, places, moved)) panel->setPosition({moved.x, moved.y, at.z});
}

// The smaller of the two ratios wins, so a length scaled by it fits in both directions. With a
// reference of 1000 x 2000 and a screen of 500 x 1500 the ratios are 0.5 and 0.75, and the factor
// is 0.5.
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

// This runs once per frame as a small state machine. A text grows in, stays for
// MESSAGE_DISPLAY_OUT_TIME, then either pulses into the next text or shrinks away. A held
// tweenScale means a movement is running; a timestamp other than -1 means a text is resting at
// full size.
void Room::messageUpdate() {
  engine::Text* label = MessageUI::Message.get();
  // Without a label the queued texts are left in place.
  if (!label) return;
  const float now = engine::Time::time();
  engine::Transform* tr = label->transform();
  // The label's colour follows a tween of the room's player.
  auto fade = [this, label](const engine::Color& from, const engine::Color& to, const CorvelTween::Extras& extras) {
    if (!twPlayer) return;
    auto colour = CorvelTween::tweenCol(*twPlayer, from, to, MESSAGE_DISPLAY_SPEED, extras);
    // The colour tween is stepped by the player, not by this method, and so may run after the
    // label is gone. It therefore holds a Ref and tests it before each write.
    colour->onEval = [target = engine::Ref<engine::Text>(label)](const engine::Color& c) {
      if (target) target->color = c;
    };
  };
  const engine::Color white(1, 1, 1, 1);
  const engine::Color clear(1, 1, 1, 0);
  if (message.tweenScale) {
    // The scale tween is stepped here with the frame's time, so the method sees its end in the
    // same call. Without twPlayer the colour stays as it is, but scaling and hiding still work.
    if (CorvelTween::eval(*message.tweenScale, engine::Time::deltaTime())) {
      message.tweenScale.reset();
      // A grow or a pulse ends at full size: the text is shown; a closing ends small.
      if (engine::Mathf::approximately(tr->localScale().x, 1.0f)) {
        // The resting time is counted from the end of the movement, not from when the text was
        // queued.
        message.timestamp = now;
      } else {
        // The closing stops at 0.3, which fails the test against 1. Once the label is inactive,
        // the last block of this same call can already bring up a text that arrived during the
        // closing.
        label->gameObject()->setActive(false);
      }
    }
  } else if (message.timestamp != -1.0f && now - message.timestamp >= MESSAGE_DISPLAY_OUT_TIME) {
    if (!message.texts.empty()) {
      CorvelTween::Extras pulse;
      pulse.loop = CorvelTween::Loop::PingPongOnce;
      message.tweenScale = CorvelTween::tweenScale(tr, engine::Vector3::one, engine::Vector3::one * 1.5f,
                                                   MESSAGE_DISPLAY_SPEED, pulse);
      // The text changes as the pulse starts, so the label stays active and needs no second fade.
      label->text = message.texts.front();
      message.texts.erase(message.texts.begin());
    } else {
      CorvelTween::Extras closing;
      closing.easeCurve = ZarvoEaseCurve::DialogClosing();
      message.tweenScale = CorvelTween::tweenScale(tr, engine::Vector3::one, engine::Vector3::one * 0.3f,
                                                   MESSAGE_DISPLAY_SPEED, closing);
      fade(white, clear, closing);
    }
    // Clearing the time marks the rest as over. Otherwise the old timestamp could count as expired
    // again after the movement.
    message.timestamp = -1.0f;
  }
  // A text that arrives while another is visible does not pass this test; it waits for the pulse
  // branch above, or for the closing to switch the label off.
  if (!message.texts.empty() && !label->gameObject()->activeSelf()) {
    label->gameObject()->setActive(true);
    label->text = message.texts.front();
    message.texts.erase(message.texts.begin());
    // The scale is set to zero at once because the new tween is not stepped until the next call;
    // without it the label would stand one frame at the scale it last had.
    tr->setLocalScale(engine::Vector3::zero);
    CorvelTween::Extras appear;
    appear.easeCurve = CorvelTween::EaseCurve::Physical();
    message.tweenScale = CorvelTween::tweenScale(tr, engine::Vector3::zero, engine::Vector3::one, MESSAGE_DISPLAY_SPEED, appear);
    fade(clear, white, appear);
  }
}

namespace {

void setImageEnabled(engine::Component* owner, bool enabled) {
  if (!owner) return;
  if (engine::Image* image = owner->getComponent<engine::Image>()) image->setEnabled(enabled);
}

}  // namespace

void Room::hideUIForExitAnimation() {
  // Just the Image components are switched off, so the objects stay active and keep their places.
  // toggleGameUIForCountdown(true) turns the slots' images on again but does not touch Back and
  // Reset.
  setImageEnabled(GameplayUI::SafeArea_Back_Button.get(), false);
  setImageEnabled(GameplayUI::SafeArea_Reset_Button.get(), false);
  for (const engine::Ref<engine::Button>& slot : GameplayUI::SafeArea_InventoryItems_Slots_Slot_List) setImageEnabled(slot.get(), false);
  for (const engine::Ref<engine::Button>& slot : GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List) setImageEnabled(slot.get(), false);
}


// Without a scaler this gives a zero vector and logs nothing, where getScreenScaleFactor falls
// back to 1. A caller that divides by the result has to test it first.
engine::Vector2 Room::getCanvasRefResolution() const {
  return shared && shared->canvasScaler ? shared->canvasScaler->referenceResolution : engine::Vector2{};
}

void Room::toggleBackButton(bool isOpen) {
  jumpTo(GameplayUI::SafeArea_Back_Button.get(), toggleUI.backButtonPos[isOpen ? 1 : 0]);
}

void Room::toggleResetButton(bool isOpen, SegScriptable* scriptable) {
  jumpTo(GameplayUI::SafeArea_Reset_Button.get(), toggleUI.resetButtonPos[isOpen ? 1 : 0]);
  // The shine is switched off on every call, whether the button opens or closes.
  if (scriptableUpdateInfo.resetButtonShiny) scriptableUpdateInfo.resetButtonShiny->setEnabled(false);
  // The label is chosen on opening alone, so a button on its way out keeps its words. A board with
  // id "Dots" reads the "undo" entry; any other board, or none, reads "reset".
  if (isOpen && GameplayUI::SafeArea_Reset_Button_Text) {
    const bool dots = scriptable && scriptable->id == PID("Dots");
    GameplayUI::SafeArea_Reset_Button_Text->text = Localization::lookupInDictionary(dots ? "undo" : "reset");
  }
}

void Room::toggleMainGameplayUI(bool reloadButton, bool scoreElements, bool inventoryItems, bool inventoryPowerups) {
  engine::log(std::string("toggleMainGameplayUI: ") + trueFalse(reloadButton) + " " + trueFalse(scoreElements) + " " +
              trueFalse(inventoryItems) + " " + trueFalse(inventoryPowerups));
  jumpTo(GameplayUI::SafeArea_Reload_Button.get(), toggleUI.reloadButtonPos[reloadButton ? 1 : 0]);
  // The parameter says shown but the flag says hidden, hence the negation: scoreElements false
  // sets SCORE_HIDDEN, true clears it.
  toggleScoreUI(ToggleUI::SCORE_HIDDEN, !scoreElements);
  // Each held item and powerup is sent to its slot's place in the bar's new state; its icon glides
  // there. A row longer than the layout's slots keeps the places it has.
  auto place = [](const std::vector<std::shared_ptr<Item>>& row,
                  const std::vector<std::array<engine::Vector2, 2>>& slots, bool shown) {
    for (std::size_t k = 0; k < row.size() && k < slots.size(); ++k) {
      const engine::Vector2 at = slots[k][shown ? 1 : 0];
      // This sets the target and leaves the icon's transform alone. The slot places are local
      // points of the icon template's parent, unlike the world positions that jumpTo takes for the
      // bars.
      row[k]->itemPos = engine::Vector3(at.x, at.y, row[k]->itemPos.z);
    }
  };
  jumpTo(GameplayUI::SafeArea_InventoryItems_Slots.get(), toggleUI.inventoryItemsPos[inventoryItems ? 1 : 0]);
  place(player.inventory.items, toggleUI.inventoryItemsSlotsPos, inventoryItems);
  jumpTo(GameplayUI::SafeArea_InventoryPowerups_Slots.get(), toggleUI.inventoryPowerupsPos[inventoryPowerups ? 1 : 0]);
  place(player.inventory.powerups, toggleUI.inventoryPowerupsSlotsPos, inventoryPowerups);
}

void Room::toggleGameUIForCountdown(bool enabled) {
  for (const engine::Ref<engine::Button>& slot : GameplayUI::SafeArea_InventoryItems_Slots_Slot_List) setImageEnabled(slot.get(), enabled);
  for (const engine::Ref<engine::Button>& slot : GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List) setImageEnabled(slot.get(), enabled);
  setImageEnabled(GameplayUI::SafeArea_Reload_Button.get(), enabled);
  setImageEnabled(TopUI::SafeArea_Menu_Button.get(), enabled);
  if (TopUI::SafeArea_Menu_Button_Icon) TopUI::SafeArea_Menu_Button_Icon->setEnabled(enabled);
}

// `t` scales the alphas stored in missingItemAlphaValues, so every part reaches its own full value
// at t = 1. With a stored glow of 0.8, t = 0.5 gives the glow 0.4, while the counter, which has no
// stored value, gets 0.5.
void Room::setMissingItemAlphas(float t) {
  auto fade = [](engine::Graphic* graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
  };
  fade(GameplayUI::SafeArea_MissingItems_Background.get(), t * missingItemAlphaValues.background);
  fade(GameplayUI::SafeArea_MissingItems_Glow.get(), t * missingItemAlphaValues.glow);
  fade(GameplayUI::SafeArea_MissingItems_Item.get(), t * missingItemAlphaValues.item);
  fade(GameplayUI::SafeArea_MissingItems_Counter.get(), t);
}

// Points and the lead: on equal points the lead goes to whoever gained to reach the tie and stays
// with whoever did not lose.
void Room::increaseProgressPoints(int amount, bool lastKey, const std::string&) {
  // The points are changed before the comparison. From 3 against 4, a gain of 1 makes 4 against 4
  // and the player takes the lead. Without an enemy player the lead stays as it is. The sum is not
  // limited to maxPoints here.
  player.progress.points += amount;
  if (enemyPlayer && !score.playerOnFirstPlace && player.progress.points >= enemyPlayer->progress.points) {
    score.playerOnFirstPlace = true;
    queueIconSwap();
  }
  if (lastKey) {
    // The flag is written first because updateConditionIcons reads it back from the player.
    player.hasLastKey = true;
    updateConditionIcons(true);
  }
  engine::log("progress points: " + std::to_string(player.progress.points) + " / " + std::to_string(player.progress.maxPoints));
}

void Room::decreaseProgressPoints(int amount, bool lastKey, const std::string&) {
  player.progress.points -= amount;
  // A loss down to a tie hands the lead over: from 5 against 4, losing 1 gives 4 against 4 and the
  // enemy leads. If the enemy already leads, nothing is queued.
  if (enemyPlayer && score.playerOnFirstPlace && enemyPlayer->progress.points >= player.progress.points) {
    score.playerOnFirstPlace = false;
    queueIconSwap();
  }
  if (lastKey) {
    player.hasLastKey = false;
    updateConditionIcons(true);
  }
  engine::log("progress points: " + std::to_string(player.progress.points) + " / " + std::to_string(player.progress.maxPoints));
}

void Room::increaseEnemyProgressPoints(int amount, bool lastKey) {
  if (!enemyPlayer) return;
  enemyPlayer->progress.points += amount;
  // The mirror of the player's gain: when the enemy draws level, the player loses first place. The
  // test on playerOnFirstPlace keeps further gains by a leading enemy from queueing the same swap
  // again.
  if (score.playerOnFirstPlace && enemyPlayer->progress.points >= player.progress.points) {
    score.playerOnFirstPlace = false;
    queueIconSwap();
  }
  if (lastKey) {
    enemyPlayer->hasLastKey = true;
    updateConditionIcons(false);
  }
  engine::log("enemy progress points: " + std::to_string(enemyPlayer->progress.points) + " / " +
              std::to_string(enemyPlayer->progress.maxPoints));
}

void Room::decreaseEnemyProgressPoints(int amount, bool lastKey) {
  if (!enemyPlayer) return;
  enemyPlayer->progress.points -= amount;
  // An enemy that falls to the player's points loses the lead, even though the player gained
  // nothing.
  if (!score.playerOnFirstPlace && player.progress.points >= enemyPlayer->progress.points) {
    score.playerOnFirstPlace = true;
    queueIconSwap();
  }
  if (lastKey) {
    enemyPlayer->hasLastKey = false;
    updateConditionIcons(false);
  }
  engine::log("enemy progress points: " + std::to_string(enemyPlayer->progress.points) + " / " +
              std::to_string(enemyPlayer->progress.maxPoints));
}

void Room::queueIconSwap() {
  // The entry being animated stays at the front until its animation ends, so a size of 1 after the
  // push means that nothing was running. If the lead turns twice quickly, the queue holds true,
  // false and the second swap waits for the first.
  score.changes.push_back(score.playerOnFirstPlace);
  if (score.changes.size() == 1) iconSwapStep();
}

void Room::iconSwapStep() {
  constexpr float kSwapTime = 0.35f;
  // The direction comes from the queue, not from score.playerOnFirstPlace, which may already have
  // changed again while this entry waited.
  const bool playerLeads = score.changes.front();
  PlayerFramePrefabUI* leader = (playerLeads ? playerFrame : enemyFrame).get();
  PlayerFramePrefabUI* second = (playerLeads ? enemyFrame : playerFrame).get();
  if (!twPlayer || !leader || !second || !GameplayUI::SafeArea_Score_RootPoint_Elements_FirstPos ||
      !GameplayUI::SafeArea_Score_RootPoint_Elements_SecondPos) {
    // No score panel to animate: the lead changes at once.
    score.changes.erase(score.changes.begin());
    // The flag was set before queueing, so dropping the entry loses no state. The recursion
    // removes one entry per step and ends with the queue empty.
    if (!score.changes.empty()) iconSwapStep();
    return;
  }
  second->transform()->setSiblingIndex(leader->transform()->getSiblingIndex());
  CorvelTween::Autoplayer& tw = *twPlayer;
  auto rect = [](engine::Component* c) { return c->gameObject()->getComponent<engine::RectTransform>(); };
  auto anchored = [](const engine::RectTransform* r) {
    const engine::Vector2 a = r->anchoredPosition();
    return engine::Vector3(a.x, a.y, 0.0f);
  };
  const engine::Color white(1, 1, 1, 1);
  const engine::Color clear(1, 1, 1, 0);
  std::vector<CorvelTween::TweenRef> tweens;
  // The moves name just a target, so a frame starts from wherever it stands. Both targets are
  // anchored positions, the same measure in which the frames are moved.
  auto leaderMove = CorvelTween::tweenAnchorPos(rect(leader), tw, anchored(GameplayUI::SafeArea_Score_RootPoint_Elements_FirstPos.get()), kSwapTime);
  if (leader->FirstPlace) {
    CorvelTween::Extras physical;
    physical.easeCurve = CorvelTween::EaseCurve::Physical();
    // Chained: started by the player when the leader's move ends.
    leaderMove->chains.push_back(CorvelTween::tweenScale(leader->FirstPlace->transform(), engine::Vector3::one, kSwapTime, physical));
  }
  tweens.push_back(leaderMove);
  tweens.push_back(CorvelTween::tweenAnchorPos(rect(second), tw, anchored(GameplayUI::SafeArea_Score_RootPoint_Elements_SecondPos.get()), kSwapTime));
  // The two pictures cross-fade in opposite ways: the leader goes from silver to golden, the
  // second from golden to silver. A frame without one of the images simply has no tween for it in
  // the group.
  if (leader->Silver) tweens.push_back(CorvelTween::tweenCol(leader->Silver.get(), tw, clear, kSwapTime));
  if (leader->Golden) tweens.push_back(CorvelTween::tweenCol(leader->Golden.get(), tw, white, kSwapTime));
  if (second->Silver) tweens.push_back(CorvelTween::tweenCol(second->Silver.get(), tw, white, kSwapTime));
  if (second->Golden) tweens.push_back(CorvelTween::tweenCol(second->Golden.get(), tw, clear, kSwapTime));
  if (second->FirstPlace) tweens.push_back(CorvelTween::tweenScale(second->FirstPlace->transform(), tw, engine::Vector3::zero, kSwapTime));
  CorvelTween::tweenGroup(tw, [this] {
    // The entry is removed when the group has ended, which is what holds back queueIconSwap in the
    // meantime. The callback keeps a plain `this`, so the room has to outlive the running group.
    score.changes.erase(score.changes.begin());
    if (!score.changes.empty()) iconSwapStep();
  }, true, tweens);
  // The particles and the sound belong to the start of the swap; they do not wait for the tweens.
  if (GameplayUI::SafeArea_Score_RootPoint_Elements_Particles) GameplayUI::SafeArea_Score_RootPoint_Elements_Particles->play();
  const RoomAudioLib* audio = shared ? shared->audioLib.get() : nullptr;
  if (!audio) return;
  if (playerLeads) {
    CorvelAudio::play2D(audio->scoreChangePositive, 0.0f);
  } else if (!(roomParams.tutorial && enemyPlayer && enemyPlayer->progress.points < 2)) {
    CorvelAudio::play2D(audio->scoreChangeNegative, 0.0f);
  }
}

// The row is rebuilt from the current state on each call. All three frames are hidden, then the
// needed ones take the next free place in the order key, shield, other condition. With a shield
// and "Freeze" but no key, the shield stands at the first place and the condition at the second.
void Room::updateConditionIcons(bool forPlayer) {
  PlayerFramePrefabUI* frame = (forPlayer ? playerFrame : enemyFrame).get();
  if (!frame) return;
  // A shared empty list lets the reference below bind to a lasting object when there is no enemy
  // player.
  static const std::vector<std::shared_ptr<Condition>> none;
  const bool hasLastKey = forPlayer ? player.hasLastKey : enemyPlayer && enemyPlayer->hasLastKey;
  const std::vector<std::shared_ptr<Condition>>& conditions =
      forPlayer ? player.conditions : enemyPlayer ? enemyPlayer->conditions : none;
  auto show = [](engine::Image* icon, bool shown) {
    if (icon) icon->gameObject()->setActive(shown);
  };
  show(frame->Icon_KeyFrame.get(), false);
  show(frame->Icon_ShieldFrame.get(), false);
  show(frame->Icon_ConditionFrame.get(), false);
  const engine::RectTransform* places[] = {frame->Icon_Pos1.get(), frame->Icon_Pos2.get(), frame->Icon_Pos3.get()};
  std::size_t next = 0;
  auto place = [&](engine::Image* icon) {
    // A missing icon uses up no place. Each of the three frames is placed at most once per call,
    // so `next` stays inside the array when it is read.
    if (!icon) return;
    icon->gameObject()->setActive(true);
    if (places[next]) icon->transform()->setPosition(places[next]->position());
    ++next;
  };
  const PID shield("Shield");
  if (hasLastKey) place(frame->Icon_KeyFrame.get());
  if (std::any_of(conditions.begin(), conditions.end(), [&](const auto& c) { return c && c->id == shield; })) {
    place(frame->Icon_ShieldFrame.get());
  }
  // Just the first condition that is not a shield is shown, so the order of the list decides
  // between several.
  const auto other = std::find_if(conditions.begin(), conditions.end(), [&](const auto& c) { return c && c->id != shield; });
  if (other == conditions.end()) return;
  place(frame->Icon_ConditionFrame.get());
  const std::pair<const char*, engine::Image*> images[] = {
      {"Freeze", frame->Icon_ConditionFrame_Freeze.get()}, {"Dream", frame->Icon_ConditionFrame_Dream.get()},
      {"Fire", frame->Icon_ConditionFrame_Fire.get()},     {"Squid", frame->Icon_ConditionFrame_Squid.get()},
      {"Quest", frame->Icon_ConditionFrame_Quest.get()},   {"Daze", frame->Icon_ConditionFrame_Daze.get()},
      {"Earthquake", frame->Icon_ConditionFrame_Earthquake.get()}, {"Bugs", frame->Icon_ConditionFrame_Bugs.get()},
  };
  // Every picture is set, not just the matching one, so the one from an earlier condition goes
  // off. An id outside the table leaves the frame visible with none of these pictures.
  for (const auto& [id, image] : images) show(image, (*other)->id == PID(id));
}
