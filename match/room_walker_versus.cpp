// The room walker against an opponent (room_walker.h): the duel's pick, the answer to the
// condition the player carries, the throws, the waits of a match and the lines of its events.
#include <algorithm>
#include <cstdio>

#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/time.h"
#include "framework/touch/touch_target.h"
#include "match/battleship_game.h"
#include "match/room_walker.h"
#include "match/walker_tasks.h"
#include "ui/screens/gameplay_ui.h"

namespace {

// The blocks a match puts on the room while it waits for the server or the other player.
constexpr const char* kMatchWaits[] = {"RoomFadeIn", "Countdown", "OpponentConnecting", "OpponentWon", "EndGame"};

bool holdsCondition(const std::vector<std::shared_ptr<Condition>>& conditions, const PID& id) {
  return std::any_of(conditions.begin(), conditions.end(), [&](const auto& c) { return c && c->id == id; });
}

std::string moveText(int move) {
  if (move == BattleshipGame::TIMED_OUT) return "none in time";
  if (move == BattleshipGame::NO_MOVE) return "none";
  return "frame " + std::to_string(move);
}

// The door's lock target while a lock is lit (its collider on); null while the door is open.
TouchTarget* litDoorLock(const Room& room) {
  if (!room.doorSeg) return nullptr;
  for (TouchTarget* tt : room.doorSeg->getComponentsInChildren<TouchTarget>()) {
    const engine::Collider* collider = tt->ttCollider ? tt->ttCollider->col.get() : nullptr;
    if (tt->action == TTAction::DoorLock && tt->isActiveAndEnabled() && collider && collider->isActiveAndEnabled()) {
      return tt;
    }
  }
  return nullptr;
}

std::string secondsText(float s) {
  char text[24];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(s));
  return text;
}

}  // namespace

void RoomWalker::markRepeatable() {
  if (intent_) intent_->repeatable = true;
}

void RoomWalker::event(const std::string& line) {
  if (onEvent) onEvent(line);
  lines_.push_back("event: " + line);
}

bool RoomWalker::matchWaits() const {
  const Room& room = *room_;
  for (const CorvelUtils::InputBlock& block : room.inputBlocks) {
    for (const char* wait : kMatchWaits) {
      if (block.source == wait) return true;
    }
  }
  if (room.battleshipGame || !room.queuedBattleshipGames.empty()) return true;
  // A throw on its way to the server, and the tutorial waiting for its duel.
  for (const std::shared_ptr<Item>& slot : room.player.inventory.powerups) {
    if (slot->castPendingSince >= 0.0f) return true;
  }
  return tutorial_ && room.tutorialState == TutorialStep::ThrowingPowerup;
}

std::string RoomWalker::roomState() const {
  const Room& room = *room_;
  std::string blocks;
  for (const CorvelUtils::InputBlock& block : room.inputBlocks) blocks += (blocks.empty() ? "" : ", ") + block.source;
  std::string conditions;
  for (const std::shared_ptr<Condition>& c : room.player.conditions) {
    conditions += (conditions.empty() ? "" : ", ") + c->id.value() + " " + std::to_string(c->currentCount) + "/" +
                  std::to_string(c->reqCount);
  }
  std::string state = "room: blocks [" + blocks + "], conditions [" + conditions + "], points " +
                      std::to_string(room.player.progress.points) + "/" + std::to_string(room.player.progress.maxPoints);
  if (tutorial_) state += ", tutorial step " + std::string(tutorialStepName(room.tutorialState));
  if (room.battleshipGame) state += ", a duel in phase " + std::to_string(static_cast<int>(room.battleshipGame->phase));
  if (room.opponentWon) state += ", the opponent has won";
  return state;
}

void RoomWalker::noteVersusEvents() {
  Room& room = *room_;
  // The duel: who threw, both picks and the result, told once its results show.
  const std::shared_ptr<BattleshipGame>& duel = room.battleshipGame;
  if (duel && duelSeen_.lock() != duel) {
    duelSeen_ = duel;
    duelResultTold_ = false;
    event(std::string("duel: ") + (duel->isAttacker ? "attacking" : "defending") + " with " + duel->powerup.id.value() +
          ", " + std::to_string(room.battleshipFramesCount(duel->isAttacker, duel->powerup)) + " frames");
  }
  if (duel && !duelResultTold_ && duel->phase >= BattleshipPhase::Results) {
    duelResultTold_ = true;
    bool shieldWasHit = false;
    const bool hit = room.getBattleshipResult(shieldWasHit);
    event("duel picks: attacker " + moveText(duel->attackerMove) + ", defender " + moveText(duel->defenderMove) +
          (hit ? ", hit" : ", missed") + (shieldWasHit ? ", Shield used" : ""));
  }
  // The own conditions as they come and go.
  const float now = engine::Time::time();
  for (const std::shared_ptr<Condition>& c : room.player.conditions) {
    const bool seen = std::any_of(conditionsSeen_.begin(), conditionsSeen_.end(), [&](const auto& s) { return s.first == c; });
    if (!seen) {
      conditionsSeen_.emplace_back(c, now);
      event("condition received: " + c->id.value());
    }
  }
  for (auto it = conditionsSeen_.begin(); it != conditionsSeen_.end();) {
    if (std::find(room.player.conditions.begin(), room.player.conditions.end(), it->first) != room.player.conditions.end()) {
      ++it;
      continue;
    }
    event("condition ended: " + it->first->id.value() + " after " + secondsText(now - it->second));
    it = conditionsSeen_.erase(it);
  }
  // The opponent's, as its packets mirror them.
  if (room.enemyPlayer) {
    std::vector<PID> now;
    for (const std::shared_ptr<Condition>& c : room.enemyPlayer->conditions) {
      if (c) now.push_back(c->id);
    }
    for (const PID& id : now) {
      if (std::find(opponentConditions_.begin(), opponentConditions_.end(), id) == opponentConditions_.end()) {
        event("the opponent carries " + id.value());
      }
    }
    opponentConditions_ = std::move(now);
    const int own = room.player.progress.points;
    const int other = room.enemyPlayer->progress.points;
    const int lead = own > other ? 1 : own < other ? -1 : 0;
    if (lead != lead_ && lead != 0) {
      event(std::string(lead > 0 ? "ahead" : "behind") + ": " + std::to_string(own) + " against " + std::to_string(other));
    }
    if (lead != 0) lead_ = lead;
  }
  const std::vector<DoorLock*> locks = room.getDoorLocks();
  const bool locked = std::any_of(locks.begin(), locks.end(), [](DoorLock* lock) {
    const engine::Renderer* renderer = lock->getComponent<engine::Renderer>();
    return renderer && renderer->enabled();
  });
  if (locked != lockSeen_) {
    lockSeen_ = locked;
    event(locked ? "the door is locked" : "the door lock is off");
  }
  if (room.modalScriptable && room.modalScriptable->scriptable && !penaltySeen_) {
    penaltySeen_ = true;
    event("penalty puzzle: " + room.modalScriptable->scriptable->id.value());
  } else if (!room.modalScriptable) {
    penaltySeen_ = false;
  }
  if (room.opponentWon && !opponentWonSeen_) {
    opponentWonSeen_ = true;
    event("the opponent is out through the door; bonus time");
  }
}

bool RoomWalker::versusStep() {
  Room& room = *room_;
  if (room.exitProcess) return false;
  // The duel covers the room: a frame once it takes picks, drawn at random as a player's guess.
  if (const std::shared_ptr<BattleshipGame>& duel = room.battleshipGame) {
    const int own = duel->isAttacker ? duel->attackerMove : duel->defenderMove;
    if (duel->phase == BattleshipPhase::Gameplay && own == BattleshipGame::NO_MOVE && duelPicked_.lock() != duel) {
      const auto& frames = GameplayUI::SafeArea_Battleship_SafeArea_Elements_Buttons_Frames_Frame_List;
      const int count = std::min(room.battleshipFramesCount(duel->isAttacker, duel->powerup), static_cast<int>(frames.size()));
      const int pick = engine::Random::range(0, count);
      if (count > 0 && frames[static_cast<std::size_t>(pick)]) {
        duelPicked_ = duel;
        finishLine();
        event("duel: own pick frame " + std::to_string(pick));
        clickButton(*frames[static_cast<std::size_t>(pick)], " in the duel");
        markRepeatable();
      }
    }
    return true;
  }
  // The room runs the first condition but a Shield: that one is answered.
  for (const std::shared_ptr<Condition>& c : room.player.conditions) {
    if (!c || c->id == ConditionIds::Shield) continue;
    const std::optional<TaskMove> move = taskMove(room, *c);
    if (!move) break;  // it asks nothing of the player: play goes on
    const std::string purpose = " against the " + c->id.value();
    if (move->button || !move->rub.empty() || move->tap) finishLine();
    if (move->button) {
      clickButton(*move->button, purpose);
    } else if (!move->rub.empty()) {
      dragThrough(move->rub.front(), std::vector<engine::Vector2>(move->rub.begin() + 1, move->rub.end()), move->what,
                  purpose);
    } else if (move->tap) {
      tap(*move->tap, move->what, purpose, false);
    }
    if (move->button || !move->rub.empty() || move->tap) {
      markRepeatable();
    } else if (move->target) {
      // A target in the room, reached as any other.
      Candidate candidate;
      candidate.kind = Kind::Poof;
      candidate.tt = move->target;
      candidate.piece = move->target->piece.get();
      candidate.area = candidate.piece ? candidate.piece->inCamArea.get() : nullptr;
      candidate.label = move->what;
      candidate.purpose = purpose;
      if (busy()) return true;
      finishLine();
      if (!act(candidate)) cannot(move->what + purpose, "it cannot be reached");
    }
    return true;
  }
  // An open penalty puzzle is solved as any puzzle once it has come up; solved, it closes by itself.
  if (const std::shared_ptr<ModalScriptable>& modal = room.modalScriptable) {
    SegScriptable* puzzle = modal->scriptable.get();
    if (!puzzle || modal->scaleUp || modal->fadeIn || modal->scaleDown || room.touchInteraction) return true;
    Candidate candidate;
    candidate.kind = Kind::Puzzle;
    candidate.piece = puzzle;
    candidate.area = room.getZoomedCamArea();
    candidate.label = "penalty puzzle " + puzzle->id.value();
    candidate.purpose = " to put out the door's lock";
    finishLine();
    if (!act(candidate) && error_.empty()) cannot(candidate.label, "it cannot be played");
    return true;
  }
  // Butterflies sit on the room's items: each swatted as it shows, three hits spaced by its pulse.
  if (const std::optional<TaskMove> bug = butterflyMove(room); bug && bug->tap && !busy()) {
    finishLine();
    tap(*bug->tap, bug->what, " against the Bugs", false);
    markRepeatable();
    return true;
  }
  // A lit lock: the door is tapped on the overview, which puts up the penalty puzzle.
  if (TouchTarget* lock = litDoorLock(room); lock && !busy()) {
    const std::string label = "the door's lock";
    finishLine();
    if (room.isCamZoomed()) {
      tapBack(label);
    } else if (const std::optional<engine::Vector2> at = screenPoint(*lock->gameObject(), lock)) {
      tap(*at, "DoorLock door", " to open the penalty puzzle");
    } else {
      panTowards(*lock->gameObject(), label);
    }
    return true;
  }
  return false;
}

bool RoomWalker::throwPowerup() {
  Room& room = *room_;
  if (tutorial_ || !room.enemyPlayer || room.opponentWon || room.isInputBlocked(Room::BLOCK_SCENE, "walker")) return false;
  const auto& slots = GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List;
  const auto& powerups = room.player.inventory.powerups;
  const bool opponentBusy = std::any_of(room.enemyPlayer->conditions.begin(), room.enemyPlayer->conditions.end(),
                                        [](const auto& c) { return c && c->id != ConditionIds::Shield; });
  for (std::size_t i = 0; i < powerups.size() && i < slots.size(); ++i) {
    const std::shared_ptr<Item>& slot = powerups[i];
    if (slot->castPendingSince >= 0.0f || !slots[i]) continue;
    const bool shield = slot->id == PowerupIds::Shield;
    if (shield ? holdsCondition(room.player.conditions, ConditionIds::Shield) : opponentBusy) continue;
    // A throw the server refused frees the slot again after a while: it is made only a few times.
    int& made = throws_[slot.get()];
    if (made > 0 && !shield) event("the throw of " + slot->id.value() + " was not relayed (refused)");
    if (made >= THROW_TRIES) continue;
    ++made;
    event(shield ? std::string("Shield put on") : "throw " + slot->id.value());
    clickButton(*slots[i], shield ? " for the Shield" : " to throw it");
    markRepeatable();
    return true;
  }
  return false;
}
