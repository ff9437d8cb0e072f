// The local player's conditions in the theme room: each kind's first values, what every landing
// starts and every end undoes (block, HUD, sounds, music, the soundtrack's filter), which
// condition runs, the filter's way back from where it stands, and the music and HUD of conditions
// held together.
#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "framework/audio/corvel_audio.h"
#include "match/battleship_game.h"
#include "room/room_shared.h"
#include "tests/support/log_capture.h"
#include "tests/support/room_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/gameplay_ui.h"

namespace {

using testing_support::LogCapture;
using testing_support::RoomSceneTest;
using testing_support::SoundCapture;

enum class Hud { Hidden, Shown, Untouched };

class RoomConditions : public RoomSceneTest {
 protected:
  void SetUp() override { ASSERT_NE(start(), nullptr); }

  // The HUD's state by the reload button, which the HUD switch moves to its closed or opened place;
  // a place of neither says the HUD was not switched since `markHud`.
  void markHud() { GameplayUI::SafeArea_Reload_Button->transform()->setPosition({-999.0f, -999.0f, 0.0f}); }
  Hud hud() const {
    const engine::Vector3 at = GameplayUI::SafeArea_Reload_Button->transform()->position();
    const engine::Vector2 here{at.x, at.y};
    if (here == room->toggleUI.reloadButtonPos[0]) return Hud::Hidden;
    if (here == room->toggleUI.reloadButtonPos[1]) return Hud::Shown;
    return Hud::Untouched;
  }
  float mixer(const std::string& parameter) const {
    float value = 0.0f;
    room->masterMixer->getFloat(parameter, value);
    return value;
  }
  std::string musicName() const {
    return room->powerupSoundtrack && room->powerupSoundtrack->corvelClip && room->powerupSoundtrack->corvelClip->clip
               ? room->powerupSoundtrack->corvelClip->clip->name()
               : "";
  }
};

TEST_F(RoomConditions, EachKindLandsWithItsFirstValues) {
  engine::Time::advanceFrame(2.5f, 2.5f);
  struct Case {
    PID id;
    int reqCount;
    float offsetTolerance, fireTimer, fireTime, secondsToWipe, questReqTime, slowdown;
  };
  const Case cases[] = {
      {PowerupIds::Freeze, 20, 0, 0, 0, 0, 0, 0},        {PowerupIds::Dream, 5, 0.15f, 0, 0, 0, 0, 0},
      {PowerupIds::Fire, 6, 0, 0, 12, 0, 0, 0},          {PowerupIds::Squid, 200, 0, 0, 0, 1, 0, 0},
      {PowerupIds::Shield, 0, 0, 0, 0, 0, 0, 0},         {PowerupIds::Quest, 5, 0, 0, 0, 0, 25, 0},
      {PowerupIds::Daze, 0, 0, 10, 0, 0, 0, 0.5f},       {PowerupIds::Earthquake, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.value());
    const std::shared_ptr<Condition> made = room->addCondition(Powerup{c.id});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->id, c.id);
    EXPECT_EQ(made->currentCount, 0);
    EXPECT_EQ(made->reqCount, c.reqCount);
    EXPECT_EQ(made->offsetTolerance, c.offsetTolerance);
    EXPECT_EQ(made->fireTimer, c.fireTimer);
    EXPECT_EQ(made->fireTime, c.fireTime);
    EXPECT_EQ(made->secondsToWipe, c.secondsToWipe);
    EXPECT_EQ(made->questReqTime, c.questReqTime);
    EXPECT_EQ(made->questStartTime, c.id == PowerupIds::Quest ? engine::Time::time() : 0.0f);
    EXPECT_EQ(made->slowdownPercentage, c.slowdown);
  }
  EXPECT_FALSE(room->addCondition(Powerup{PowerupIds::Pickpocket}));
  EXPECT_FALSE(room->addCondition(Powerup{PowerupIds::Bugs}));
  // An id from the network that names no powerup makes nothing and starts nothing.
  LogCapture log;
  markHud();
  room->addConditionToPlayer(Powerup{PID("Rocket")});
  EXPECT_TRUE(room->player.conditions.empty());
  EXPECT_TRUE(log.contains("'Rocket' is no powerup", engine::LogLevel::Error));
  EXPECT_EQ(hud(), Hud::Untouched);
  EXPECT_FALSE(blocked());
}

// Each kind lands and ends: the scene block, the HUD, its start and end sounds, its music and the
// soundtrack's filter, and everything back once it is gone.
TEST_F(RoomConditions, LandingStartsWhatEveryKindSharesAndTheEndUndoesIt) {
  struct Case {
    PID id;
    bool blocks;
    Hud hud;
    std::string startSound, music, taskSound, endSound;  // taskSound: what the kind's own start plays
    int filter;  // +1 the high-pass rises, -1 the low-pass falls, 0 neither
  };
  const Case cases[] = {
      {PowerupIds::Freeze, true, Hud::Hidden, "PowerupFreezeStart", "PowerupFreezeMusic02", "", "PowerupFreezeEnd", 1},
      {PowerupIds::Dream, true, Hud::Hidden, "PowerupDreamStart", "PowerupDreamMusic02", "PowerupDreamContact",
       "PowerupDreamEnd", -1},
      {PowerupIds::Fire, false, Hud::Shown, "PowerupFireStart", "", "", "PowerupFireEnd", 0},
      {PowerupIds::Squid, false, Hud::Hidden, "PowerupSquidStart", "PowerupSquidAmb", "", "", -1},
      {PowerupIds::Shield, false, Hud::Untouched, "", "", "", "", 0},
      {PowerupIds::Pickpocket, false, Hud::Shown, "", "", "", "", 0},
      {PowerupIds::Quest, false, Hud::Shown, "", "", "", "", 0},
      {PowerupIds::Daze, false, Hud::Untouched, "", "PowerupDazeMusic", "", "", 0},
      {PowerupIds::Bugs, false, Hud::Untouched, "", "", "", "", 0},
      {PowerupIds::Earthquake, true, Hud::Untouched, "", "", "PowerupEarthquakeStart", "", 0},
  };
  // The theme plays its second soundtrack: the music variants ending in 02.
  ASSERT_EQ(room->roomMusicIndex, 1);
  const float lowpassMin = room->shared->powerupLowpassMinFreq;
  const float highpassMax = room->shared->powerupHighpassMaxFreq;
  // A group of five quest poofs for the Quest to ask for.
  for (int i = 0; i < 5; ++i) {
    if (room->questPoofs.empty()) room->questPoofs.emplace_back();
    room->questPoofs.front().emplace_back(engine::GameObject::create("QuestPoof")->addComponent<SegPoof>());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.value());
    SoundCapture sounds;
    markHud();
    room->addConditionToPlayer(Powerup{c.id});
    EXPECT_EQ(blocked(), c.blocks);
    EXPECT_EQ(hud(), c.hud);
    std::vector<std::string> started;
    for (const std::string& name : {c.startSound, c.music, c.taskSound}) {
      if (!name.empty()) started.push_back(name);
    }
    EXPECT_EQ(sounds.played(), started);
    EXPECT_EQ(musicName(), c.music);
    EXPECT_EQ(static_cast<bool>(room->highpassFreqTween), c.filter > 0);
    EXPECT_EQ(static_cast<bool>(room->lowpassFreqTween), c.filter < 0);
    if (c.filter > 0) {
      EXPECT_EQ(room->highpassFreqTween->end, highpassMax);
    } else if (c.filter < 0) {
      EXPECT_EQ(room->lowpassFreqTween->end, lowpassMin);
    }
    // The filter reaches its cut-off; the end brings it back to where it leaves the music alone.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(mixer("SoundtrackHighpass"), c.filter > 0 ? highpassMax : 10.0f);
    EXPECT_EQ(mixer("SoundtrackLowpass"), c.filter < 0 ? lowpassMin : 22000.0f);

    const std::shared_ptr<Condition> condition = held(c.id);
    if (!condition) {
      EXPECT_TRUE(c.id == PowerupIds::Pickpocket || c.id == PowerupIds::Bugs);
      continue;
    }
    sounds.clear();
    markHud();
    room->removeCondition(condition);
    EXPECT_FALSE(held(c.id));
    EXPECT_EQ(hud(), Hud::Shown);
    EXPECT_EQ(sounds.played(), c.endSound.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.endSound});
    EXPECT_FALSE(room->powerupSoundtrack);
    // The earthquake's own finish unblocks the scene; the others are free at once.
    EXPECT_EQ(blocked(), c.id == PowerupIds::Earthquake);
    if (c.id == PowerupIds::Earthquake) room->unblockInput(Room::BLOCK_SCENE, "Powerup");
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(mixer("SoundtrackHighpass"), 10.0f);
    EXPECT_EQ(mixer("SoundtrackLowpass"), 22000.0f);
    EXPECT_FALSE(room->highpassFreqTween);
    EXPECT_FALSE(room->lowpassFreqTween);
  }
}

// Only the first condition that runs a task advances: a Shield never does, a second condition
// waits for the first, and nothing runs during a duel.
TEST_F(RoomConditions, TheFirstConditionBesidesAShieldRunsAndNoneDuringADuel) {
  room->addConditionToPlayer(Powerup{PowerupIds::Shield});
  EXPECT_FALSE(room->runningCondition());
  room->addConditionToPlayer(Powerup{PowerupIds::Fire});
  room->addConditionToPlayer(Powerup{PowerupIds::Freeze});
  EXPECT_EQ(room->runningCondition(), held(PowerupIds::Fire));
  room->battleshipGame = std::make_shared<BattleshipGame>();
  EXPECT_FALSE(room->runningCondition());
  room->battleshipGame.reset();
  room->removeCondition(held(PowerupIds::Fire));
  EXPECT_EQ(room->runningCondition(), held(PowerupIds::Freeze));
  room->removeCondition(held(PowerupIds::Freeze));
  EXPECT_FALSE(room->runningCondition());
  EXPECT_TRUE(held(PowerupIds::Shield)) << "the Shield outlives both";
}

// A Dream ended while its low-pass still falls turns back from the cut-off it has reached, over
// the time it ran; one ended after the fall starts back from the bottom.
TEST_F(RoomConditions, TheFilterReturnsFromWhereItStands) {
  engine::Host::setFixedStep(1.0f / 64.0f);
  room->addConditionToPlayer(Powerup{PowerupIds::Dream});
  for (int i = 0; i < 16; ++i) frame();  // a quarter second of the half-second fall
  const float reached = mixer("SoundtrackLowpass");
  ASSERT_GT(reached, room->shared->powerupLowpassMinFreq);
  ASSERT_LT(reached, 22000.0f);
  room->removeCondition(held(PowerupIds::Dream));
  ASSERT_TRUE(room->lowpassFreqTween);
  EXPECT_EQ(room->lowpassFreqTween->end, 22000.0f);
  frame();
  EXPECT_GT(mixer("SoundtrackLowpass"), reached) << "it rises from where it stood, no jump to the bottom";
  int frames = 1;
  while (room->lowpassFreqTween && frames < 100) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 16) << "back over the quarter second it fell";
  EXPECT_EQ(mixer("SoundtrackLowpass"), 22000.0f);

  room->addConditionToPlayer(Powerup{PowerupIds::Dream});
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_FALSE(room->lowpassFreqTween);
  room->removeCondition(held(PowerupIds::Dream));
  ASSERT_TRUE(room->lowpassFreqTween);
  EXPECT_EQ(room->lowpassFreqTween->start, room->shared->powerupLowpassMinFreq);
  EXPECT_EQ(room->lowpassFreqTween->duration, room->shared->powerupLowpassFadeOutTweenDuration);
}

// Two conditions at once (the thrower's view of this player was out of date): a new music stops
// the one it replaces, a Shield used up leaves the running music alone, the HUD opens only once no
// condition covers the screen, and not at all after the opponent's escape.
TEST_F(RoomConditions, HeldTogetherTheMusicAndTheHudFollowTheConditionsLeft) {
  room->addConditionToPlayer(Powerup{PowerupIds::Freeze});
  const CorvelSoundRef freezeMusic = room->powerupSoundtrack;
  ASSERT_TRUE(CorvelAudio::isPlaying(freezeMusic));
  room->addConditionToPlayer(Powerup{PowerupIds::Squid});
  EXPECT_FALSE(CorvelAudio::isPlaying(freezeMusic)) << "replaced, so stopped";
  EXPECT_EQ(musicName(), "PowerupSquidAmb");
  room->addConditionToPlayer(Powerup{PowerupIds::Shield});
  room->removeCondition(held(PowerupIds::Shield));
  EXPECT_EQ(musicName(), "PowerupSquidAmb") << "a Shield started no music and stops none";
  room->removeCondition(held(PowerupIds::Freeze));
  EXPECT_EQ(musicName(), "PowerupSquidAmb") << "the Freeze's music was already replaced";

  markHud();
  room->removeCondition(held(PowerupIds::Squid));
  EXPECT_EQ(hud(), Hud::Shown);
  EXPECT_FALSE(room->powerupSoundtrack);

  room->addConditionToPlayer(Powerup{PowerupIds::Dream});
  room->addConditionToPlayer(Powerup{PowerupIds::Quest});
  EXPECT_EQ(hud(), Hud::Hidden) << "the Quest shows no HUD over the dream panel";
  room->removeCondition(held(PowerupIds::Quest));
  EXPECT_EQ(hud(), Hud::Hidden);

  room->opponentWon = std::make_unique<OpponentWon>();
  markHud();
  room->removeCondition(held(PowerupIds::Dream));
  EXPECT_EQ(hud(), Hud::Untouched);
  room->removeCondition(nullptr);
  EXPECT_EQ(hud(), Hud::Untouched);

  // The match's end stops a condition's music with the soundtrack.
  room->addConditionToPlayer(Powerup{PowerupIds::Daze});
  const CorvelSoundRef daze = room->powerupSoundtrack;
  room->endGame(EndGameEvent::OpponentWins);
  EXPECT_FALSE(CorvelAudio::isPlaying(daze));
  EXPECT_FALSE(room->powerupSoundtrack);
}

}  // namespace
