// The opponent in a two-player match: the avatar that walks along the room at the opponent's
// camera, dressed in the opponent's look and named over its head; the mirror of the opponent's
// points, last key and conditions from every PLAYER_DATA; and the casts the server relays, each
// of which opens a duel. What arrives from the server is checked before it is used: positions
// that are no numbers, points beyond the room's, ids that name no powerup are logged and left out.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "backend/net/net_client.h"
#include "cosmetics/character_data.h"
#include "engine/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/object/instantiate.h"
#include "engine/render/renderer.h"
#include "framework/localization/localization.h"
#include "match/room.h"
#include "menu/menu.h"
#include "room/room_shared.h"

namespace {

// Builds the opponent's avatar at the door and keeps it as the enemyPlayer record, on which
// PLAYER_DATA then works; until that record exists such packets are dropped. Each report is
// compared with the record, so points and conditions act only through their difference from the
// last one. A reported position goes through setEnemyPlayerNewTarget, which moves it in front of
// the nearest segment, to setEnemyPlayerNewDirectTarget, which stores a new path; walking along it
// is not done here. A relayed cast starts the duel first and then takes the item from the local
// inventory.
constexpr float kAvatarNavRadius = 10.0f;
constexpr float kAvatarReplanDistance = 0.3f;

// The mask of the walkable area, or of every area when the navigation knows no such area.
int walkableAreaMask() {
  const int area = engine::NavMesh::getAreaFromName("Walkable");
  // The area's index becomes a bit: index 0 gives mask 1, index 3 gives mask 8. The sign is tested
  // first because a shift by a negative count is undefined.
  return area >= 0 ? 1 << area : engine::NavMesh::AllAreas;
}

// The match connection's entry that is not the local player; null (an error) unless it lists two.
const NetConnection* opponentConnection() {
  const NetClient* client = NetClient::instance.get();
  if (!client || !client->connections || client->connections->size() != 2 || !(*client->connections)[0] ||
      !(*client->connections)[1]) {
    engine::logError("createNewEnemyPlayer: the match connection does not list two players; the opponent is unnamed");
    return nullptr;
  }
  const auto& list = *client->connections;
  // Only entry 0 is asked: if it is local the answer is entry 1, otherwise entry 0. The pointer
  // leads into the client's own list and is not owned, so it must not be kept.
  return &*list[list[0]->isLocal ? 1 : 0];
}

// The server's bot shows -2 as its first item and colour; a look without either is a player's.
bool isBotLook(const NetCharacterCustomization& look) {
  if (!look.itemsEquiped || look.itemsEquiped->empty() || !look.colorIds || look.colorIds->empty()) {
    engine::logWarning("createNewEnemyPlayer: the opponent's look lists no item or colour; taken as a player's");
    return false;
  }
  return look.itemsEquiped->front() == -2 && look.colorIds->front() == -2;
}

std::string lowerCasedName(std::string text) {
  // tolower is undefined for negative values, which a plain char may hold for bytes above 127,
  // hence the step through unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Comparisons with NaN are false, so without this test a NaN x would pass the nearness check in
// setEnemyPlayerNewDirectTarget and reach the path search.
bool isFinite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Needs the local player's progress set beforehand, since its maximum is copied. The record is
// filled as a local and moved to enemyPlayer on the last line, so an early return leaves
// enemyPlayer as it was.
void Room::createNewEnemyPlayer() {
  engine::GameObject* avatarTemplate = shared->enemyPlayerPrefab.get();
  if (!avatarTemplate) {
    engine::logError("createNewEnemyPlayer has null: enemyPlayerPrefab");
    return;
  }
  // 1. The avatar is the copy's child 1.
  engine::GameObject* copy = engine::instantiate(avatarTemplate);
  if (copy->transform()->childCount() < 2) {
    engine::logError("createNewEnemyPlayer has null: avatar");
    return;
  }
  engine::GameObject* avatar = copy->transform()->getChild(1)->gameObject();
  // 2. In front of the door, on the walkable floor.
  if (doorSeg) {
    engine::Vector3 at = posInFrontOfRoomSeg(*doorSeg);
    engine::NavMeshHit navHit;
    if (engine::NavMesh::samplePosition(at, navHit, kAvatarNavRadius, walkableAreaMask())) at = navHit.position;
    avatar->transform()->setPosition(at);
  }
  // 3. The look: the bot's drawn once per match, else the opponent's own.
  const NetConnection* opponent = opponentConnection();
  const NetCharacterCustomization* cc = opponent && opponent->cc ? &*opponent->cc : nullptr;
  // The draw is random, so it is stored in roomParams and made only while none is there; a
  // repeated call dresses the bot the same way.
  if (!roomParams.botItems && cc && isBotLook(*cc)) {
    if (CharacterData* model = avatar->getComponent<CharacterData>()) {
      roomParams.botItems =
          Menu::getRandomizedItems(*model, cc->keys / 10, cc->characterIsFemale, !cc->characterIsFemale);
    } else {
      engine::logError("createNewEnemyPlayer: the avatar holds no character model; the bot gets its gender only");
      PlayerDataPackage genderOnly;
      genderOnly.characterIsFemale = cc->characterIsFemale;
      roomParams.botItems = genderOnly;
    }
  }
  PlayerDataPackage look;
  if (roomParams.botItems) {
    look = *roomParams.botItems;
  } else if (cc) {
    look.characterIsFemale = cc->characterIsFemale;
    look.colorIds = cc->colorIds.value_or(std::vector<std::int32_t>{});
    look.itemsEquiped = cc->itemsEquiped.value_or(std::vector<std::int32_t>{});
  }
  Menu::applyPlayerItems(avatar, look, false);
  if (enemyFrame && enemyFrame->Icon_Character) {
    enemyFrame->Icon_Character->texture =
        Menu::renderCharacterIcon(shared->enemyPlayerPrefab.get(), look, 256, 256, false);
    enemyFrame->Icon_Character->gameObject()->setActive(true);
  }
  if (engine::Transform* banners = avatar->transform()->find("Banners")) banners->gameObject()->setActive(false);
  // 4.
  auto enemy = std::make_unique<EnemyPlayer>();
  enemy->go = avatar;
  enemy->animator = avatar->getComponentInChildren<engine::Animator>(true);
  enemy->info = avatar->transform()->find("Info");
  if (enemy->info) {
    if (engine::Transform* t = enemy->info->find("TextWhite")) enemy->nameText = t->gameObject()->getComponent<engine::TextMesh>();
    if (engine::Transform* t = enemy->info->find("TextBlack")) {
      enemy->nameBlackText = t->gameObject()->getComponent<engine::TextMesh>();
    }
    if (engine::Transform* t = enemy->info->find("PowerupFrame")) enemy->powerupFrameGO = t->gameObject();
  }
  if (engine::Transform* t = avatar->transform()->find("StunnedCirclingStars")) enemy->stunnedStarsGO = t->gameObject();
  enemy->runHash = engine::Animator::stringToHash("run");
  enemy->powerupHash = engine::Animator::stringToHash("powerup");
  enemy->stunnedHash = engine::Animator::stringToHash("stunned");
  // The opponent's maximum is the local player's, not one from the server, and readPlayerData
  // clamps the reported points against it.
  enemy->progress = RoomProgress{0, player.progress.maxPoints};
  enemy->footstepsSource = avatar->getComponentInChildren<CorvelAudioSource>(true);
  initWalkSfx(enemy->walkSfx, *avatar->transform());
  // 5. The tutorial's bot is called by the language's word for an opponent.
  std::string name = opponent ? opponent->authenticatedName : std::string();
  if (roomParams.tutorial && lowerCasedName(name) == "opponent") name = Localization::lookupInDictionary("opponent");
  for (engine::TextMesh* text : {enemy->nameText.get(), enemy->nameBlackText.get()}) {
    if (text) text->text = name;
  }
  if (enemy->nameText) enemy->nameText->gameObject()->setActive(true);
  // 6. The frame of condition icons beside the name, in the name tag's own units.
  engine::SpriteRenderer* frame =
      enemy->powerupFrameGO ? enemy->powerupFrameGO->getComponent<engine::SpriteRenderer>() : nullptr;
  if (enemy->nameText && enemy->info && frame && frame->sprite) {
    // The name must be set and shown before it is measured. The bounds are in the label's own
    // units; multiplying by each x scale from the label up to, but not including, info gives the
    // width in info's units. A label 40 wide at scale 0.1 directly under info gives 4.
    float nameWidth = enemy->nameText->localBounds().size().x;
    for (engine::Transform* t = enemy->nameText->transform(); t && t != enemy->info.get(); t = t->parent()) {
      nameWidth *= t->localScale().x;
    }
    engine::Transform* frameAt = enemy->powerupFrameGO->transform();
    const engine::Vector3 local = frameAt->localPosition();
    // With that width of 4 and a sprite 0.5 wide, x becomes 0.5 * 4 - 2 * 0.5 = 1; y and z stay.
    frameAt->setLocalPosition({0.5f * nameWidth - 2.0f * frame->sprite->bounds().size().x, local.y, local.z});
  }
  enemyPlayer = std::move(enemy);
}

void Room::readPlayerData(const NetPacket& packet) {
  const NetPlayer* data = packet.payload<NetPlayer>();
  if (!data) {
    engine::logError("PLAYER_DATA without its payload is ignored");
    return;
  }
  if (!enemyPlayer) return;
  EnemyPlayer& enemy = *enemyPlayer;
  // 1.
  if (data->position) {
    const engine::Vector3 position(data->position->x, data->position->y, data->position->z);
    if (isFinite(position)) {
      setEnemyPlayerNewTarget(position);
    } else {
      engine::logWarning("PLAYER_DATA: the opponent's position is no number; the avatar keeps its path");
    }
  }
  // 2. A change of the last key alone is not news: it comes with points.
  if (data->progress) {
    int points = data->progress->points;
    // The inner max keeps the upper bound from falling below 0, as clamp with crossed bounds is
    // undefined. With a maximum of 100, 130 becomes 100 and -5 becomes 0.
    const int clamped = std::clamp(points, 0, std::max(0, enemy.progress.maxPoints));
    if (clamped != points) {
      engine::logWarning("PLAYER_DATA: the opponent's points " + std::to_string(points) + " lie outside 0.." +
                         std::to_string(enemy.progress.maxPoints) + "; taken as " + std::to_string(clamped));
      points = clamped;
    }
    if (points != enemy.progress.points) {
      engine::log("enemy progress " + std::to_string(points) + " / " + std::to_string(data->progress->maxPoints));
      // The calls take a difference, not a total: from 40 to 55 is an increase of 15. The key flag
      // is true only when this report also gains the key on an increase, or loses it on a
      // decrease.
      const int amount = points - enemy.progress.points;
      if (amount > 0) {
        increaseEnemyProgressPoints(amount, !enemy.hasLastKey && data->hasLastKey);
      } else {
        decreaseEnemyProgressPoints(-amount, enemy.hasLastKey && !data->hasLastKey);
      }
    }
  }
  // 3.
  std::vector<PID> reported;
  // Without a list, reported stays empty and step 4 removes all mirrored conditions, just as it
  // does for an empty list.
  if (data->conditions) {
    for (const std::optional<NetCondition>& entry : *data->conditions) {
      if (!entry) continue;
      const PID id(entry->id);
      if (!isItemIdPowerup(id)) {
        engine::logWarning("PLAYER_DATA: the opponent's condition '" + entry->id + "' is none the game knows; skipped");
        continue;
      }
      reported.push_back(id);
      // An id listed twice in one report finds the entry made by its first occurrence, so it is
      // added once and the later counts win.
      auto mirrored = std::find_if(enemy.conditions.begin(), enemy.conditions.end(),
                                   [&](const std::shared_ptr<Condition>& c) { return c && c->id == id; });
      std::shared_ptr<Condition> condition;
      if (mirrored == enemy.conditions.end()) {
        condition = std::make_shared<Condition>();
        condition->id = id;
        enemy.conditions.push_back(condition);
        // The condition is already in the list when this hook runs, but carries only its id;
        // counts and timers follow below.
        conditionAddedToEnemyPlayer(*condition);
      } else {
        condition = *mirrored;
      }
      condition->currentCount = entry->currentCount;
      condition->reqCount = entry->reqCount;
      if (id == ConditionIds::Fire) {
        condition->fireTimer = entry->fireTimer;
        condition->fireTime = entry->fireTime;
      }
    }
  }
  // 4. Last to first.
  for (std::size_t i = enemy.conditions.size(); i-- > 0;) {
    // A copy of the pointer, not a reference: it keeps the condition alive past the erase, for the
    // hook that follows. Walking from the end, an erase shifts only entries already visited.
    const std::shared_ptr<Condition> condition = enemy.conditions[i];
    if (condition && std::find(reported.begin(), reported.end(), condition->id) != reported.end()) continue;
    // Erased before the hook, so that the icon update there finds the list without this condition.
    enemy.conditions.erase(enemy.conditions.begin() + static_cast<std::ptrdiff_t>(i));
    if (condition) conditionRemovedFromEnemyPlayer(*condition);
  }
}

void Room::readCastPowerup(const NetPacket& packet) {
  const NetPowerup* cast = packet.payload<NetPowerup>();
  if (!cast) {
    engine::logError("CLIENT_CAST_POWERUP without its payload is ignored");
    return;
  }
  const Powerup powerup{PID(cast->id)};
  if (!isItemIdPowerup(powerup.id)) {
    engine::logError("CLIENT_CAST_POWERUP: '" + cast->id + "' is no powerup; no duel");
    return;
  }
  startBattleshipGame(cast->owner, powerup);
  // The thrower's slot goes; a slot that is gone already (its cast timed out and was used) leaves
  // the duel as it is.
  if (!cast->owner) return;
  const auto& slots = player.inventory.powerups;
  // Only the first match goes: of two slots holding the same powerup, one remains.
  const auto slot = std::find_if(slots.begin(), slots.end(), [&](const std::shared_ptr<Item>& s) { return s && s->id == powerup.id; });
  if (slot != slots.end()) removeFromInventory(*slot, false);
}

void Room::setEnemyPlayerNewTarget(const engine::Vector3& position) {
  const Segment* segment = GetClosestSegmentToPosition(position.x);
  if (!segment) return;
  const engine::Vector3 front = posInFrontOfRoomSeg(*segment);
  // Only x comes from the report. A position of (7.2, 0, 3) near a segment whose front point is
  // (6, 0, -1) becomes (7.2, 0, -1).
  setEnemyPlayerNewDirectTarget({position.x, front.y, front.z}, walkableAreaMask());
}

// Takes the position as given; the opponent-won scene calls it directly, with all areas allowed.
// When it refuses a target, the old path and the moving flag stay untouched.
void Room::setEnemyPlayerNewDirectTarget(const engine::Vector3& position, int areaMask) {
  if (!enemyPlayer || !enemyPlayer->go) return;
  EnemyPlayer& enemy = *enemyPlayer;
  // 1.-2.
  if (countdown) return;
  // Starting a path resets the progress along it, so a target close to the current one must not
  // start one with each report.
  if (engine::Vector3::distance(position, enemy.targetPos) < kAvatarReplanDistance) return;
  // 3.
  engine::NavMeshPath path;
  engine::NavMesh::calculatePath(enemy.go->transform()->position(), position, areaMask, path);
  // The size is tested first because front() and back() need a corner. The distance is the
  // straight line between the ends, not the length walked.
  if (path.corners.size() < 2 ||
      engine::Vector3::distance(path.corners.front(), path.corners.back()) < kAvatarReplanDistance) {
    return;
  }
  // 4.
  enemy.curvePoints = path.corners;
  enemy.movementDistance = 0.0f;
  enemy.curPointIndex = 0;
  enemy.targetPos = enemy.curvePoints.front();
  enemy.moving = true;
}

Segment* Room::GetClosestSegmentToPosition(float xPos) const {
  Segment* closest = nullptr;
  float best = 0.0f;
  for (const engine::Ref<Segment>& segment : activeSegList) {
    if (!segment) continue;
    const float distance = std::fabs(segment->transform()->position().x - xPos);
    // The first segment is taken whatever best holds, later ones only when strictly nearer, so a
    // tie stays with the earlier. For x 5 and segments at 0, 4 and 8, the distances 5, 1 and 3
    // pick the one at 4.
    if (!closest || distance < best) {
      closest = segment.get();
      best = distance;
    }
  }
  return closest;
}

void Room::conditionAddedToEnemyPlayer(Condition& condition) {
  if (condition.id == ConditionIds::Freeze || condition.id == ConditionIds::Dream || condition.id == ConditionIds::Squid) {
    if (enemyPlayer->animator) enemyPlayer->animator->setBool(enemyPlayer->stunnedHash, true);
    if (enemyPlayer->stunnedStarsGO) enemyPlayer->stunnedStarsGO->setActive(true);
  }
  updateConditionIcons(false);
}

void Room::conditionRemovedFromEnemyPlayer(Condition& condition) {
  engine::log("conditionRemovedFromEnemyPlayer " + condition.id.value());
  updateConditionIcons(false);
}
