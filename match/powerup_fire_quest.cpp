// The two timed tasks: Fire lights six fires one at a time at the room's small slots, to be put
// out within 12 s; Quest asks for five poofs of one kind within 25 s. A time-out ends the task
// with one more lock on the door; Fire waits for an open penalty puzzle to close first.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/log.h"
#include "engine/math/bounds.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/physics/layers.h"
#include "engine/random.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/audio/corvel_audio.h"
#include "framework/localization/localization.h"
#include "match/room.h"
#include "match/room_util.h"
#include "room/room_shared.h"
#include "room/srand.h"
#include "ui/screens/gameplay_ui.h"

namespace {

// A factor on the slot mesh's depth, not a distance: a depth of 0.4 moves the fire 0.6 along z.
constexpr float kFireOffsetZ = 1.5f;
// Both ends are inclusive. The draw in fillFireLists adds 1 to the maximum because the integer
// range leaves its upper end out.
constexpr int kFirePassStrideMin = 2;
constexpr int kFirePassStrideMax = 3;
// The literal 4 in startQuest's tests means "fewer than this goal", so the two have to change
// together.
constexpr int kQuestGroupGoal = 5;
constexpr int kQuestTextureSize = 256;

// One decimal with a '.', whatever the device's language.
std::string oneDecimal(float value) {
  char text[32];
  // to_chars ignores the locale and writes no terminating zero, so the string is built from the
  // start and the returned end. 12.34 gives "12.3".
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
  return std::string(text, end.ptr);
}

void setText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// Returns a shared pointer, not a raw one, so the caller's condition stays alive even after
// removeCondition has taken it out of the player's list.
std::shared_ptr<Condition> firstHeld(const Player& player, const PID& id) {
  for (const std::shared_ptr<Condition>& condition : player.conditions) {
    if (condition && condition->id == id) return condition;
  }
  return nullptr;
}

// Passes over the fire objects until the two lists hold as many entries as there are objects:
// each takes every B-th object (B from {2, 3}) from a drawn start, at most reqCount of them;
// the left list takes the first reqCount / 2.
void fillFireLists(Condition& fire, const std::vector<engine::Ref<engine::GameObject>>& fires) {
  // With no fire objects the loop below does not run. Otherwise reqCount must be above zero, or a
  // pass would add nothing and the loop would never end.
  const int n = static_cast<int>(fires.size());
  const std::size_t leftCap = static_cast<std::size_t>(fire.reqCount / 2);
  while (fire.activeFiresLeftSide.size() + fire.activeFiresRightSide.size() < fires.size()) {
    const int stride = engine::Random::range(kFirePassStrideMin, kFirePassStrideMax + 1);
    // The start is below n for either stride, so a pass takes at least one object. With 10 objects
    // and stride 3 it is drawn from 0 to 6; a start of 2 takes 2, 5 and 8.
    const int start = engine::Random::range(0, n - n / stride);
    int taken = 0;
    for (int index = start; index < n && taken < fire.reqCount; index += stride, ++taken) {
      // With reqCount 6 the first three entries go left and the rest go right. Passes are drawn
      // independently, so one object can be listed twice, even on both sides, and the last pass
      // may take the total past the number of objects.
      auto& list = fire.activeFiresLeftSide.size() < leftCap ? fire.activeFiresLeftSide : fire.activeFiresRightSide;
      list.push_back(fires[static_cast<std::size_t>(index)]);
    }
  }
}

// Refuses just one case: a poof whose segment has a behindEnabler while the room does not report
// the piece as enabled. A poof without a segment passes.
bool restorable(const Room& room, const SegPoof& poof) {
  return room.wasSegPieceEnabled(&poof) || !(poof.seg && poof.seg->behindEnabler);
}

}  // namespace

std::vector<engine::Vector3> Room::getPositionsOfRoomSlots(float offsetZ) const {
  std::vector<engine::Vector3> positions;
  // An index outside the collection gives an empty list, which startFire treats as a room without
  // fire positions.
  if (roomDataIndex < 0 || static_cast<std::size_t>(roomDataIndex) >= roomCollection.rooms.size()) return positions;
  for (const engine::Ref<RoomSlot>& slot : roomCollection.rooms[static_cast<std::size_t>(roomDataIndex)].roomSlots) {
    if (!slot) continue;
    for (const engine::Ref<RoomSlot>& child : slot->childSlots) {
      if (!child || child->width != 1 || child->height != 1 || child->hang) continue;
      engine::Vector3 at = child->transform()->position();
      const auto* filter = child->gameObject()->getComponent<engine::MeshFilter>();
      // A slot without a mesh has depth 0, so its fire stands exactly at the slot.
      const float depth = filter && filter->sharedMesh ? filter->sharedMesh->bounds().size().z : 0.0f;
      at.z += depth * offsetZ;
      positions.push_back(at);
    }
  }
  return positions;
}

void Room::startFire(const std::shared_ptr<Condition>& fire) {
  // 1.
  if (!powerupFires) {
    // The fire objects are made by the first Fire and kept for later ones. The optional is filled
    // even when no position is found, so the search is not repeated.
    powerupFires.emplace();
    engine::GameObject* templ = shared->firePrefab.get();
    for (const engine::Vector3& at : getPositionsOfRoomSlots(kFireOffsetZ)) {
      if (!templ) break;
      engine::GameObject* copy = engine::instantiate(templ, transform(), false);
      // Named by its place, so that each fire can be told apart (the walker's lines, a search).
      copy->setName(templ->name() + " " + std::to_string(powerupFires->size() + 1));
      copy->transform()->setPosition(at);
      // The copies start hidden; activateNextFire shows them one at a time.
      copy->setActive(false);
      powerupFires->emplace_back(copy);
    }
  }
  // Without this exit the task would run with nothing to tap until the time-out put a lock on the
  // door.
  if (powerupFires->empty()) {
    engine::logError("Fire: the room " + roomCollection.theme + " size " + std::to_string(roomDataIndex) +
                     " has no fire positions (1 x 1 standing child slots); the Fire ends at once");
    removeCondition(fire);
    return;
  }
  // 2.
  if (GameplayUI::SafeArea_Powerups_Fire_LeftIndicators &&
      GameplayUI::SafeArea_Powerups_Fire_LeftIndicators->childCount() == 0) {
    // The emptiness test on the left row stands for both rows, so a second Fire does not add
    // another pair of indicators.
    if (engine::GameObject* left = shared->fireLeftIndicatorPrefab.get()) {
      engine::instantiate(left, GameplayUI::SafeArea_Powerups_Fire_LeftIndicators.get(), false);
    }
    if (engine::GameObject* right = shared->fireRightIndicatorPrefab.get();
        right && GameplayUI::SafeArea_Powerups_Fire_RightIndicators) {
      engine::instantiate(right, GameplayUI::SafeArea_Powerups_Fire_RightIndicators.get(), false);
    }
  }
  // 3.-4.
  fillFireLists(*fire, *powerupFires);
  activateNextFire(*fire);
  // 5. The start sound came with the landing.
  setShown(GameplayUI::SafeArea_Powerups_Fire, true);
  setShown(GameplayUI::SafeArea_Powerups_InfoFire, true);
  showGameplayUIUnlessCovered();
  zoomOutEntirely();
}

void Room::activateNextFire(Condition& fire) {
  // Fewer positions than fires: the lists run dry before the last fire and are filled once more.
  if (fire.activeFiresLeftSide.empty() && fire.activeFiresRightSide.empty() && powerupFires) {
    fillFireLists(fire, *powerupFires);
  }
  // The longer list is drawn from, and a tie goes to the right: 3 left and 7 right picks right, as
  // does 3 and 3, while 3 and 2 picks left.
  auto& list = fire.activeFiresLeftSide.size() > fire.activeFiresRightSide.size() ? fire.activeFiresLeftSide
                                                                                  : fire.activeFiresRightSide;
  if (list.empty()) return;
  const int index = engine::Random::range(0, static_cast<int>(list.size()));
  if (engine::GameObject* go = list[static_cast<std::size_t>(index)].get()) go->setActive(true);
}

void Room::extinguishFire(engine::GameObject* tapped) {
  const std::shared_ptr<Condition> fire = firstHeld(player, ConditionIds::Fire);
  if (tapped) tapped->setActive(false);
  // A fire left burning without its condition is only put out.
  if (!fire) return;
  bool found = false;
  for (auto* list : {&fire->activeFiresLeftSide, &fire->activeFiresRightSide}) {
    for (auto it = list->begin(); it != list->end() && !found; ++it) {
      if (*it && (*it)->activeSelf()) {
        (*it)->setActive(false);
        list->erase(it);
        found = true;
        break;
      }
    }
    if (found) break;
  }
  // The count goes up by one a call, so a test for equality is enough: with reqCount 6, the call
  // that takes it from 5 to 6 ends the task, and earlier ones light the next fire.
  ++fire->currentCount;
  if (shared->audioLib) CorvelAudio::play2D(shared->audioLib->powerupFireExtinguish, 0.0f);
  if (fire->currentCount == fire->reqCount) {
    removeCondition(fire);
  } else {
    activateNextFire(*fire);
  }
}

void Room::stepFire(const std::shared_ptr<Condition>& fire) {
  // 1.-2.
  setText(GameplayUI::SafeArea_Powerups_InfoFire_Image_Time,
          oneDecimal(fire->fireTimer) + "/" + std::to_string(static_cast<int>(fire->fireTime)) + "s");
  setText(GameplayUI::SafeArea_Powerups_InfoFire_Image_Count,
          std::to_string(fire->currentCount) + "/" + std::to_string(fire->reqCount));
  // 3. Fires off screen, by side; a fire listed twice counts once.
  int leftCount = 0;
  int rightCount = 0;
  if (player.camera) {
    const engine::Camera& camera = *player.camera;
    const float cameraX = camera.transform()->position().x;
    std::unordered_set<const engine::GameObject*> seen;
    for (const auto* list : {&fire->activeFiresLeftSide, &fire->activeFiresRightSide}) {
      for (const engine::Ref<engine::GameObject>& go : *list) {
        // The set is needed because fillFireLists can list an object twice; without it one burning
        // fire could switch on two indicators.
        if (!go || !go->activeSelf() || !seen.insert(go.get()).second) continue;
        const engine::Vector3 at = go->transform()->position();
        const float x = camera.worldToViewportPoint(at).x;
        // The viewport runs from 0 to 1 across the screen, and a tenth at each edge counts as off
        // screen: a fire at 0.05 still gets an indicator, one at 0.5 does not.
        if (x > 0.1f && x < 0.9f) continue;
        if (at.x > cameraX) {
          ++leftCount;
        } else {
          ++rightCount;
        }
      }
    }
  }
  engine::RectTransform* leftRow = GameplayUI::SafeArea_Powerups_Fire_LeftIndicators.get();
  engine::RectTransform* rightRow = GameplayUI::SafeArea_Powerups_Fire_RightIndicators.get();
  for (int k = 0; leftRow && k < leftRow->childCount(); ++k) {
    // A row shows as many children as there are fires on its side, up to the children it has: a
    // single indicator is lit the same for one fire or for three.
    leftRow->getChild(k)->gameObject()->setActive(k < leftCount);
    if (rightRow && k < rightRow->childCount()) rightRow->getChild(k)->gameObject()->setActive(k < rightCount);
  }
  // 4. An open penalty puzzle holds the lock back until it closes.
  fire->fireTimer += engine::Time::deltaTime();
  // The timer counts up and keeps running while a puzzle is open, so the text can pass the limit,
  // and the lock comes on the first step after the puzzle closes.
  if (fire->fireTimer >= fire->fireTime && !modalScriptable) {
    removeCondition(fire);
    addDoorLock();
  }
}

void Room::startQuest(const std::shared_ptr<Condition>& quest) {
  // 1.-2.
  std::vector<int> available(questPoofs.size(), 0);
  for (std::size_t i = 0; i < questPoofs.size(); ++i) {
    for (const engine::Ref<SegPoof>& poof : questPoofs[i]) {
      if (poof && poof->gameObject()->activeSelf() && restorable(*this, *poof)) ++available[i];
    }
  }
  if (available.empty()) {
    engine::logError("Quest: the room has no quest poofs; the Quest ends at once");
    removeCondition(quest);
    return;
  }
  // The largest count, capped at the goal: counts of 2, 7 and 5 give 5, so the second and third
  // groups both qualify; counts of 2, 3 and 1 give 3, and only the second does. The empty case has
  // to be gone by now, since max_element would have nothing to point to.
  int best = std::min(*std::max_element(available.begin(), available.end()), kQuestGroupGoal);
  // 3.
  std::vector<int> order = createArrayIndices(static_cast<int>(questPoofs.size()));
  GenUtils::shuffle([](int min, int max) { return engine::Random::range(min, max); }, order);
  std::size_t chosen = 0;
  for (int index : order) {
    // The shuffle makes the choice random among equals. As best never exceeds the largest count,
    // some group passes.
    if (available[static_cast<std::size_t>(index)] >= best) {
      chosen = static_cast<std::size_t>(index);
      break;
    }
  }
  const std::vector<engine::Ref<SegPoof>>& group = questPoofs[chosen];
  // 4.-5.
  if (best <= 4) engine::log("need to restore " + std::to_string(kQuestGroupGoal - best) + " quest poofs");
  for (const engine::Ref<SegPoof>& poof : group) {
    if (best > 4) break;
    // Poofs already showing were counted in best. Below the goal the chosen group holds exactly
    // best of them, so with best at 3 the first two restorable hidden poofs bring it to 5.
    if (!poof || poof->gameObject()->activeSelf() || !restorable(*this, *poof)) continue;
    // questPoofTapped hides the poofs it collects, so a later Quest may find them hidden here and
    // show them again.
    poof->gameObject()->setActive(true);
    for (TouchTarget* tt : poof->gameObject()->getComponents<TouchTarget>()) TouchTarget::reactivate(tt);
    ++best;
  }
  // A group that cannot give five asks for what it gives, or it could never be done.
  if (best < quest->reqCount) {
    engine::logWarning("Quest: the chosen group gives only " + std::to_string(best) + " poofs; the Quest asks for those");
    quest->reqCount = best;
  }
  // A required count of 0 would make stepQuest report the Quest as finished on its first step, and
  // an empty group has no front to draw below.
  if (group.empty() || best <= 0) {
    engine::logError("Quest: no quest poof can be shown; the Quest ends at once");
    removeCondition(quest);
    return;
  }
  // 6.
  setShown(GameplayUI::SafeArea_Powerups_InfoQuest, true);
  showGameplayUIUnlessCovered();
  // Has to come before the image takes its texture, because drawing releases the old
  // questPoofTexture and puts a new one in its place.
  renderQuestItem(group.front().get());
  if (GameplayUI::SafeArea_Powerups_InfoQuest_Image_ItemImage) {
    GameplayUI::SafeArea_Powerups_InfoQuest_Image_ItemImage->texture = questPoofTexture;
  }
  quest->questPoofs = group;
}

// Draws a copy of the poof once into a texture, so the one in the room is not moved or turned. The
// same texture then serves the HUD picture and the flying icons.
void Room::renderQuestItem(SegPoof* item) {
  if (!item) return;
  // 1.-2.
  engine::GameObject* clone = engine::instantiate(item->gameObject());
  engine::Transform* at = clone->transform();
  at->setPosition(engine::Vector3::zero);
  at->setRotation(engine::Quaternion::euler(-90.0f, 0.0f, 0.0f));
  engine::setLayerRecursively(*clone, engine::LayerMask::nameToLayer("QuestRender"));
  // The group's first poof may itself be hidden, and its copy with it, so the copy is switched on
  // to be drawn.
  clone->setActive(true);
  const auto* renderer = clone->getComponentInChildren<engine::Renderer>(true);
  // The copy stands at the origin, so the centre's y is its offset from the pivot; taking it away
  // centres the item on y = 0. The next placing keeps this y and changes only z.
  if (renderer) at->setPosition(engine::Vector3(0.0f, -renderer->bounds().center.y, 0.0f));
  // 3.-5. Far enough along z that the camera's view takes in the rotated bounds.
  engine::Camera* camera = shared ? shared->questCamera.get() : nullptr;
  if (renderer && camera) {
    at->setPosition(engine::Vector3(0.0f, at->position().y,
                                    questItemDistance(renderer->bounds(), at->rotation(), camera->fieldOfView)));
  }
  // 6.
  if (questPoofTexture) engine::RenderTexture::releaseTemporary(questPoofTexture);
  questPoofTexture = engine::RenderTexture::getTemporary(kQuestTextureSize, kQuestTextureSize, 0);
  if (camera) {
    camera->gameObject()->setActive(true);
    camera->targetTexture = questPoofTexture;
    camera->render();
    // The camera is detached and switched off again, so it draws only in this one call.
    camera->targetTexture = nullptr;
    camera->gameObject()->setActive(false);
  } else {
    engine::logError("Quest: the room has no quest camera; the picture stays empty");
  }
  // Immediate, so the copy does not stay at the origin for the rest of the frame.
  engine::destroyImmediate(clone);
}

// Takes the largest absolute coordinate m of the turned corners, in a box that also holds the
// origin, as the half size to fit. For m = 1, a largest z of 0.5 and a view of 90 degrees it gives
// 1 / 1 + 0.5 / 2 = 1.25. The angle must lie between 0 and 180 degrees, or the tangent is no use
// as a divisor.
float Room::questItemDistance(const engine::Bounds& bounds, const engine::Quaternion& rotation, float fov) {
  engine::Bounds e(engine::Vector3::zero, engine::Vector3::zero);
  e.encapsulate(rotation * bounds.max());
  e.encapsulate(rotation * bounds.min());
  const engine::Vector3 hi = e.max();
  const engine::Vector3 lo = e.min();
  float m = 0.0f;
  for (float v : {hi.x, hi.y, hi.z, lo.x, lo.y, lo.z}) m = std::max(m, std::fabs(v));
  const float t = std::tan(fov * engine::Mathf::Deg2Rad / 2.0f);
  return m / t + std::max(std::fabs(hi.z), std::fabs(lo.z)) / 2.0f;
}

void Room::stepQuest(const std::shared_ptr<Condition>& quest) {
  // Unlike Fire, Quest adds up no time but compares the clock with its start: begun at 100 with 25
  // s allowed, it shows 14.5s at 110.5.
  const float now = engine::Time::time();
  // 1.-2.
  setText(GameplayUI::SafeArea_Powerups_InfoQuest_Image_Time,
          oneDecimal(quest->questReqTime - now + quest->questStartTime) + "s");
  setText(GameplayUI::SafeArea_Powerups_InfoQuest_Image_Count,
          std::to_string(quest->currentCount) + "/" + std::to_string(quest->reqCount));
  // 3.
  for (std::size_t i = quest->questPickupAnims.size(); i-- > 0;) {
    QuestItemAnim& flight = *quest->questPickupAnims[i];
    const auto [position, progress] = updateBezeirAnim(flight.bezeir);
    if (flight.image) flight.image->rectTransform()->setAnchoredPosition(position);
    if (progress >= 1.0f) {
      if (flight.image) engine::destroyImmediate(flight.image->gameObject());
      quest->questPickupAnims.erase(quest->questPickupAnims.begin() + static_cast<long>(i));
      // A poof counts when its icon lands, not when it is tapped, so one still in flight at the
      // time-out does not help.
      ++quest->currentCount;
    }
  }
  // 4.-5. The lock comes at once, an open penalty puzzle or not.
  if (quest->currentCount >= quest->reqCount) {
    // Landings are counted first and success is tested before the time-out, so a last icon landing
    // in the very step the time runs out still wins.
    removeCondition(quest);
    messageDisplay(Localization::lookupInDictionary("questFinished"));
  } else if (now - quest->questStartTime >= quest->questReqTime) {
    removeCondition(quest);
    addDoorLock();
  }
}

// Returns false, with nothing changed, when no Quest is held or the poof is not in its group; true
// means the tap was used up here.
bool Room::questPoofTapped(SegPoof& poof) {
  const std::shared_ptr<Condition> quest = firstHeld(player, ConditionIds::Quest);
  if (!quest || std::find(quest->questPoofs.begin(), quest->questPoofs.end(), engine::Ref<SegPoof>(&poof)) ==
                    quest->questPoofs.end()) {
    return false;
  }
  poof.gameObject()->setActive(false);
  engine::RawImage* picture = GameplayUI::SafeArea_Powerups_InfoQuest_Image_ItemImage.get();
  if (picture) {
    // The copy gets the picture's own parent, so the start and end of the flight are measured in
    // the same rectangle.
    engine::GameObject* copy = engine::instantiate(picture->gameObject(), picture->transform()->parent(), false);
    copy->setActive(true);
    auto flight = std::make_shared<QuestItemAnim>();
    flight->image = copy->getComponent<engine::RawImage>();
    if (flight->image) flight->image->texture = questPoofTexture;
    // Without a camera the flight starts where it ends. Otherwise the poof's screen point replaces
    // this, converted into the parent rectangle's units when there is one.
    engine::Vector2 start = picture->rectTransform()->anchoredPosition();
    if (player.camera) {
      const engine::Vector2 screen = xy(player.camera->worldToScreenPoint(poof.transform()->position()));
      start = screen;
      if (const engine::RectTransform* parent = picture->rectTransform()->parentRect()) {
        engine::RectTransformUtility::screenPointToLocalPointInRectangle(*parent, screen, start);
      }
    }
    flight->bezeir = createBezeirAnim(start, picture->rectTransform()->anchoredPosition());
    // From here stepQuest moves the icon, destroys it on landing and raises the count.
    quest->questPickupAnims.push_back(flight);
  }
  if (shared->audioLib) CorvelAudio::play2D(shared->audioLib->pickup, 0.0f);
  return true;
}
