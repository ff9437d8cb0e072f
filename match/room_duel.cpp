// The duel every cast starts: the panel slides in, each side secretly taps one of the frames in
// play within ten seconds, the server relays both moves (the defender's with the frames its
// Shield guards), the result shows for two seconds, the panel slides out and a hit puts the
// powerup's condition on the defender.
//
// Both clients take the casts and moves in the order the server relays them. A cast relayed while
// a duel runs waits in a queue and opens when the running duel closes; the other side's move goes
// to the oldest duel still without it, and the echo of an own move to the duel that sent it. The
// defender shows its result only once its own move is back with the shield frames, so it shows
// what is applied. A peer that stays silent for five seconds past the own move and the time limit
// is taken as out of time; its late move is dropped when it comes, never handed to a later duel.
#include <algorithm>
#include <cmath>
#include <string>

#include "backend/net/net_client.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "framework/localization/localization.h"
#include "framework/tween/corvel_tween.h"
#include "match/battleship_game.h"
#include "match/camera_util.h"
#include "match/room.h"
#include "match/room_util.h"
#include "room/room_shared.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/top_ui.h"
#include "versus/match_start.h"

// Runs one duel at a time through the phases Intro, Gameplay, Results and Outro. Casts enter
// through startBattleshipGame, which opens the duel or queues it; updateBattleshipGame then drives
// the clock and the phase changes, and endBattleshipGame applies the outcome and opens the next in
// line. Moves reach the same BattleshipGame object from two sides: taps through
// battleshipButtonClick and relayed packets through readBattleshipMove. Two counters,
// lateBattleshipMoves and lateBattleshipEchoes, remember packets still owed to closed or abandoned
// duels, which works because packets are matched by order and carry no duel number.
ENGINE_DEFINE_COMPONENT(BattleshipRefs)

namespace {

constexpr int kDuelRowSize = 6;  // the icon rows the hit rule compares with, whatever is in play
constexpr float kDuelIconTime = 0.15f;
constexpr float kDuelTimerPulseTime = 0.75f;
// One bit for each frame, bit i for frame i: (1 << 6) - 1 = 63, or 111111 in base 2. Bits above
// these name no frame and are masked off on arrival.
constexpr int kDuelShieldBits = (1 << kDuelRowSize) - 1;

// The range check that has to pass before a move is used as an index into the icon rows; the
// markers for no move and for out of time must not get that far.
bool isDuelFrame(int move) { return move >= 0 && move < kDuelRowSize; }

// A missing list and a powerup that is not in it both give level 0, so at() below is reached for
// known ids alone.
int duelPowerupLevel(const std::shared_ptr<PowerupLevels>& levels, const PID& id) {
  if (!levels || !levels->contains(id)) return 0;
  return levels->at(id);
}

// Gives null past the end of the list, so a short or empty sprite list leaves an icon without a
// picture instead of reading out of bounds.
std::shared_ptr<engine::Sprite> duelSprite(const std::vector<std::shared_ptr<engine::Sprite>>& list, std::size_t i) {
  return i < list.size() ? list[i] : nullptr;
}

const std::array<engine::Ref<engine::Image>, kDuelRowSize>& duelIcons(bool attackerRow) {
  return attackerRow ? GameplayUI::SafeArea_Battleship_SafeArea_Elements_Buttons_IconsAttacker_Icon_List
                     : GameplayUI::SafeArea_Battleship_SafeArea_Elements_Buttons_IconsDefender_Icon_List;
}

void setDuelIconColour(engine::Image* icon, float alpha) {
  if (icon) icon->color = engine::Color(1.0f, 1.0f, 1.0f, alpha);
}

// The width of the panel's content: how far the panel slides.
float duelPanelWidth() {
  engine::Image* elements = GameplayUI::SafeArea_Battleship_SafeArea_Elements.get();
  return elements ? elements->rectTransform()->rect().width : 0.0f;
}

// Works on the unsigned value because shifting a negative int right keeps its sign and the loop
// would not end. Digits are put in front as they are found, lowest first: 20 gives 0, 0, 1, 0, 1
// and reads 10100.
std::string inBase2(int value) {
  if (value == 0) return "0";
  std::string bits;
  for (unsigned v = static_cast<unsigned>(value); v != 0; v >>= 1) bits.insert(bits.begin(), (v & 1) ? '1' : '0');
  return bits;
}

// The stopwatch takes the marker's place and scale.
void placeStopwatch(const engine::Ref<engine::RectTransform>& marker) {
  engine::Image* stopwatch = GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch.get();
  if (!stopwatch || !marker) return;
  stopwatch->transform()->setPosition(marker->position());
  stopwatch->transform()->setLocalScale(marker->localScale());
}

}  // namespace

// The caster's level decides, and both clients must come to the same number: the attacker looks in
// its own powerups, the defender in the opponent's. Level 3 gives six frames, level 2 gives four,
// and whatever else, an unknown powerup included, gives three.
int Room::battleshipFramesCount(bool isAttacker, const Powerup& powerup) const {
  const int level = duelPowerupLevel(isAttacker ? roomParams.ownedPowerups : roomParams.opponentOwnedPowerups, powerup.id);
  if (level == 3) return 6;
  if (level == 2) return 4;
  return 3;
}

// Builds the duel before it is known whether it can open. A queued duel is thus a full object with
// room for a move, and readBattleshipMove can store the opponent's pick in it while another duel
// is still on screen.
void Room::startBattleshipGame(bool isAttacker, const Powerup& powerup) {
  // 2.
  auto game = std::make_shared<BattleshipGame>();
  game->phase = BattleshipPhase::Intro;
  game->startTime = -1.0f;
  game->showResultsTime = -1.0f;
  game->isAttacker = isAttacker;
  game->powerup = powerup;
  if (shared && shared->battleshipRefs) game->refs = shared->battleshipRefs->getComponent<BattleshipRefs>();
  // A set battleshipGame means that a duel is running, its slide out included. Replacing it here
  // would lose its outcome, so the new one lines up at the back.
  if (battleshipGame) {
    engine::log("startBattleshipGame: the duel over " + powerup.id.value() + " waits for the running one");
    queuedBattleshipGames.push_back(game);
    return;
  }
  openBattleshipGame(game);
}

// Makes the duel the running one and sets up the whole panel for it. It leaves both moves and the
// shield frames as they are, because a duel from the queue may already hold the opponent's move.
void Room::openBattleshipGame(const std::shared_ptr<BattleshipGame>& game) {
  battleshipGame = game;
  BattleshipGame& g = *game;
  // 1.
  toggleMainGameplayUI(true, true, true, false);
  setShown(TopUI::SafeArea_Menu_Button, false);
  // 3.
  engine::Device::vibrate();
  if (!g.isAttacker) startScreenshake(0.35f, 6.0f, 4.0f, false);
  // 4.
  engine::RectTransform* panel = GameplayUI::SafeArea_Battleship.get();
  const float width = duelPanelWidth();
  if (panel) {
    panel->gameObject()->setActive(true);
    panel->setAnchoredPosition({width, 0.0f});
  }
  // The tween's callback holds the duel weakly, so a slide does not keep a closed duel alive. The
  // comparison in the callback also stops an old slide from starting the clock of a later duel.
  std::weak_ptr<BattleshipGame> weak = game;
  auto begin = [this, weak] {
    const std::shared_ptr<BattleshipGame> running = weak.lock();
    if (!running || running != battleshipGame) return;
    running->phase = BattleshipPhase::Gameplay;
    running->startTime = engine::Time::time();
  };
  if (panel && twPlayer) {
    CorvelTween::tweenAnchorPos(panel, *twPlayer, engine::Vector3(width, 0.0f, 0.0f), engine::Vector3::zero,
                                BATTLESHIP_SLIDE_TWEEN_DURATION)
        ->onEnd = begin;
  } else {
    // Without a panel or a tween player nothing would call begin later, so play starts at once and
    // the phase is already Gameplay for the rest of this method.
    begin();
  }
  // 5.
  if (engine::Image* picture = GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Powerup.get(); picture && shared) {
    const auto entry = std::find_if(shared->powerupSprites.begin(), shared->powerupSprites.end(),
                                    [&](const PowerupSprites& s) { return s.id == g.powerup.id.value(); });
    if (entry != shared->powerupSprites.end()) {
      picture->sprite = entry->sprite;
    } else {
      engine::logError("startBattleshipGame: no picture of " + g.powerup.id.value());
    }
  }
  // 6.
  const int frames = battleshipFramesCount(g.isAttacker, g.powerup);
  // Stands in for the sprite lists when shared is null; it has to outlive the two references bound
  // to it below.
  const std::vector<std::shared_ptr<engine::Sprite>> none;
  const auto& attackSprites = shared ? shared->battleshipAttack : none;
  const auto& defendSprites = shared ? shared->battleshipDefend : none;
  const auto& ownIcons = duelIcons(g.isAttacker);
  const auto& otherIcons = duelIcons(!g.isAttacker);
  // Goes through all six places, not just those in play, and sets colour, sprite and scale anew.
  // The duel before may have shrunk icons to nothing, hidden them or given them shield pictures,
  // and may have had more frames. With four frames, places 0 to 3 are shown and 4 and 5 are
  // switched off.
  for (int i = 0; i < kDuelRowSize; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const bool inPlay = i < frames;
    setShown(GameplayUI::SafeArea_Battleship_SafeArea_Elements_Buttons_Frames_Frame_List[k], inPlay);
    if (engine::Image* own = ownIcons[k].get()) {
      own->gameObject()->setActive(inPlay);
      setDuelIconColour(own, 1.0f);
      own->sprite = duelSprite(g.isAttacker ? attackSprites : defendSprites, 0);
      own->transform()->setLocalScale(engine::Vector3::one);
    }
    if (engine::Image* other = otherIcons[k].get()) {
      other->gameObject()->setActive(inPlay);
      // The other side's icons are active but fully transparent, so the row gives nothing away
      // until a result or shield frame lights one up.
      setDuelIconColour(other, 0.0f);
      other->sprite = duelSprite(g.isAttacker ? defendSprites : attackSprites, 1);
      other->transform()->setLocalScale(engine::Vector3::one);
    }
  }
  // 7.
  PlayerFramePrefabUI* attackerFrame = (g.isAttacker ? playerFrame : enemyFrame).get();
  PlayerFramePrefabUI* defenderFrame = (g.isAttacker ? enemyFrame : playerFrame).get();
  auto picture = [](engine::RawImage* target, PlayerFramePrefabUI* frame) {
    if (target && frame && frame->Icon_Character) target->texture = frame->Icon_Character->texture;
  };
  picture(GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Attacker.get(), attackerFrame);
  picture(GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Defender.get(), defenderFrame);
  if (engine::Image* icon = GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Attacker_Icon.get()) {
    // Same rule as in the rows: sprite 0 marks the own side and sprite 1 the opponent's.
    icon->sprite = duelSprite(attackSprites, g.isAttacker ? 0 : 1);
  }
  if (engine::Image* icon = GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Defender_Icon.get()) {
    icon->sprite = duelSprite(defendSprites, g.isAttacker ? 1 : 0);
  }
  // 8.
  setShown(GameplayUI::SafeArea_Battleship_Tutorial, roomParams.tutorial && g.isAttacker);
  if (GameplayUI::SafeArea_Battleship_EnergySlash) GameplayUI::SafeArea_Battleship_EnergySlash->play();
  if (shared && shared->audioLib) CorvelAudio::play2D(shared->audioLib->battleshipStart, 0.0f);
  // The check matters when begin has already run above: its start time is the real one, and a zero
  // over it would make the duel look long out of time.
  if (g.phase == BattleshipPhase::Intro) g.startTime = 0.0f;
  // 9.
  setShown(GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch, !roomParams.tutorial);
  placeStopwatch(GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_StopWatchDefaultPos);
  g.counterShown = static_cast<int>(g.settings.duration);
  if (engine::Text* counter = GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch_Counter.get()) {
    counter->text = std::to_string(g.counterShown);
    counter->transform()->setLocalScale(engine::Vector3(2.0f, 2.0f, 2.0f));
    // This pulse is kept in the duel and stepped by hand in updateBattleshipGame, which rewinds it
    // for each new number.
    g.timerScale = CorvelTween::tweenScale(counter->transform(), engine::Vector3(2.0f, 2.0f, 2.0f),
                                           engine::Vector3::one, kDuelTimerPulseTime);
  }
  if (GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch_Fill) {
    GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch_Fill->setFillAmount(1.0f);
  }
}

// Turns a tap into a move. The button's place in the frame list is the frame number that is sent,
// so the order of that list must match the icon rows.
void Room::battleshipButtonClick(engine::Button* button) {
  // 1.
  if (isValidTouchInteractionActive() || !button || !battleshipGame) return;
  engine::RectTransform* panel = GameplayUI::SafeArea_Battleship.get();
  if (!panel || !panel->gameObject()->activeInHierarchy()) return;
  const auto& frames = GameplayUI::SafeArea_Battleship_SafeArea_Elements_Buttons_Frames_Frame_List;
  const auto found = std::find_if(frames.begin(), frames.end(),
                                  [button](const engine::Ref<engine::Button>& b) { return b.get() == button; });
  if (found == frames.end()) return;
  const int index = static_cast<int>(found - frames.begin());
  BattleshipGame& g = *battleshipGame;
  // 2. Outside the tutorial a pick counts from the end of the slide for the duel's time.
  if ((g.isAttacker ? g.attackerMove : g.defenderMove) != BattleshipGame::NO_MOVE) return;
  if (roomParams.tutorial) {
    setShown(GameplayUI::SafeArea_Battleship_Tutorial, false);
  } else if (g.phase != BattleshipPhase::Gameplay || engine::Time::time() - g.startTime >= g.settings.duration) {
    return;
  }
  // 3.
  sendOwnBattleshipMove(index);
  // Emptied first, so that the sound of this pick is the one entry left in the list.
  buttonSounds.clear();
  if (shared && shared->audioLib) {
    buttonSounds.push_back(g.isAttacker ? shared->audioLib->battleshipSword : shared->audioLib->battleshipShield);
  }
  // 4.
  const auto& ownIcons = duelIcons(g.isAttacker);
  for (int i = 0; i < kDuelRowSize; ++i) {
    engine::Image* icon = ownIcons[static_cast<std::size_t>(i)].get();
    if (!icon || i == index) continue;
    g.tweenBattleElementsScale.push_back(CorvelTween::tweenScale(icon->transform(), engine::Vector3::zero, kDuelIconTime));
  }
}

// The one place where an own move is set and sent, for taps and for the time limit alike. It needs
// a running duel, as it does not check for one.
void Room::sendOwnBattleshipMove(int fieldId) {
  BattleshipGame& g = *battleshipGame;
  (g.isAttacker ? g.attackerMove : g.defenderMove) = fieldId;
  g.ownMoveTime = engine::Time::time();
  // Outside multiplayer no echo will come. Leaving before ownEchoPending is set keeps a defender
  // from waiting for one in updateBattleshipGame.
  if (!MatchStart::isMultiplayer) return;
  NetClient::sendBattleshipMove(fieldId);
  g.ownEchoPending = true;
}

// One frame of the running duel; the caller must make sure that there is one. Its steps come in
// phase order, so a duel can pass from Gameplay to Results within one call.
void Room::updateBattleshipGame() {
  // This copy keeps the duel alive to the end of the call. Without a panel to slide, close runs at
  // once and endBattleshipGame replaces battleshipGame, yet g is still used for the tweens below.
  const std::shared_ptr<BattleshipGame> game = battleshipGame;
  BattleshipGame& g = *game;
  const float dt = engine::Time::deltaTime();
  const float now = engine::Time::time();
  // 1.
  if (g.refs && g.refs->backgroundRenderer) {
    if (const std::shared_ptr<engine::Material> material = g.refs->backgroundRenderer->material()) {
      const float step = g.refs->backgroundOffsetSpeed * dt;
      material->setMainTextureOffset(material->mainTextureOffset() + engine::Vector2(step, step));
    }
  }
  // 2.
  if (g.phase == BattleshipPhase::Gameplay) {
    if (g.timerScale) CorvelTween::eval(*g.timerScale, dt);
    // References, not copies: when the time limit sets the own move further down, the checks after
    // it see the new value in the same frame.
    int& ownMove = g.isAttacker ? g.attackerMove : g.defenderMove;
    int& otherMove = g.isAttacker ? g.defenderMove : g.attackerMove;
    float elapsed = now - g.startTime;
    const bool mine = ownMove != BattleshipGame::NO_MOVE;
    bool timeUp = elapsed >= g.settings.duration;
    // In the tutorial the clock stands still until the player picks: no stopwatch, no warning and
    // no move sent for being late.
    if (roomParams.tutorial && !mine) {
      setShown(GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch, false);
      elapsed = 0.0f;
      timeUp = false;
    }
    // 3.
    const int counter = std::max(0, static_cast<int>(g.settings.duration - std::floor(elapsed)));
    if (counter != g.counterShown) {
      g.counterShown = counter;
      if (engine::Text* text = GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch_Counter.get()) {
        text->text = std::to_string(counter);
      }
      // Rewinds the pulse, so that each new number jumps to double size and shrinks back.
      if (g.timerScale) g.timerScale->elapsed = 0.0f;
    }
    // The last five seconds without an own pick move the stopwatch to the warning place; a pick
    // takes it back on the next frame.
    const bool warn = !mine && g.settings.duration - elapsed <= 5.0f && !roomParams.tutorial;
    placeStopwatch(warn ? GameplayUI::SafeArea_Battleship_StopWatchWarnPos
                        : GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_StopWatchDefaultPos);
    if (GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch_Fill) {
      GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch_Fill->setFillAmount(1.0f - elapsed / g.settings.duration);
    }
    // 4.
    if (!mine && timeUp) sendOwnBattleshipMove(BattleshipGame::TIMED_OUT);
    // A peer silent well past the own move and the time limit is out of time, so the duel ends.
    if (ownMove != BattleshipGame::NO_MOVE && otherMove == BattleshipGame::NO_MOVE &&
        now >= std::max(g.ownMoveTime, g.startTime + g.settings.duration) + BATTLESHIP_SILENT_PEER_WAIT) {
      engine::logWarning("updateBattleshipGame: the opponent's move has not come; it counts as out of time");
      otherMove = BattleshipGame::TIMED_OUT;
      // Notes that one move is still owed. As moves come in order, the next one from the opponent
      // belongs to this duel, and readBattleshipMove drops it.
      ++lateBattleshipMoves;
    }
    // 5. A defender also waits for its own move back with the frames its Shield guards.
    if (ownMove != BattleshipGame::NO_MOVE && otherMove != BattleshipGame::NO_MOVE && (g.isAttacker || !g.ownEchoPending)) {
      // Counts down only while both moves are in, so a result does not follow the last move at
      // once. After the time limit the rest of the delay is skipped.
      g.enemyResponseDelay -= dt;
      if (g.enemyResponseDelay <= 0.0f || timeUp) enterBattleshipResults();
    }
  }
  // 3.
  if (g.phase == BattleshipPhase::Results && now - g.showResultsTime >= g.settings.showResultsDuration) {
    g.showResultsTime = -1.0f;
    // Leaving Results here makes this block run once for each duel; otherwise each frame would
    // start another slide.
    g.phase = BattleshipPhase::Outro;
    engine::RectTransform* panel = GameplayUI::SafeArea_Battleship.get();
    std::weak_ptr<BattleshipGame> weak = game;
    auto close = [this, weak] {
      if (const std::shared_ptr<BattleshipGame> running = weak.lock(); running && running == battleshipGame) {
        endBattleshipGame();
      }
    };
    if (panel && twPlayer) {
      CorvelTween::tweenAnchorPos(panel, *twPlayer, engine::Vector3::zero,
                                  engine::Vector3(duelPanelWidth(), 0.0f, 0.0f), BATTLESHIP_SLIDE_TWEEN_DURATION)
          ->onEnd = close;
    } else {
      close();
    }
  }
  // 4.
  for (std::size_t i = g.tweenBattleElementsScale.size(); i-- > 0;) {
    const std::shared_ptr<CorvelTween::TweenScale> tween = g.tweenBattleElementsScale[i];
    bool started = false;
    if (!tween || CorvelTween::eval(*tween, started, dt)) {
      g.tweenBattleElementsScale.erase(g.tweenBattleElementsScale.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Uncovers the opponent's move and tells the player who won. Nothing is applied yet:
// endBattleshipGame works the result out again when it closes the duel.
void Room::enterBattleshipResults() {
  BattleshipGame& g = *battleshipGame;
  g.showResultsTime = engine::Time::time();
  g.phase = BattleshipPhase::Results;
  setShown(GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch, false);
  // A defender sees the attacker's pick grow from nothing. A move out of time has no icon, so the
  // range check also guards the index.
  if (!g.isAttacker && isDuelFrame(g.attackerMove)) {
    if (engine::Image* icon = duelIcons(true)[static_cast<std::size_t>(g.attackerMove)].get()) {
      setDuelIconColour(icon, 1.0f);
      g.tweenBattleElementsScale.push_back(
          CorvelTween::tweenScale(icon->transform(), engine::Vector3::zero, engine::Vector3::one, kDuelIconTime));
    }
  }
  if (g.isAttacker && isDuelFrame(g.defenderMove)) showBattleshipShields(false);
  // Without an own pick the own icons were not shrunk by a tap, so the whole row is hidden here.
  if ((g.isAttacker ? g.attackerMove : g.defenderMove) == BattleshipGame::TIMED_OUT) {
    for (const engine::Ref<engine::Image>& icon : duelIcons(g.isAttacker)) setDuelIconColour(icon.get(), 0.0f);
  }
  bool shieldWasHit = false;
  // The result says whether the attack hit, seen the same way by both sides. It is a success for
  // the attacker when true and for the defender when false.
  const bool success = getBattleshipResult(shieldWasHit) == g.isAttacker;
  messageDisplay(Localization::lookupInDictionary(success ? "battleSuccess" : "battleFail"));
  if (shared && shared->audioLib) {
    CorvelAudio::play2D(success ? shared->audioLib->battleshipSuccess : shared->audioLib->battleshipFail, 0.0f);
  }
}

// Looks at the defender's conditions from either side: the enemy's when this client attacks, else
// the own ones. A missing enemy counts as not shielded.
bool Room::battleshipDefenderShielded() const {
  const std::vector<std::shared_ptr<Condition>>* conditions =
      battleshipGame && battleshipGame->isAttacker ? (enemyPlayer ? &enemyPlayer->conditions : nullptr) : &player.conditions;
  return conditions && std::any_of(conditions->begin(), conditions->end(), [](const std::shared_ptr<Condition>& c) {
           return c && c->id == ConditionIds::Shield;
         });
}

// Lights up the defender's pick and the guarded frames. The defender calls it when its echo
// arrives, the attacker when the result shows; own chooses between the own and the opponent's
// picture for the pick.
void Room::showBattleshipShields(bool own) {
  if (!battleshipGame) return;
  BattleshipGame& g = *battleshipGame;
  // 1.
  engine::log("battleshipGame.defenderMove: #" + std::to_string(g.defenderMove));
  engine::log("battleshipGame.defenderShields: " + inBase2(g.defenderShields));
  // 2.
  std::vector<int> positions{g.defenderMove};
  if (battleshipDefenderShielded()) {
    for (int i = 0; i < kDuelRowSize; ++i) {
      if (g.defenderShields & (1 << i)) positions.push_back(i);
    }
  }
  // 3. Only frames light up: a defender's own move out of time comes back as no frame.
  const std::vector<std::shared_ptr<engine::Sprite>> none;
  for (std::size_t j = 0; j < positions.size(); ++j) {
    if (!isDuelFrame(positions[j])) continue;
    engine::Image* icon = duelIcons(false)[static_cast<std::size_t>(positions[j])].get();
    if (!icon) continue;
    setDuelIconColour(icon, 1.0f);
    if (j == 0) {
      icon->sprite = duelSprite(shared ? shared->battleshipDefend : none, own ? 0 : 1);
    } else {
      const int colour = roomParams.selectedColor;
      icon->sprite = shared && colour >= 0 ? duelSprite(shared->shields, static_cast<std::size_t>(colour)) : nullptr;
    }
    engine::Transform* at = icon->transform();
    // The defender's tap may still be shrinking this icon when the echo comes. Two tweens on one
    // transform would pull its scale both ways, so the old one goes first.
    std::erase_if(g.tweenBattleElementsScale, [at](const std::shared_ptr<CorvelTween::TweenScale>& tween) {
      return tween && tween->transform.get() == at;
    });
    g.tweenBattleElementsScale.push_back(CorvelTween::tweenScale(at, engine::Vector3::one, kDuelIconTime));
  }
}

// Returns true for a hit. shieldWasHit is set when a guarded frame other than the defender's own
// pick took the blow, which is what uses up the Shield.
bool Room::getBattleshipResult(bool& shieldWasHit) const {
  // 1.
  shieldWasHit = false;
  if (!battleshipGame || !enemyPlayer) {
    engine::logException(std::string("getBattleshipResult has null: ") + (!battleshipGame ? "battleshipGame" : "enemyPlayer"));
    return false;
  }
  const BattleshipGame& g = *battleshipGame;
  // 2.-3.
  const int n = kDuelRowSize;
  // With pick 1 and shield bits 10100 the guarded frames are 1, 2 and 4. An attack on 1 is blocked
  // by the pick, one on 4 is blocked with shieldWasHit set, and one on 3 hits.
  std::vector<int> guarded{g.defenderMove};
  if (battleshipDefenderShielded()) {
    for (int i = 0; i < n; ++i) {
      if (g.defenderShields & (1 << i)) guarded.push_back(i);
    }
  }
  // 4.-5.
  const bool blocked = std::find(guarded.begin(), guarded.end(), g.attackerMove) != guarded.end();
  shieldWasHit = blocked && g.attackerMove != g.defenderMove;
  // A defender's move above 6 is a hit whatever the attacker did. Otherwise an attack has to be
  // unblocked and no higher than 6, so an attacker's move above 6 misses.
  return g.defenderMove > n || (!blocked && g.attackerMove <= n);
}

void Room::endBattleshipGame() {
  const std::shared_ptr<BattleshipGame> game = battleshipGame;
  if (!game) return;
  // 1.
  bool shieldWasHit = false;
  // Read before anything changes: the result needs battleshipGame still set and the Shield still
  // among the defender's conditions.
  const bool hit = getBattleshipResult(shieldWasHit);
  std::shared_ptr<Condition> shield;
  for (const std::shared_ptr<Condition>& c : player.conditions) {
    if (c && c->id == ConditionIds::Shield) {
      shield = c;
      break;
    }
  }
  // 2. Before the result: a condition that lands and covers the screen keeps the HUD closed.
  setShown(GameplayUI::SafeArea_Battleship, false);
  showGameplayUIUnlessCovered();
  setShown(TopUI::SafeArea_Menu_Button, true);
  // 3.-4.
  if (!game->isAttacker && shieldWasHit && shield) {
    removeCondition(shield);
    if (hit) {
      addConditionToPlayer(game->powerup);
    } else {
      messageDisplay(Localization::lookupInDictionary("battleDodge"));
    }
  } else if (hit) {
    // Each client adds the condition to its own player alone, so on a hit the attacker's side does
    // nothing here.
    if (!game->isAttacker) addConditionToPlayer(game->powerup);
  } else {
    messageDisplay(Localization::lookupInDictionary("battleDodge"));
  }
  // 5. The echo of an own move still on its way belongs to this duel: it is dropped on arrival.
  if (game->ownEchoPending) ++lateBattleshipEchoes;
  // Cleared even when nothing is queued, so that the next cast opens at once instead of waiting
  // behind a finished duel.
  battleshipGame = nullptr;
  if (!queuedBattleshipGames.empty()) {
    const std::shared_ptr<BattleshipGame> next = queuedBattleshipGames.front();
    queuedBattleshipGames.pop_front();
    openBattleshipGame(next);
  }
}

// Stores a relayed move in the duel it belongs to and leaves phase changes to
// updateBattleshipGame. Values are brought into range first, since they are used later as indices
// and bits.
void Room::readBattleshipMove(const NetPacket& packet) {
  const NetBattleshipMove* move = packet.payload<NetBattleshipMove>();
  if (!move) {
    engine::logError("CLIENT_BATTLESHIP_MOVE without its payload is ignored");
    return;
  }
  int fieldId = move->fieldId;
  if (!isDuelFrame(fieldId) && fieldId != BattleshipGame::TIMED_OUT) {
    engine::logWarning("CLIENT_BATTLESHIP_MOVE: the frame " + std::to_string(fieldId) + " is none; taken as out of time");
    fieldId = BattleshipGame::TIMED_OUT;
  }
  // Keeps the low six bits: 1000100 (68) becomes 100 (4), because bit 6 stands for no frame.
  const int shields = move->shieldPositions & kDuelShieldBits;
  if (shields != move->shieldPositions) {
    engine::logWarning("CLIENT_BATTLESHIP_MOVE: shield frames " + inBase2(move->shieldPositions) +
                       " reach beyond the six; taken as " + inBase2(shields));
  }
  if (move->owner) {
    // The echo of the own move, with the frames the defender's Shield guards.
    if (lateBattleshipEchoes > 0) {
      --lateBattleshipEchoes;
      engine::log("CLIENT_BATTLESHIP_MOVE: the echo of a closed duel's move is dropped");
      return;
    }
    if (!battleshipGame || !battleshipGame->ownEchoPending) {
      engine::logWarning("CLIENT_BATTLESHIP_MOVE: an own move that no duel sent changes nothing");
      return;
    }
    BattleshipGame& g = *battleshipGame;
    // Releases a defender's result, which is held back until this flag is down. The relayed move
    // then replaces the one stored at the tap, so the server's word counts.
    g.ownEchoPending = false;
    if (g.isAttacker) {
      g.attackerMove = fieldId;
    } else {
      g.defenderMove = fieldId;
      g.defenderShields = shields;
      showBattleshipShields(true);
    }
    return;
  }
  // Comes before the search for a duel; otherwise a move given up on would fill the next duel that
  // lacks one and shift each later move by one.
  if (lateBattleshipMoves > 0) {
    --lateBattleshipMoves;
    engine::logWarning("CLIENT_BATTLESHIP_MOVE: the opponent's move came after its duel gave up on it; dropped");
    return;
  }
  auto lacking = [](const std::shared_ptr<BattleshipGame>& g) {
    return g && (g->isAttacker ? g->defenderMove : g->attackerMove) == BattleshipGame::NO_MOVE;
  };
  std::shared_ptr<BattleshipGame> target;
  // The running duel is older than the queued ones, and those stand oldest first, so the first
  // match is the oldest duel without the opponent's move.
  if (lacking(battleshipGame)) {
    target = battleshipGame;
  } else if (const auto queued = std::find_if(queuedBattleshipGames.begin(), queuedBattleshipGames.end(), lacking);
             queued != queuedBattleshipGames.end()) {
    target = *queued;
  }
  if (!target) {
    engine::logWarning("CLIENT_BATTLESHIP_MOVE: an opponent's move without a duel changes nothing");
    return;
  }
  if (target->isAttacker) {
    target->defenderMove = fieldId;
    // Shield frames come with a defender's move, so they are stored when the opponent defends and
    // left alone when it attacks.
    target->defenderShields = shields;
  } else {
    target->attackerMove = fieldId;
  }
}
