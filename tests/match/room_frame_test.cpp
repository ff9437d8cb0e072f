// The room's frame: which steps run in each phase, the overlay fades, the HUD re-layout after a
// rotation, the exit step's hold on the match-end scene, the countdown, footsteps, the mixer fades,
// input blocks, the application's hooks and the debug reload.
#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/time.h"
#include "framework/tween/tween_create.h"
#include "tests/support/log_capture.h"
#include "tests/support/room_harness.h"
#include "ui/corvel_safe_area.h"
#include "ui/screens/countdown_ui.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/top_ui.h"

namespace {

using testing_support::LogCapture;
using testing_support::RoomSceneTest;
using RoomFrame = RoomSceneTest;

// Turns the device (and the simulated safe area) to `to`, and back at the end, for the rooms of
// later tests.
class DeviceTurn {
 public:
  // The members below are initialised before this body runs, so they hold the orientations from
  // before the turn.
  explicit DeviceTurn(engine::ScreenOrientation to) {
    engine::Device::setOrientation(to);
    CorvelSafeArea::SimOrientation = to;
  }
  ~DeviceTurn() {
    engine::Device::setOrientation(device_);
    CorvelSafeArea::SimOrientation = simulated_;
  }
  // A copy would put the old orientation back when it is destroyed, while the first object's turn
  // should still hold.
  DeviceTurn(const DeviceTurn&) = delete;
  DeviceTurn& operator=(const DeviceTurn&) = delete;

 private:
  engine::ScreenOrientation device_ = engine::Device::orientation();
  engine::ScreenOrientation simulated_ = CorvelSafeArea::SimOrientation;
};

// Each case brings a new room into one phase, traces a single frame and checks the numbers of the
// steps that ran. A step in neither list is left open, so a case names only what its phase
// decides.
TEST_F(RoomFrame, GuardsFollowThePhase) {
  struct Case {
    const char* name;
    bool multiplayer;
    const char* tree;  // none: a test room without a door
    int difficulty;
    bool tutorial;
    void (*prepare)(Room&);  // after the start-up, before the frame traced
    std::vector<int> ran, skipped;
  };
  constexpr const char* kOffice = "DetectiveOffice/5/office.tree";
  constexpr const char* kTutorial = "Tutorial/DetectiveOffice/1/tutorial.tree";
  // The plus turns the lambda into a plain function pointer, the type of prepare.
  const auto nothing = +[](Room&) {};
  // Always: time, input, hooks, orientation, the puzzles and the tween player last; the network
  // step only in a match, the fade only while it runs, the avatar steps never without an avatar,
  // its footsteps only while it walks.
  const std::vector<Case> cases{
      {"single player, fading in", false, nullptr, 1, false, nothing,
       {1, 2, 4, 7, 11, 17, 40}, {3, 5, 8, 9, 10, 12, 27, 29, 31, 33, 34}},
      {"match, waiting for the server", true, nullptr, 1, false, nothing,
       {1, 2, 4, 7, 8, 17, 40}, {5, 9, 10, 11, 12, 27, 29, 31, 33, 34}},
      // The tutorial's step ends the countdown before the countdown's own step.
      {"tutorial, its countdown ended at once", false, kTutorial, 1, true, +[](Room&) { engine::Host::step(19); },
       {5}, {8, 9, 10, 11, 12, 27}},
      {"match, the avatar standing", true, kOffice, 5, false, nothing, {8, 27, 29, 31}, {5, 11, 12, 34}},
      {"match, the avatar walking", true, kOffice, 5, false,
       +[](Room& r) {
         EnemyPlayer& enemy = *r.enemyPlayer;
         // The avatar counts as walking only with a target and a path to it, so all three fields
         // are set: a point 2 units along x, which is also the only point of the curve.
         enemy.moving = true;
         enemy.targetPos = enemy.go->transform()->position() + engine::Vector3(2.0f, 0.0f, 0.0f);
         enemy.curvePoints = {enemy.targetPos};
       },
       {27, 31, 34}, {}},
      {"ending", false, nullptr, 1, false,
       +[](Room& r) {
         // The fade-in is ended by hand, because a new room is still fading in and step 11 would
         // run.
         r.roomFadeIn = false;
         r.exitProcess = std::make_unique<ExitProcess>();
       },
       {9}, {10, 11}},
      {"reloading", false, nullptr, 1, false,
       +[](Room& r) {
         r.roomFadeIn = false;
         TopUI::Overlay->color.a = 0.0f;  // the reload's fade to black takes more than the frame traced
         r.reloadRoom(RoomGenProcedure::SegTesting, "", "", -1, false);
       },
       {10}, {9, 11}},
      {"the temple's sand", false, nullptr, 1, false,
       +[](Room& r) { r.egyptianTemple = std::make_unique<EgyptianTemple>(); }, {33}, {27}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The parameters are static, and a case may change them (the reload writes its own procedure),
    // so each case begins from the defaults.
    Room::roomParams = RoomParams();
    Room::roomParams.roomGenProcedure = RoomGenProcedure::SegTesting;
    Room::roomParams.seed = 3;
    Room::roomParams.difficulty = c.difficulty;
    Room::roomParams.tutorial = c.tutorial;
    // Handed over before start(), since the room is built from the tree while it starts.
    if (c.tree) handOverTree(c.tree);
    MatchStart::isMultiplayer = c.multiplayer;
    NetClient::instance->status = NetStatus::Connecting;  // not lost: the match goes on
    ASSERT_NE(start(), nullptr);
    // The avatar needs both a match and a tree: the tutorial has a tree but no match, and the
    // match that waits for the server has no tree.
    ASSERT_EQ(room->enemyPlayer != nullptr, c.tree && c.multiplayer);
    c.prepare(*room);
    // Only this frame is traced; steps run by the start or by prepare do not count.
    const std::vector<int> steps = frame();
    for (int step : c.ran) EXPECT_TRUE(ran(steps, step)) << step;
    for (int step : c.skipped) EXPECT_FALSE(ran(steps, step)) << step;
    // The steps must run in the order of their numbers, which is what lets a later step rely on an
    // earlier one in the same frame.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  }
}

TEST_F(RoomFrame, AGameStartReadInTheNetworkStepFadesThatFrame) {
  MatchStart::isMultiplayer = true;
  NetClient::instance->status = NetStatus::Connected;
  ASSERT_NE(start(), nullptr);
  // Queued before the frame, so step 8 reads it and sets the fade going in time for step 11 of the
  // same frame.
  NetClient::instance->packets.push_back(NetPacket{NetMessage::SERVER_GAME_START, nullptr});
  const float before = TopUI::Overlay->color.a;
  const std::vector<int> steps = frame();
  EXPECT_TRUE(ran(steps, 8));
  EXPECT_TRUE(ran(steps, 11)) << "the fade step comes after the network step";
  EXPECT_LT(TopUI::Overlay->color.a, before);
}

TEST_F(RoomFrame, AFadeTakesTwentyFramesAtAnyRateFromSixty) {
  struct Case {
    float step;
    int frames;
  };
  // At 1/120 s the single-precision steps of 0.025 leave a sliver above 0 after the 40th: a 41st.
  for (const Case c : {Case{1.0f / 20.0f, 20}, Case{1.0f / 60.0f, 20}, Case{1.0f / 120.0f, 41}}) {
    SCOPED_TRACE(c.frames);
    engine::Host::setFixedStep(c.step);
    // One step at the new rate, so that the first fade call already works with the new frame time.
    engine::Host::step(1);
    // No room is started in this test, so nothing but the loop below moves this overlay.
    TopUI::Overlay = engine::GameObject::create("Overlay")->addComponent<engine::Image>();
    TopUI::Overlay->color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    int frames = 0;
    // The call that returns 0 ends the loop before it is counted, hence the frames + 1 below. The
    // limit of 100 stops a fade that never reaches exactly 0.
    while (Room::overlayTowards(0.0f) != 0.0f && frames < 100) {
      ++frames;
      engine::Host::step(1);
    }
    EXPECT_EQ(frames + 1, c.frames) << "exactly 0 is reached";
    EXPECT_EQ(TopUI::Overlay->color.r, 0.0f);
    // The pointer is static, so it is cleared rather than left on this test's object.
    TopUI::Overlay = nullptr;
  }
}

TEST_F(RoomFrame, TheFadeInEndsInPlayForATestRoom) {
  ASSERT_NE(start(), nullptr);
  // The start already ran the first of the 20 fade frames, so 18 more make 19 and leave the fade
  // one frame short.
  for (int i = 0; i < 18; ++i) frame();
  EXPECT_TRUE(room->roomFadeIn) << "19 frames in, the start-up's own included";
  const std::vector<int> last = frame();
  EXPECT_TRUE(ran(last, 11));
  EXPECT_FALSE(room->roomFadeIn);
  EXPECT_TRUE(room->inputBlocks.empty());
  EXPECT_FALSE(CorvelUI::disabled);
  EXPECT_FALSE(room->countdown) << "the test procedures go straight to play";
  engine::Image* countdownImage = CountdownUI::Countdown->getComponent<engine::Image>();
  ASSERT_NE(countdownImage, nullptr);
  // The countdown's backdrop gets its colour even though no countdown follows.
  EXPECT_EQ(countdownImage->color, engine::Color(0.0f, 0.0f, 0.0f, 0.8f));
  EXPECT_FALSE(ran(frame(), 11));
}

TEST_F(RoomFrame, ARotationReLaysTheHudTwoFramesLaterOnce) {
  ASSERT_NE(start(), nullptr);
  const engine::ScreenOrientation before = room->toggleUI.lastOrientation;
  // Chosen against the orientation the room last saw, so the turn is a real change whichever way
  // the device started.
  const engine::ScreenOrientation other = before == engine::ScreenOrientation::LandscapeLeft
                                              ? engine::ScreenOrientation::LandscapeRight
                                              : engine::ScreenOrientation::LandscapeLeft;
  // A named object, so the turn lasts to the end of the test; a temporary would turn the device
  // back at once.
  const DeviceTurn turn(other);
  frame();
  // Read after frame(), so it is the number of the frame that noticed the turn. The next frame
  // must keep that number, and the one after it does the re-layout.
  const int changed = engine::Time::frameCount();
  EXPECT_EQ(room->canvasUpdatePositionsFrame, changed);
  frame();
  EXPECT_EQ(room->canvasUpdatePositionsFrame, changed);
  frame();
  // With -1 no re-layout is pending, so later frames do not repeat it.
  EXPECT_EQ(room->canvasUpdatePositionsFrame, -1);
  EXPECT_EQ(room->toggleUI.lastOrientation, other);
}

TEST_F(RoomFrame, AfterARotationTheScorePanelGlidesToTheNewMarkerTwoFramesLater) {
  ASSERT_NE(start(), nullptr);
  room->toggleScoreUI(room->toggleUI.scoreState, false);  // opened, whatever the start left
  engine::Transform* marker = GameplayUI::SafeArea_Score_RootPoint_OpenedPos.get();
  engine::Transform* panel = GameplayUI::SafeArea_Score_RootPoint_Elements.get();
  const engine::Vector3 before = marker->position();
  const engine::Vector2 moved(before.x + 40.0f, before.y - 30.0f);
  // The turned screen's safe area puts the opened place elsewhere.
  marker->setPosition({moved.x, moved.y, before.z});
  const engine::ScreenOrientation other = room->toggleUI.lastOrientation == engine::ScreenOrientation::LandscapeLeft
                                              ? engine::ScreenOrientation::LandscapeRight
                                              : engine::ScreenOrientation::LandscapeLeft;
  const DeviceTurn turn(other);
  // The first frame notices the turn and the second waits, so the target must still be the
  // marker's old place.
  frame();
  frame();
  EXPECT_EQ(room->toggleUI.scoreTargetPos, engine::Vector2(before.x, before.y)) << "not yet";
  // The third frame reads the marker again and takes its new place as the target; the panel itself
  // moves over the following frames.
  frame();
  EXPECT_EQ(room->toggleUI.scoreTargetPos, moved);
  const engine::Vector3 start = panel->position();
  frame();
  EXPECT_NE(panel->position(), start) << "gliding";
  // The marker moved by (40, -30), a distance of 50. A panel that jumped would be at distance 0
  // after this frame, so more than 1 unit left means it is on its way.
  EXPECT_GT((engine::Vector2(panel->position().x, panel->position().y) - moved).magnitude(), 1.0f) << "not a jump";
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_NEAR(panel->position().x, moved.x, 0.01f);
  EXPECT_NEAR(panel->position().y, moved.y, 0.01f);
}

TEST_F(RoomFrame, TheMatchEndActivatesOnlyWhenEveryConditionHolds) {
  ASSERT_NE(start(), nullptr);
  // Ended by hand, so the fade-in does not pull the overlay towards clear while the exit darkens
  // it.
  room->roomFadeIn = false;
  // Two fade steps of 0.05 short of black, so the first frame below can still be seen before full
  // black.
  TopUI::Overlay->color.a = 0.9f;
  // 8 of 10 points: the missing 2 are granted by the exit, which makes the moment it completes
  // visible.
  room->player.progress = {8, 10};
  room->exitProcess = std::make_unique<ExitProcess>();
  room->asyncLoadMatchEndScene();
  ASSERT_TRUE(room->exitProcess->matchEndLoading);
  // A flight of 0.1 s, then a turn of 0.1 s.
  engine::Transform* camera = room->player.camera->transform();
  const engine::Quaternion startRotation = camera->rotation();
  room->exitProcess->exitAnimation = std::make_unique<DoorExitAnimation>();
  // 0.1 s is 6 frames at 60 a second. The five frames run first end inside the flight, and the ten
  // after them cover its end and the 6 frames of the turn.
  room->exitProcess->exitAnimation->posTween = CorvelTween::tweenPos(camera, engine::Vector3(0, 0, 1), 0.1f);
  room->exitProcess->exitAnimation->rotTween =
      CorvelTween::tweenRot(camera, engine::Quaternion::euler(0, 90, 0), 0.1f);
  const auto allowed = [&] { return room->exitProcess->matchEndLoading->allowSceneActivation(); };

  frame();
  EXPECT_LT(TopUI::Overlay->color.a, 1.0f);
  EXPECT_FALSE(allowed());
  for (int i = 0; i < 4; ++i) frame();
  // Black is reached while the flight goes on, so a black screen alone must neither grant the
  // points nor let the scene activate.
  EXPECT_EQ(TopUI::Overlay->color.a, 1.0f);
  EXPECT_EQ(room->player.progress.points, 8) << "still flying";
  EXPECT_EQ(camera->rotation(), startRotation) << "the turn waits for the flight";
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(room->player.progress.points, 10) << "black and done: the last 2 points";
  EXPECT_GE(room->exitProcess->matchEndLoading->progress(), 0.9f);
  // Black, animation and load are all done by now; only the empty winner holds the scene back.
  EXPECT_FALSE(allowed()) << "no winner yet";

  // Written directly in place of a server's result, to meet the last condition. The friendly flag
  // is set to show that it reaches the match end's parameters too.
  room->exitProcess->winnerId = "mm-1";
  Room::roomParams.friendly = true;
  frame();
  EXPECT_TRUE(allowed());
  EXPECT_EQ(MatchEnd::matchEndParams.winnerId, "mm-1");
  EXPECT_TRUE(MatchEnd::matchEndParams.friendly);
  // The exit step can run again before the scene changes, and a second pass must not add the 2
  // points again.
  room->exitStep();
  EXPECT_EQ(room->player.progress.points, 10) << "once";
  // The allowed load lands here, not in a later test's room.
  const std::shared_ptr<engine::AsyncOperation> load = room->exitProcess->matchEndLoading;
  for (int i = 0; i < 10 && !load->isDone(); ++i) engine::Host::step(1);
  EXPECT_TRUE(load->isDone());
}

// The first case meets every condition and must activate; each of the others takes exactly one
// away, so a condition the exit step forgot would show as a case that activates too early.
TEST_F(RoomFrame, EachMissingConditionHoldsTheMatchEnd) {
  enum class Missing { Nothing, Black, Animation, Load, Winner };
  struct Case {
    const char* name;
    Missing missing;
  };
  for (const Case c : {Case{"every condition", Missing::Nothing}, Case{"a black screen", Missing::Black},
                       Case{"the door animation", Missing::Animation}, Case{"the load", Missing::Load},
                       Case{"the winner", Missing::Winner}}) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(start(), nullptr);
    room->roomFadeIn = false;
    room->exitProcess = std::make_unique<ExitProcess>();
    room->asyncLoadMatchEndScene();
    frame();  // the load is read: progress 0.9, activation held
    // Kept aside, because one case swaps the room's load for another and the real one has to be
    // put back.
    const std::shared_ptr<engine::AsyncOperation> load = room->exitProcess->matchEndLoading;
    ASSERT_TRUE(load);
    ASSERT_GE(load->progress(), 0.9f);

    // From 0 a single frame adds only one fade step, so the screen is still far from black when it
    // is checked.
    TopUI::Overlay->color.a = c.missing == Missing::Black ? 0.0f : 1.0f;
    if (c.missing == Missing::Animation) {
      engine::Transform* camera = room->player.camera->transform();
      room->exitProcess->exitAnimation = std::make_unique<DoorExitAnimation>();
      // Ten seconds outlast the one frame run below, so the animation is surely unfinished.
      room->exitProcess->exitAnimation->posTween = CorvelTween::tweenPos(camera, engine::Vector3(0, 0, 1), 10.0f);
    }
    // A load still being read: a second operation, never processed, stands in for the first.
    auto reading = std::make_shared<engine::AsyncOperation>();
    // Nothing processes this operation, so its progress stays short of the 0.9 that the real load
    // has reached.
    reading->setAllowSceneActivation(false);
    if (c.missing == Missing::Load) room->exitProcess->matchEndLoading = reading;
    room->exitProcess->winnerId = c.missing == Missing::Winner ? "" : "mm-1";
    frame();
    EXPECT_EQ(room->exitProcess->matchEndLoading->allowSceneActivation(), c.missing == Missing::Nothing);
    room->exitProcess->matchEndLoading = load;
    releaseMatchEnd();  // the held load would hold the next case's
  }
}

TEST_F(RoomFrame, TheCountdownShowsFourLabelsThenPlayBegins) {
  ASSERT_NE(start(), nullptr);
  // Lets the fade-in finish first, so its block and its step do not mix with the countdown's.
  for (int i = 0; i < 20; ++i) frame();
  // A test room goes straight to play without a countdown, so the test builds one: the labels in
  // order, the first of them shown, and the scene block that the end of the countdown lifts.
  room->countdown = std::make_unique<StartCountdown>();
  room->countdown->statusList = {CountdownUI::Countdown_Three, CountdownUI::Countdown_Two, CountdownUI::Countdown_One,
                                 CountdownUI::Countdown_Start};
  room->countdownNextElement();
  room->blockInput(Room::BLOCK_SCENE, "Countdown");
  // Any value but 0, so the check after the countdown proves that the play time starts again from
  // 0.
  room->playTimer = 5.0f;
  std::vector<int> shown;
  int frames = 0;
  while (room->countdown && frames < 400) {
    frame();
    ++frames;
    // Notes a label's index only when it changes, so the list holds the order of the labels and
    // not one entry a frame.
    if (room->countdown && (shown.empty() || shown.back() != room->countdown->current)) {
      shown.push_back(room->countdown->current);
    }
    if (room->countdown) {
      EXPECT_TRUE(room->isInputBlocked(Room::BLOCK_SCENE, "test"));
    }
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3}));
  // About 0.7 s a label: 0.15 in, a hold of more than 0.5, 0.05 out, a frame at each change.
  EXPECT_NEAR(frames / 60.0f, 4 * 0.7f, 0.3f);
  EXPECT_FALSE(room->isInputBlocked(Room::BLOCK_SCENE, "test"));
  EXPECT_EQ(room->playTimer, 0.0f);
  EXPECT_FALSE(CountdownUI::Countdown->gameObject()->activeSelf());
  EXPECT_FALSE(CountdownUI::Countdown_Start->gameObject()->activeSelf());
}

TEST_F(RoomFrame, FootstepsCountDistanceWithinHalfSeconds) {
  ASSERT_NE(start(), nullptr);
  struct Case {
    const char* name;
    float perFrame;  // units walked each frame, for 30 frames (0.5 s)
    int windows;
    int steps;
  };
  // 1.3 units inside one half second make a step. The second case walks 4.0 units in all but only
  // 1.0 in each half second and makes none, so distance is not carried from one window to the
  // next.
  for (const Case c : {Case{"1.3 in 0.5 s", 1.3f / 30.0f, 1, 1}, Case{"1.0 per 0.5 s", 1.0f / 30.0f, 4, 0}}) {
    SCOPED_TRACE(c.name);
    engine::GameObject* walker = engine::GameObject::create("Walker");
    // Its own walker and its own sound state, so the room's frame does not advance the same
    // counters.
    WalkSfx sfx;
    room->initWalkSfx(sfx, *walker->transform());
    int steps = 0;
    for (int i = 0; i < 30 * c.windows; ++i) {
      // Time moves on before the walker does, so every update sees a new frame with one new
      // stretch of way.
      engine::Host::step(1);
      walker->transform()->setPosition(walker->transform()->position() + engine::Vector3(c.perFrame, 0.0f, 0.0f));
      steps += room->updateWalkSfx(sfx, *walker->transform()) ? 1 : 0;
    }
    EXPECT_EQ(steps, c.steps);
  }
}

TEST_F(RoomFrame, ChannelsFadeToTheSettingsInAboutEightTenths) {
  ASSERT_NE(start(), nullptr);
  // Only the sound is switched off. The music setting stays as it was, which shows below that each
  // channel follows its own setting.
  PlayerData::instance->disk->settings->soundEnabled = false;
  const AudioChannels& channels = room->shared->audioChannels;
  float sfx = 0.0f;
  int frames = 0;
  while (frames < 100) {
    frame();
    ++frames;
    channels.master->getFloat(channels.sfxId, sfx);
    // Compared exactly, so the fade has to land on -80 and not merely come near it. From 0 that
    // takes about 48 frames, and the limit of 100 ends a fade that never gets there.
    if (sfx == -80.0f) break;
  }
  EXPECT_NEAR(frames / 60.0f, 0.8f, 2.0f / 60.0f);
  // Starts at -1, so a read that fails cannot pass for the 0 expected.
  float music = -1.0f;
  channels.master->getFloat(channels.soundtrackId, music);
  EXPECT_EQ(music, 0.0f) << "music stays on";

  LogCapture log;
  room->fadeAudio("Missing", true, 100.0f);
  room->fadeAudio("Missing", true, 100.0f);
  int errors = 0;
  for (const auto& entry : log.entries()) errors += entry.message.find("Missing") != std::string::npos ? 1 : 0;
  EXPECT_EQ(errors, 1) << "a missing parameter is reported once";
}

TEST_F(RoomFrame, BlocksEndTheGestureAndGateTheUi) {
  ASSERT_NE(start(), nullptr);
  LogCapture log;
  room->blockInput(Room::BLOCK_SCENE, "Countdown");
  EXPECT_TRUE(log.contains("blockInput 'Countdown'"));
  // The start's own "RoomFadeIn" block is still there, because no frame has ended the fade. In
  // both state lines checked here the block added last stands first.
  EXPECT_TRUE(log.contains("Block state: [Countdown, RoomFadeIn]"));
  // Lifting the fade's BLOCK_ALL leaves "Countdown", which stops input to the scene but leaves the
  // UI usable.
  room->unblockInput(Room::BLOCK_ALL, "RoomFadeIn");
  EXPECT_FALSE(CorvelUI::disabled) << "only a scene block is left";
  EXPECT_TRUE(room->isInputBlocked(Room::BLOCK_SCENE, "test"));
  EXPECT_FALSE(room->isInputBlocked(Room::BLOCK_ALL, "test"));
  room->blockInput(Room::BLOCK_UI, "Menu");
  EXPECT_TRUE(CorvelUI::disabled);
  // A block is lifted only by the source that set it: "Other" never blocked the UI, so "Menu" must
  // stay.
  room->unblockInput(Room::BLOCK_UI, "Other");
  EXPECT_EQ(blockSources(), (std::vector<std::string>{"Countdown", "Menu"})) << "the source must match";
  EXPECT_TRUE(log.contains("Block state: [Menu, Countdown]"));
}

TEST_F(RoomFrame, PauseAndQuitKeepTheProgressForTheQuitReport) {
  ASSERT_NE(start(), nullptr);
  room->player.progress = {6, 40};
  // Goes through the host, so it checks that the room's pause hook is really connected and not
  // just that the function works.
  engine::Host::pause(true);
  EXPECT_EQ(PlayerData::instance->disk->analyticsData->playerQuitProgressPoints, "6/40");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / SaveData::SAVE_FILE_NAME)) << "a pause writes the save";
  // Changed after the pause, so "8/40" can only come from the quit itself and not from what the
  // pause stored.
  room->player.progress = {8, 40};
  engine::Host::quit();
  EXPECT_EQ(PlayerData::instance->disk->analyticsData->playerQuitProgressPoints, "8/40");
}

TEST_F(RoomFrame, AReloadFadesToBlackAndASceneThatCannotLoadFadesBackIn) {
  ASSERT_NE(start(), nullptr);
  // Ends the fade-in and its block, so that "ReloadRoom" is the only source in the list below.
  for (int i = 0; i < 20; ++i) frame();
  MatchStart::isMultiplayer = true;
  // Refused before anything is set going, so the same call after the flag is cleared starts from a
  // clean state.
  room->reloadRoom(RoomGenProcedure::ScriptableTesting, "Maze", "", -1, false);
  EXPECT_FALSE(room->reloadRoomScene) << "never in a match";
  MatchStart::isMultiplayer = false;
  room->reloadRoom(RoomGenProcedure::ScriptableTesting, "Maze", "", -1, false);
  EXPECT_TRUE(room->reloadRoomScene);
  EXPECT_EQ(room->reloadRoomSceneTheme, "DetectiveOffice");
  EXPECT_EQ(Room::roomParams.roomGenProcedure, RoomGenProcedure::ScriptableTesting);
  EXPECT_EQ(Room::roomParams.scriptableName, "Maze");
  EXPECT_EQ(blockSources(), std::vector<std::string>{"ReloadRoom"});

  // Swapped for a name that is no scene while the fade to black is still to run, so the load fails
  // once the screen is black.
  room->reloadRoomSceneTheme = "NoSuchScene";
  LogCapture log;
  // The 20 frames take the overlay from clear to black in steps of 0.05; the load is tried at the
  // end of them.
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_TRUE(log.contains("cannot be loaded", engine::LogLevel::Error));
  EXPECT_FALSE(room->reloadRoomScene);
  // A failed load must not leave the player on a black screen: the reload is dropped, the room
  // fades back in, and the reload's block is gone too.
  EXPECT_TRUE(room->roomFadeIn);
  EXPECT_TRUE(room->inputBlocks.empty());
}

}  // namespace
