// The room's start-up in the theme scene: the phases a start leaves the room in, the music choice,
// the quit record, the ink splats and a build that cannot start.
#include <gtest/gtest.h>

#include <filesystem>

#include "backend/serialization/serialized.h"
#include "engine/time.h"
#include "framework/touch/touch_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/room_harness.h"
#include "ui/screens/countdown_ui.h"
#include "ui/screens/top_ui.h"

namespace {

using testing_support::LogCapture;
using testing_support::RoomSceneTest;
using RoomStartup = RoomSceneTest;

TEST_F(RoomStartup, ASinglePlayerRoomFadesInAtOnceAndAMatchWaitsBlack) {
  // One start-up setting. The tree decides whether there is a door, and with it the countdown and,
  // in a match, the opponent's avatar.
  struct Case {
    const char* name;
    bool multiplayer;
    const char* tree;  // none: a test procedure, which builds no door
    int difficulty;
    bool tutorial;
  };
  for (const Case& c : {Case{"single player, test room", false, nullptr, 1, false},
                        Case{"match, test room", true, nullptr, 1, false},
                        Case{"single player, door", false, "DetectiveOffice/2/office.tree", 2, false},
                        Case{"match, door", true, "DetectiveOffice/5/office.tree", 5, false},
                        Case{"tutorial match, door", true, "Tutorial/DetectiveOffice/1/tutorial.tree", 1, true}}) {
    SCOPED_TRACE(c.name);
    // The parameters are static and survive from one case to the next, so each case starts from
    // fresh ones.
    Room::roomParams = RoomParams();
    Room::roomParams.roomGenProcedure = RoomGenProcedure::SegTesting;
    Room::roomParams.seed = 7;
    Room::roomParams.difficulty = c.difficulty;
    Room::roomParams.tutorial = c.tutorial;
    if (c.tree) handOverTree(c.tree);
    MatchStart::isMultiplayer = c.multiplayer;
    // Keeps a match in its waiting phase: the game-ready message stays unsent and "Connecting" is
    // listed among the blocks. A single player room ignores the status.
    NetClient::instance->status = NetStatus::Connecting;  // the match connection is being made
    LogCapture log;
    ASSERT_NE(start(), nullptr);
    // The start-up ran, then the first frame step.
    ASSERT_TRUE(room->twPlayer);
    const bool door = c.tree != nullptr;
    EXPECT_EQ(room->doorSeg != nullptr, door);
    EXPECT_EQ(room->mp != nullptr, c.multiplayer);
    if (c.multiplayer) {
      EXPECT_FALSE(room->roomFadeIn);
      EXPECT_EQ(TopUI::Overlay->color.a, 1.0f) << "black until the server starts the match";
      EXPECT_FALSE(room->mp->sentGameReady) << "not connected";
    } else {
      EXPECT_TRUE(room->roomFadeIn);
      EXPECT_LT(TopUI::Overlay->color.a, 1.0f) << "the fade began in the first frame";
    }
    // The order matters, because the next check takes element 0 to be the fade-in's block.
    EXPECT_EQ(blockSources(), c.multiplayer ? (std::vector<std::string>{"RoomFadeIn", "Connecting"})
                                            : std::vector<std::string>{"RoomFadeIn"});
    EXPECT_EQ(room->inputBlocks[0].block, Room::BLOCK_ALL);
    EXPECT_TRUE(CorvelUI::disabled);
    EXPECT_FALSE(room->countdown) << "the countdown begins when the fade-in ends";
    EXPECT_EQ(CountdownUI::Countdown->gameObject()->activeSelf(), door) << "a room with a door counts down";
    EXPECT_EQ(room->enemyPlayer != nullptr, door && c.multiplayer) << "the opponent's avatar waits at the door";
    if (room->enemyPlayer) {
      ASSERT_TRUE(room->enemyPlayer->go);
      EXPECT_EQ(room->enemyPlayer->go->name(), "Avatar");
      // Both players are measured against the same maximum, and a room with a door must have
      // points to earn.
      EXPECT_EQ(room->enemyPlayer->progress.maxPoints, room->player.progress.maxPoints);
      EXPECT_GT(room->player.progress.maxPoints, 0);
    }
    // An equality, so it also checks that the step is not logged in the other four cases.
    EXPECT_EQ(log.contains("Current tutorial step: FindKey"), door && c.tutorial);
    ASSERT_TRUE(room->walkSfx);
    // Game time does not go below zero, so -1 can stand for "no step yet". The back button's
    // timestamp below uses the same mark.
    EXPECT_EQ(room->walkSfx->lastStepTime, -1.0f);
    EXPECT_EQ(room->hits.size(), 100u);
    EXPECT_EQ(room->backButtonTimestamp, -1.0f);
    // These result flags are static and outlive a room, so a new start must not show a loser from
    // an earlier match.
    EXPECT_FALSE(MatchEnd::matchEndParams.loserDisconnected);
    EXPECT_FALSE(MatchEnd::matchEndParams.loserForfeited);
    EXPECT_FALSE(room->exitProcess);
  }
}

TEST_F(RoomStartup, ClicksReachTheGameTheTutorialAndTheDuelInThatOrder) {
  using Handlers = std::vector<Room::ButtonHandler>;
  // The vectors compare member function pointers in order, so a swapped pair fails as surely as a
  // missing handler.
  EXPECT_EQ(Room::clickHandlers(true),
            (Handlers{&Room::gameButtonClick, &Room::tutorialButtonClick, &Room::battleshipButtonClick}));
  EXPECT_EQ(Room::clickHandlers(false), (Handlers{&Room::gameButtonClick, &Room::battleshipButtonClick}));
  for (const bool tutorial : {false, true}) {
    Room::roomParams.tutorial = tutorial;
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(CorvelUI::state);
    // The second start also shows that handlers do not pile up: the first leaves 2 and the
    // tutorial one 3, where leftovers would make 5.
    EXPECT_EQ(CorvelUI::state->buttonClickDelegates.size(), Room::clickHandlers(tutorial).size())
        << "the start-up adds these and no other";
    EXPECT_EQ(CorvelUI::state->buttonDownDelegates.size(), 1u);
  }
}

TEST_F(RoomStartup, TheThemesTrackPlaysAndItsNumberPicksTheMusicIndex) {
  // Capturing begins before the start because the music index is logged during it.
  LogCapture log;
  ASSERT_NE(start(), nullptr);
  // DetectiveOffice is theme 1: its track is the second, "...02".
  EXPECT_EQ(room->roomMusicIndex, 1);
  EXPECT_TRUE(log.contains("roomMusicIndex: 1"));
  ASSERT_TRUE(room->soundtrack);
  EXPECT_EQ(room->masterMixer, room->shared->audioChannels.master);

  struct Name {
    const char* asset;
    int index;
  };
  // The last two digits less one give the index, so "Theme07" is 6 and "Theme10" is 9. A name
  // without two digits at its end falls back to 0, and so does "7", which has just one.
  for (const Name n : {Name{"Theme07", 6}, Name{"Theme01", 0}, Name{"Theme10", 9}, Name{"Theme", 0}, Name{"7", 0}}) {
    EXPECT_EQ(Room::musicIndexFromName(n.asset), n.index) << n.asset;
  }
  EXPECT_TRUE(log.contains("does not end in two digits", engine::LogLevel::Warning));
}

TEST_F(RoomStartup, AnUnknownSceneDrawsAnyTrackFromTheGlobalRandom) {
  ASSERT_NE(start(), nullptr);
  auto script = std::make_unique<testing_support::ScriptedGlobalRandom>(std::vector<int>{1, 0}, std::vector<float>{});
  // The generator is handed over to Random below. This raw pointer still reads its recorded draws
  // and is valid as long as that generator stays installed.
  auto* draws = script.get();
  // Installed after the start, so that no draw made during start-up can use up the script.
  engine::Random::setGenerator(std::move(script));
  EXPECT_EQ(room->soundtrackIndexFor("TestLab"), 1);
  // The upper bound is exclusive: with two tracks the range 0 to 2 can give 0 or 1.
  EXPECT_EQ(draws->draws, (std::vector<std::pair<int, int>>{{0, 2}})) << "every track, the last one included";
  // A known theme uses its own track without drawing. Had it drawn, it would have taken the
  // scripted 0, and the total below would be 3.
  EXPECT_EQ(room->soundtrackIndexFor("DetectiveOffice"), 1);
  EXPECT_EQ(room->soundtrackIndexFor("Spaceship"), 0) << "a theme past the list draws";
  EXPECT_EQ(draws->draws.size(), 2u);
}

TEST_F(RoomStartup, TheQuitRecordIsFilledButNotWritten) {
  ASSERT_NE(start(), nullptr);
  // This is the record in memory, filled by the start-up; the file on disk is looked at separately
  // below.
  const AnalyticsData& quit = *PlayerData::instance->disk->analyticsData;
  EXPECT_EQ(quit.playerQuitTheme, "DetectiveOffice");
  // The version text is the services' own, set as they start in the first frame.
  EXPECT_FALSE(Services::versionString.empty());
  EXPECT_EQ(quit.playerQuitVersion, Services::versionString);
  EXPECT_EQ(quit.playerQuitHash, Room::roomParams.hash);
  // The save on disk, when there is one yet, does not hold it.
  if (std::optional<SaveData> saved = Serialized<SaveData>::readFile(SaveData::savePath())) {
    EXPECT_NE(saved->analyticsData->playerQuitTheme, "DetectiveOffice");
  }
}

TEST_F(RoomStartup, InkSplatsOnlyWhenTheOpponentOwnsSquid) {
  // Having no map at all and holding level 0 both count as not owning the powerup; from level 1 on
  // the splats are made.
  struct Case {
    const char* name;
    std::shared_ptr<PowerupLevels> levels;
    int splats;
  };
  auto level = [](int squid) {
    auto levels = std::make_shared<PowerupLevels>();
    (*levels)[PowerupIds::Squid] = squid;
    return levels;
  };
  for (const Case& c : {Case{"no map", nullptr, 0}, Case{"level 0", level(0), 0}, Case{"level 1", level(1), 200}}) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(start(), nullptr);  // the theme's own ink overlay and splat
    // Set after the start and followed by a direct call, so that the preparation runs with this
    // case's levels.
    Room::roomParams.opponentOwnedPowerups = c.levels;
    room->prepareSquidInk();
    if (c.splats == 0) {
      EXPECT_FALSE(room->squidPowerup);
      continue;
    }
    ASSERT_TRUE(room->squidPowerup);
    EXPECT_FALSE(room->squidPowerup->activeSelf()) << "put away until the Squid task";
    int made = 0;
    for (int i = 0; i < room->squidPowerup->transform()->childCount(); ++i) {
      engine::Transform* splat = room->squidPowerup->transform()->getChild(i);
      // The parent may hold other children, so splats are recognised by their exact local position
      // and the rest are passed over.
      if (splat->localPosition() != engine::Vector3(0.36f, 0.18f, 0.0f)) continue;
      ++made;
    }
    EXPECT_EQ(made, c.splats);
    // The first child is taken as a sample splat; it must carry the touch target itself.
    TouchTarget* wipe = room->squidPowerup->transform()->getChild(0)->gameObject()->getComponent<TouchTarget>();
    ASSERT_NE(wipe, nullptr);
    EXPECT_EQ(wipe->action, TTAction::RemoveInk) << "a splat is wiped by touch";
  }
}

TEST_F(RoomStartup, ARejectedTreeEndsTheMatchInsteadOfFreezing) {
  // This procedure needs a tree, and none is handed over, so the build is rejected.
  Room::roomParams.roomGenProcedure = RoomGenProcedure::Room;  // and no tree
  LogCapture log;
  ASSERT_NE(start(), nullptr);
  EXPECT_TRUE(log.contains("Room tree rejected", engine::LogLevel::Error));
  EXPECT_TRUE(room->walkSfx) << "the footstep tracker does not depend on the build";
  EXPECT_FALSE(room->enemyPlayer);
  // Asserted rather than expected, because the checks below go through this pointer.
  ASSERT_TRUE(room->exitProcess) << "forfeit";
  EXPECT_TRUE(room->exitProcess->matchEndLoading);
  // The end scene is loading but held back, so the switch does not happen by itself as soon as
  // loading completes.
  EXPECT_FALSE(room->exitProcess->matchEndLoading->allowSceneActivation());
  EXPECT_EQ(room->analyticData.exitCondition, "Forfeited");
  // A room without a match server has nobody to tell: it ends there and then.
  EXPECT_EQ(sentCount(NetMessage::CLIENT_LEFT_GAME), 0);
  EXPECT_TRUE(room->matchEnded);
}

}  // namespace
