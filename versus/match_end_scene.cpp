// The match-end scene: scene start, the frame's steps (overlay and leaving, awards, tutorial
// restart, rematch wait), the buttons and the reveal of the awards.
#include <cmath>

#include "backend/globals.h"
#include "backend/net/net_client.h"
#include "backend/services/services.h"
#include "cosmetics/menu_looks.h"
#include "engine/log.h"
#include "engine/render/animator.h"
#include "engine/time.h"
#include "framework/localization/localization.h"
#include "framework/tween/ease_curve.h"
#include "framework/tween/tween_create.h"
#include "match/room.h"
#include "menu/menu.h"
#include "ui/corvel_ui.h"
#include "ui/screens/match_end_ui.h"
#include "ui/screens/menu_background_ui.h"
#include "versus/match_end.h"
#include "versus/match_start.h"

ENGINE_DEFINE_COMPONENT(MatchEnd)

namespace {

const engine::Color PREMIUM_NAME_COLOR{1.0f, 0.68f, 0.062f, 1.0f};
const engine::Color CLEAR_WHITE{1, 1, 1, 0};
const engine::Color WHITE{1, 1, 1, 1};

// Tolerates a null part, so a scene without some optional element needs no check at the call.
void show(engine::Component* part, bool visible) {
  if (part) part->gameObject()->setActive(visible);
}

// A connection without `cc` gives a default package, and absent item or colour lists become empty
// ones.
PlayerDataPackage lookOf(const NetConnection& connection) {
  PlayerDataPackage look;
  if (!connection.cc) return look;
  look.itemsEquiped = connection.cc->itemsEquiped.value_or(std::vector<int32_t>{});
  look.colorIds = connection.cc->colorIds.value_or(std::vector<int32_t>{});
  look.characterIsFemale = connection.cc->characterIsFemale;
  return look;
}

void setAnimatorBool(engine::GameObject* model, const char* parameter) {
  if (!model) return;
  if (engine::Animator* animator = model->getComponentInChildren<engine::Animator>()) animator->setBool(parameter, true);
}

// Appends the tween to the chain: the first goes to the player, each later one after the last.
struct RevealChain {
  // Held by reference, so the first tween added lands in the caller's player itself.
  CorvelTween::Autoplayer& player;
  CorvelTween::TweenRef last;

  // Adding A, B and C gives the player A alone, with B in A's chains and C in B's. Only A starts
  // by itself; the others wait for their predecessor.
  void add(const CorvelTween::TweenRef& tween) {
    if (last) {
      last->chains.push_back(tween);
    } else {
      player.tweens.push_back(tween);
    }
    last = tween;
  }
};

}  // namespace

// Prepares the scene in an order that matters: the UI bindings are made before anything reads
// them, the two players are filled in from the connections, and the tutorial's reconnect comes
// last because it overrides the awards label set before it.
void MatchEnd::start() {
  Globals::init(fontSwap.get());
  CorvelUI::disabled = false;  // the room's end of match left it set
  // The delegate is stored outside this component, so it holds a Ref and tests it before each
  // call.
  engine::Ref<MatchEnd> self(this);
  CorvelUI::addButtonClickDelegate([self](engine::Button* button) {
    if (self) self->gameButtonClick(button);
  });
  twPlayer = CorvelTween::Autoplayer();
  if (audioLib) soundtrack = CorvelAudio::play2D(audioLib->Music, 0.0f);
  MatchEndUI::init();
  // The scene opens fully black; stepOverlay then fades the overlay out.
  if (MatchEndUI::BlackOverlay) MatchEndUI::BlackOverlay->color = engine::Color(0, 0, 0, 1);
  MenuBackgroundUI::init();
  if (engine::RawImage* pattern = MenuBackgroundUI::Pattern.get()) {
    // update() scrolls the texture offset of this material each frame, so the pattern gets its own
    // copy and other users of the shared material stay still.
    pattern->material = pattern->material ? std::make_shared<engine::Material>(*pattern->material)
                                          : std::make_shared<engine::Material>();
  }
  // Turns the diagonal (1, 1) by 210 degrees: with cosine -0.866 and sine -0.5 the direction is
  // about (-0.366, -1.366), mostly downwards in texture space. It isn't normalised; its length
  // stays at the square root of two.
  const float angle = 210.0f * static_cast<float>(M_PI) / 180.0f;
  patternDir = engine::Vector2(std::cos(angle) - std::sin(angle), std::sin(angle) + std::cos(angle));

  const MatchEndParams& params = matchEndParams;
  NetClient* net = NetClient::instance.get();
  // Names, badges, the awards side and the rematch offer all need both players. Without exactly
  // two filled connections the block is skipped, and ignoreAwards stays false.
  if (net && net->connections && net->connections->size() == 2 && (*net->connections)[0] && (*net->connections)[1]) {
    const std::vector<std::optional<NetConnection>>& connections = *net->connections;
    // Kept for the rematch wait, where the server reports the answers as player 1 and player 2,
    // not as own and other.
    isPlayer1 = connections[0]->isLocal;
    const NetConnection& local = isPlayer1 ? *connections[0] : *connections[1];
    const NetConnection& other = isPlayer1 ? *connections[1] : *connections[0];
    const bool localWon = local.mmId == params.winnerId;
    setPlayerData(localWon, lookOf(local), local.authenticatedName, local.cc ? local.cc->keys : 0,
                  local.cc && local.cc->premium, local.isLocal);
    // Bot items, when the room has them, replace the look taken from the opponent's connection;
    // name, keys and premium still come from the connection.
    setPlayerData(!localWon, Room::roomParams.botItems ? *Room::roomParams.botItems : lookOf(other),
                  other.authenticatedName, other.cc ? other.cc->keys : 0, other.cc && other.cc->premium,
                  other.isLocal);
    show(MatchEndUI::SafeArea_Loser_Forfeited.get(), params.loserForfeited || params.loserDisconnected);
    if (MatchEndUI::SafeArea_Loser_Forfeited) {
      // Forfeit takes precedence when both flags are set. With neither set the text is still
      // written, but its label has just been hidden.
      MatchEndUI::SafeArea_Loser_Forfeited->text =
          Localization::lookupInDictionary(params.loserForfeited ? "forfeited" : "disconnected");
    }
    if (localWon) {
      if (audioLib) applause = CorvelAudio::play2D(audioLib->applause, 0.0f);
      Menu::menuParams.lastMatchWon = true;
    }
    // A friendly match, or a local loss by forfeit or disconnection, settles the awards at once,
    // which also lets clicks through. A local winner whose opponent forfeited still gets awards.
    if (params.friendly || (!localWon && (params.loserForfeited || params.loserDisconnected))) {
      ignoreAwards = true;
      show(MatchEndUI::SafeArea_LoadingAwards.get(), false);
    }
    if (engine::RectTransform* panel = MatchEndUI::SafeArea_Awards.get()) {
      // Pivot and both anchors share one side, so the panel hangs on the right edge after a win
      // and on the left after a loss. The offset of 5 points inwards in both cases, hence the
      // change of sign.
      const float side = localWon ? 1.0f : 0.0f;
      panel->setPivot(engine::Vector2(side, 0.5f));
      panel->setAnchorMin(engine::Vector2(side, 0.0f));
      panel->setAnchorMax(engine::Vector2(side, 1.0f));
      panel->setAnchoredPosition(engine::Vector2(localWon ? -5.0f : 5.0f, -38.7f));
    }
    // The rematch needs a live connection to the server, so a local player who lost it gets no
    // offer.
    if (params.friendly && !params.loserDisconnected) {
      waitForReconnect = true;
      show(MatchEndUI::SafeArea_Reconnect.get(), true);
      show(MatchEndUI::SafeArea_Reconnect_FriendDeclined.get(), false);
      show(MatchEndUI::SafeArea_Reconnect_Waiting.get(), false);
      show(MatchEndUI::SafeArea_Reconnect_Connecting.get(), false);
    }
  }
  setAnimatorBool(winnerGO.get(), "winner");
  setAnimatorBool(loserGO.get(), "loser");
  Services* services = Services::instance.get();
  // Requests on this scene run in the background behind its own label; Back turns the spinner on
  // again.
  if (services) services->dontShowSpinner = true;
  // Counts as a first try, so the first refresh comes more than two seconds after the scene
  // starts.
  lastAwardsTryTime = engine::Time::time();
  // The parameters are static and outlive the scene; without the reset, a first win from an
  // earlier match would still be there for the menu.
  matchEndParams.firstWinOfTheDayAward.reset();
  // A tutorial lost this way has ignoreAwards set above and its label hidden; here the same label
  // is shown again, now with the reconnecting text.
  if (Room::roomParams.tutorial && params.loserDisconnected) {
    reloadTutorial = true;
    show(MatchEndUI::SafeArea_LoadingAwards.get(), true);
    if (MatchEndUI::SafeArea_LoadingAwards)
      MatchEndUI::SafeArea_LoadingAwards->text = Localization::lookupInDictionary("reconnecting");
    // tryReconnect asks for a token, so it waits while another request is pending; restartTutorial
    // then makes the attempt later.
    if (services && !services->request) tryReconnect();
  }
}

// Fills one side of the screen, chosen by `winner`; called once for each player. The parts are
// looked up separately, so a missing one leaves the others filled.
void MatchEnd::setPlayerData(bool winner, const PlayerDataPackage& data, const std::string& name, int keys,
                             bool premium, bool isLocal) {
  MenuLooks::applyPlayerItems(winner ? winnerGO.get() : loserGO.get(), data, false);
  engine::Text* nameText = winner ? MatchEndUI::SafeArea_Winner_Name.get() : MatchEndUI::SafeArea_Loser_Name.get();
  if (nameText) {
    // In the tutorial the given name is ignored and a localised "player" or "opponent" is shown.
    nameText->text = Room::roomParams.tutorial ? Localization::lookupInDictionary(isLocal ? "player" : "opponent") : name;
    nameText->color = premium ? PREMIUM_NAME_COLOR : WHITE;
  }
  engine::Image* badge = winner ? MatchEndUI::SafeArea_Winner_Badge.get() : MatchEndUI::SafeArea_Loser_Badge.get();
  if (badge && graphicLib) badge->sprite = graphicLib->getBadge(keys, premium);
  // The shine is switched both ways, so a badge enabled in the scene goes dull for a player
  // without premium.
  if (auto* shine = badge ? badge->getComponent<engine::ShineEffect>() : nullptr) shine->setEnabled(premium);
  engine::Text* badgeText =
      winner ? MatchEndUI::SafeArea_Winner_Badge_Text.get() : MatchEndUI::SafeArea_Loser_Badge_Text.get();
  // Integer division drops the remainder: 57 keys show as 5, and fewer than 10 show as 0.
  if (badgeText) badgeText->text = std::to_string(keys / 10);
}

// Runs the frame's steps in order: overlay, awards request, its result, the retry, then one of the
// two network waits, and the tweens last. Finished requests are taken before the retry so that a
// slot freed in this frame can be used at once.
void MatchEnd::update() {
  Globals::update(false);
  if (engine::RawImage* pattern = MenuBackgroundUI::Pattern.get(); pattern && pattern->material) {
    pattern->material->setMainTextureOffset(pattern->material->mainTextureOffset() +
                                            patternDir * 0.01f * engine::Time::deltaTime());
  }
  stepOverlay();
  Services* services = Services::instance.get();
  // Awards waiting at the backend are fetched only where the scene shows them.
  if (services && !ignoreAwards && PlayerData::instance && PlayerData::instance->hasUnretrievedMatchAwards) {
    services->getMatchAwards();
    // Setting the time three seconds ahead delays the next refresh: with a fetch at 10 s this
    // holds 13, and the two-second retry comes due only after 15 s.
    lastAwardsTryTime = engine::Time::time() + 3.0f;
  }
  takeRequest();
  if (services && !awardsSettled() && engine::Time::time() - lastAwardsTryTime > AWARDS_RETRY_SECONDS &&
      !services->request) {
    // A refresh is the way to learn that awards have become available; it repeats until they are
    // settled, and not while any request is pending.
    services->refresh();
    lastAwardsTryTime = engine::Time::time();
  }
  // Both waits empty the same packet queue, so only one may run in a frame; the tutorial restart
  // goes first.
  if (reloadTutorial) {
    restartTutorial();
  } else if (waitForReconnect) {
    waitForRematch();
  }
  // Comes last so that a reveal built by takeRequest in this frame starts without waiting for the
  // next one.
  CorvelTween::autoplay(twPlayer, -1);
}

// Moves the overlay towards black while a scene load exists and towards clear otherwise, and
// releases the held scene once the screen is dark enough.
void MatchEnd::stepOverlay() {
  engine::Image* overlay = MatchEndUI::BlackOverlay.get();
  if (!overlay) return;
  // The frame time is capped at a sixtieth of a second, so a step is at most 3 * 0.0167 = 0.05 and
  // a full fade takes about 20 frames or more. A long loading hitch can't make the overlay jump.
  const float step = BLACK_OVERLAY_FADE_SPEED * std::min(0.016666668f, engine::Time::deltaTime());
  const float target = sceneLoadingAO ? 1.0f : 0.0f;
  float& alpha = overlay->color.a;
  // Within one step of the target the alpha snaps to it; otherwise it would swing around the
  // target by a fraction of a step.
  alpha = std::fabs(target - alpha) <= step ? target : alpha + (target > alpha ? step : -step);
  // The next scene needs all three: a load under way, an overlay darker than LEAVE_ALPHA and a
  // progress of at least 0.9. Until then this returns and tries again next frame.
  if (!sceneLoadingAO || alpha <= LEAVE_ALPHA || sceneLoadingAO->progress() < 0.9f) return;
  if (applause) CorvelAudio::stop(applause);
  Menu::soundtrack = soundtrack;  // the music plays on into the next scene
  sceneLoadingAO->setAllowSceneActivation(true);
}

// Takes finished requests of the kinds this scene makes. A request still in progress, or one with
// another job, stays in the slot untouched.
void MatchEnd::takeRequest() {
  Services* services = Services::instance.get();
  if (!services || !services->request || services->request->result == RequestResult::InProgress) return;
  // Copied because the request is released below.
  const RequestJob job = services->request->job;
  if (job == RequestJob::GetMatchAwards) {
    if (services->request->result == RequestResult::Succeded) {
      // A success without awards leaves grabbedAwards false, so the loading label stays up and
      // update() goes on refreshing.
      if (services->matchAwards) {
        showRewards(*services->matchAwards);
        matchEndParams.firstWinOfTheDayAward = services->matchAwards->firstWinOfTheDay;
        grabbedAwards = true;
      }
      show(MatchEndUI::SafeArea_Awards.get(), grabbedAwards);
      show(MatchEndUI::SafeArea_LoadingAwards.get(), !grabbedAwards && !ignoreAwards);
    }
    // Cleared after a failure too; a finished request left here would block every later refresh.
    services->request = nullptr;
  } else if (job == RequestJob::Refresh || job == RequestJob::GetToken) {
    // Nothing is read from these results here: restartTutorial picks the token up from Services,
    // and update() looks at the player data.
    services->request = nullptr;
  }
}

// Starts the connection and the token request side by side. restartTutorial joins the lobby once
// both are there, whichever finishes first.
void MatchEnd::tryReconnect() {
  Services* services = Services::instance.get();
  // Stamped before anything is tried, so attempts stay spaced even when no matchmaking host is
  // known.
  lastConnectTry = engine::Time::realtimeSinceStartup();
  if (services && !services->matchmakingHost.empty())
    NetClient::connect(services->matchmakingHost, services->matchmakingPort);
  if (services) services->getToken("tutorial");
}

// A step of the tutorial restart, run each frame: reconnect while disconnected, join with the
// token once connected, then load the room when the server reports a match. Any other status
// simply waits.
void MatchEnd::restartTutorial() {
  NetClient* net = NetClient::instance.get();
  // A missing client counts as disconnected, so `net` is known to be set in the connected branch.
  const NetStatus status = net ? net->status : NetStatus::Disconnected;
  Services* services = Services::instance.get();
  if (status == NetStatus::Connected) {
    if (services && services->token) {
      NetClient::joinLobby("", services->backendUserId, *services->token);
      // The token is used up by the join; left in place it would send another join every frame.
      services->token.reset();
    }
    while (!net->packets.empty()) {
      NetPacket packet = std::move(net->packets.front());
      net->packets.pop_front();
      const NetMatchFoundData* found =
          packet.message == NetMessage::SERVER_MATCH_FOUND ? packet.payload<NetMatchFoundData>() : nullptr;
      // Other messages are dropped, as is a second match found while a scene is loading. The
      // packet has already left the queue, so the loop still ends.
      if (!found || sceneLoadingAO) continue;
      engine::log("Found match");
      // The match parameters come first: the scene to load is read from their playTheme after both
      // calls.
      MatchStart::setMatchStartParams(*found, std::nullopt, false);
      MatchStart::setRoomParamsForTutorial();
      CorvelAudio::stop(soundtrack);
      if (!MatchStart::matchStartParams.playTheme.empty()) loadHeld(MatchStart::matchStartParams.playTheme);
    }
  } else if (status == NetStatus::Disconnected && services && !services->request &&
             engine::Time::realtimeSinceStartup() - lastConnectTry > RECONNECT_SECONDS) {
    // Tried again at most every three seconds of real time, and not while a token request is still
    // pending.
    tryReconnect();
  }
}

// A step of the friendly rematch, run each frame until the connection drops, the player says no or
// the next scene takes over.
void MatchEnd::waitForRematch() {
  NetClient* net = NetClient::instance.get();
  if (!net || net->status != NetStatus::Connected) {
    show(MatchEndUI::SafeArea_Reconnect_FriendDeclined.get(), true);
    show(MatchEndUI::SafeArea_Reconnect_Buttons.get(), false);
    show(MatchEndUI::SafeArea_Reconnect_Waiting.get(), false);
    show(MatchEndUI::SafeArea_Reconnect_Connecting.get(), false);
    // Ending the wait lets Back answer again, since gameButtonClick refuses it while
    // waitForReconnect is set.
    waitForReconnect = false;
    return;
  }
  while (!net->packets.empty()) {
    NetPacket packet = std::move(net->packets.front());
    net->packets.pop_front();
    if (const NetReconnectStatus* status = packet.payload<NetReconnectStatus>();
        status && packet.message == NetMessage::RECONNECT_STATUS) {
      // The packet lists the answers by player number. If player 2 is local with player1Status
      // true and player2Status false, own is false and other true, so the buttons stay up.
      const bool own = isPlayer1 ? status->player1Status : status->player2Status;
      const bool other = isPlayer1 ? status->player2Status : status->player1Status;
      // Exactly one of the three is visible: the buttons until the own yes, the waiting text until
      // the other's, and the connecting text once both agree.
      show(MatchEndUI::SafeArea_Reconnect_Buttons.get(), !own);
      show(MatchEndUI::SafeArea_Reconnect_Waiting.get(), own && !other);
      show(MatchEndUI::SafeArea_Reconnect_Connecting.get(), own && other);
    } else if (const NetMatchFoundData* found = packet.payload<NetMatchFoundData>();
               found && packet.message == NetMessage::SERVER_MATCH_FOUND && !sceneLoadingAO) {
      show(MatchEndUI::SafeArea_Reconnect_Buttons.get(), false);
      show(MatchEndUI::SafeArea_Reconnect_Waiting.get(), false);
      show(MatchEndUI::SafeArea_Reconnect_Connecting.get(), true);
      // The sound is handed on as a copy when there is one, so the next scene can take up the
      // running music.
      MatchStart::setMatchStartParams(*found, soundtrack ? std::optional<CorvelSound>(*soundtrack) : std::nullopt, true);
      loadHeld("MatchStart");
    }
  }
}

// Begins loading a scene but holds its activation. Setting sceneLoadingAO is what starts the fade
// to black, and stepOverlay lifts the hold at its end.
void MatchEnd::loadHeld(const std::string& scene) {
  sceneLoadingAO = engine::SceneManager::loadSceneAsync(scene);
  if (sceneLoadingAO) {
    sceneLoadingAO->setAllowSceneActivation(false);
  } else {
    // With no load under way the overlay stays clear and Back can be pressed again.
    engine::logError("MatchEnd: the scene " + scene + " cannot be loaded");
  }
}

// Handles Back and the two rematch buttons. Clicks before the awards are settled are dropped, not
// queued.
void MatchEnd::gameButtonClick(engine::Button* button) {
  if (!button || !awardsSettled()) return;
  if (button == MatchEndUI::Back.get()) {
    // Back is refused while a rematch is being decided, a load is running or the tutorial is
    // restarting, as each of these picks the next scene itself.
    if (waitForReconnect || sceneLoadingAO || reloadTutorial) return;
    if (NetClient::instance) NetClient::instance->connections.reset();
    if (Services::instance) Services::instance->dontShowSpinner = false;
    loadHeld("Menu");
    return;
  }
  if (!waitForReconnect) return;
  const bool yes = button == MatchEndUI::SafeArea_Reconnect_Buttons_Yes.get();
  const bool no = button == MatchEndUI::SafeArea_Reconnect_Buttons_No.get();
  if (!yes && !no) return;
  auto signal = std::make_shared<NetReconnectSignal>();
  // Exactly one of the two flags is true, since other buttons have returned above.
  signal->wantsToReconnect = yes;
  signal->wantsToDisconnect = no;
  NetClient::sendPacketToServer(NetMessage::RECONNECT_SIGNAL, std::move(signal));
  // After a yes nothing changes here: the buttons go away when the server's status packet reports
  // the answer.
  if (no) {
    // The server may keep the connection after a no: the wait ends here, so Back answers.
    show(MatchEndUI::SafeArea_Reconnect_Buttons.get(), false);
    waitForReconnect = false;
  }
}

// Builds the reveal as one chain in the order win rewards, first win of the day, daily rewards.
// Each panel is hidden now and switched on by a tween in the chain, and its pictures fade in after
// it.
void MatchEnd::showRewards(const MatchAwards& rewards) {
  RevealChain chain{twPlayer, nullptr};
  CorvelTween::Extras eased;
  eased.easeCurve = CorvelTween::EaseCurve::EaseInOut();
  MenuAudioLib* audio = audioLib.get();
  // Plays the sound as the tween ends. It takes the tween's onEnd, so a tween that needs its own
  // end action can't pass through here.
  auto withSound = [audio](const CorvelTween::TweenRef& tween) {
    tween->onEnd = [audio] {
      if (audio) CorvelAudio::playRandom2D(audio->IncomingRewards, 0.0f);
    };
    return tween;
  };
  auto activation = [&chain](engine::Component* panel) {
    // A tween of almost no length, used only for its end: the panel switches on when the chain
    // reaches it, not while the chain is being built.
    auto tween = CorvelTween::tweenFloat(0.0f, 1.0f, 0.0001f);
    // A missing panel gives an empty Ref, and the tween still takes its place in the chain without
    // effect.
    engine::Ref<engine::GameObject> target(panel ? panel->gameObject() : nullptr);
    tween->onEnd = [target] {
      if (target) target->setActive(true);
    };
    chain.add(tween);
  };
  auto fade = [&](engine::Image* image, float multiplier) {
    if (!image) return;
    // Made transparent now because its tween may start much later; without this the picture would
    // show in full as soon as its panel opens.
    image->color = CLEAR_WHITE;
    chain.add(withSound(CorvelTween::tweenCol(image, CLEAR_WHITE, WHITE, REWARD_FADE_SECONDS * multiplier, eased)));
  };

  show(MatchEndUI::SafeArea_Awards_WinRewardsPanel.get(), false);
  // A lootbox of -1 means no chest; the panel opens for keys, for a chest or for both.
  if (rewards.winKeys > 0 || rewards.lootbox != -1) {
    activation(MatchEndUI::SafeArea_Awards_WinRewardsPanel.get());
    show(MatchEndUI::SafeArea_Awards_WinRewardsPanel_WinRewards.get(), rewards.winKeys > 0);
    const auto& keys = MatchEndUI::SafeArea_Awards_WinRewardsPanel_WinRewards_Image_List;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // Pictures beyond the number of keys are hidden, and keys beyond the number of pictures are
      // not shown.
      const bool shown = static_cast<int>(i) < rewards.winKeys;
      show(keys[i].get(), shown);
      // The keys share one fade time: with 4 keys each takes 0.2 / 4 = 0.05 s, so the row takes
      // 0.2 s however many there are. The division is reached only with at least one key.
      if (shown) fade(keys[i].get(), 1.0f / static_cast<float>(rewards.winKeys));
    }
    engine::Image* chest = MatchEndUI::SafeArea_Awards_WinRewardsPanel_Lootbox.get();
    // Checks the index before it is used below. An unknown kind is logged and its picture hidden,
    // while the rest of the reveal goes on.
    const bool known = graphicLib && rewards.lootbox >= 0 &&
                       static_cast<std::size_t>(rewards.lootbox) < graphicLib->chestsClose.size();
    if (rewards.lootbox != -1 && !known) engine::logError("MatchEnd: no picture of the chest kind " + std::to_string(rewards.lootbox));
    show(chest, known);
    if (known && chest) {
      chest->sprite = graphicLib->chestsClose[static_cast<std::size_t>(rewards.lootbox)].image;
      fade(chest, 1.0f);
    }
  }
  show(MatchEndUI::SafeArea_Awards_FirstWinOfDayPanel.get(), false);
  if (rewards.firstWinOfTheDay) {
    // Added before the fade, so the panel is already active when its picture starts to appear.
    activation(MatchEndUI::SafeArea_Awards_FirstWinOfDayPanel.get());
    fade(MatchEndUI::SafeArea_Awards_FirstWinOfDayPanel_Lootbox.get(), 1.0f);
  }
  show(MatchEndUI::SafeArea_Awards_DailyRewardsPanel.get(), false);
  // Keys and gold share this panel; either one opens it, and the part without an award is hidden.
  if (rewards.dailyKeys > 0 || rewards.keysGold > 0) {
    activation(MatchEndUI::SafeArea_Awards_DailyRewardsPanel.get());
    show(MatchEndUI::SafeArea_Awards_DailyRewardsPanel_DailyKeys.get(), rewards.dailyKeys > 0);
    const auto& keys = MatchEndUI::SafeArea_Awards_DailyRewardsPanel_DailyKeys_Image_List;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const bool shown = static_cast<int>(i) < rewards.dailyKeys;
      show(keys[i].get(), shown);
      // The same sharing as for the win keys: 2 daily keys take 0.1 s each.
      if (shown) fade(keys[i].get(), 1.0f / static_cast<float>(rewards.dailyKeys));
    }
    show(MatchEndUI::SafeArea_Awards_DailyRewardsPanel_DailyGold.get(), rewards.keysGold > 0);
    if (rewards.keysGold > 0) {
      MatchEndUI::SafeArea_Awards_DailyRewardsPanel_DailyGold_KeyText->text = "x" + std::to_string(rewards.keysToGold);
      MatchEndUI::SafeArea_Awards_DailyRewardsPanel_DailyGold_GoldText->text = "x" + std::to_string(rewards.keysGold);
      engine::Image* keyImage = MatchEndUI::SafeArea_Awards_DailyRewardsPanel_DailyGold_KeyImage.get();
      engine::Image* goldImage = MatchEndUI::SafeArea_Awards_DailyRewardsPanel_DailyGold_GoldImage.get();
      engine::Text* keyText = MatchEndUI::SafeArea_Awards_DailyRewardsPanel_DailyGold_KeyText.get();
      engine::Text* arrow = MatchEndUI::SafeArea_Awards_DailyRewardsPanel_DailyGold_Arrow.get();
      engine::Text* goldText = MatchEndUI::SafeArea_Awards_DailyRewardsPanel_DailyGold_GoldText.get();
      // Captures the pointers by value, because the tween calls it long after this method has
      // returned. A null part is skipped.
      auto paint = [=](const engine::Color& color) {
        if (keyImage) keyImage->color = color;
        if (goldImage) goldImage->color = color;
        if (keyText) keyText->color = color;
        if (arrow) arrow->color = color;
        if (goldText) goldText->color = color;
      };
      paint(CLEAR_WHITE);
      // One tween drives all five parts, so they appear together and the sound plays once;
      // separate fades would run one after another in the chain.
      auto gold = CorvelTween::tweenFloat(0.0f, 1.0f, REWARD_FADE_SECONDS, eased);
      // Only the alpha differs between the two colours, so t = 0.5 gives white at half opacity.
      gold->onEval = [paint](const float& t) { paint(engine::Color::lerp(CLEAR_WHITE, WHITE, t)); };
      chain.add(withSound(gold));
    }
  }
}

void MatchEnd::onApplicationPause(bool paused) {
  // Only the pause is handled here; resuming happens when the focus returns.
  if (paused) Globals::pause();
}

void MatchEnd::onApplicationFocus(bool focused) {
  if (focused) {
    Globals::unpause();
  } else {
    Globals::pause();
  }
}

// The counterpart of Globals::init in start(); leaving for another scene does not come through
// here.
void MatchEnd::onApplicationQuit() { Globals::destroy(); }
