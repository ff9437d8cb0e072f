// The match-start scene: the level tables and the colour filter, the overlay's step, and the
// real scene showing both players (bot look, premium name, badge, powerup rows), holding the room
// load for 5 s behind the overlay and moving the powerup rows into place.
#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/render/animator.h"
#include "match/room.h"
#include "tests/support/menu_harness.h"
#include "ui/screens/match_start_front_ui.h"
#include "ui/screens/match_start_ui.h"
#include "ui/screens/powerup_match_start_prefab_ui.h"
#include "versus/match_start.h"

namespace {

// Entries come out as "id=level" in the container's own iteration order, so comparing with a list
// checks the order as well as the levels.
std::vector<std::string> idsOf(const PowerupLevels& levels) {
  std::vector<std::string> ids;
  for (const auto& [id, level] : levels) ids.push_back(id.value() + "=" + std::to_string(level));
  return ids;
}

// The levels are given by position, so they depend on the field order of NetOwnedPowerups. Since
// no two are equal, a level read from the wrong field shows up as a wrong number.
NetOwnedPowerups everyLevel() {
  // Each powerup at a level of its own; the three Shields 11, 12, 13.
  return NetOwnedPowerups{1, 2, 11, 3, 12, 4, 5, 6, 13, 7, 8, 9};
}

TEST(MatchStartTables, LevelsListShieldFirstAtTheColoursShieldLevel) {
  EXPECT_EQ(idsOf(MatchStart::getOwnedPowerups(everyLevel(), 0)),
            (std::vector<std::string>{"Shield=11", "Squid=1", "Freeze=2", "Pickpocket=3", "Fire=5", "Dream=4", "Quest=6",
                                      "Daze=7", "Bugs=8", "Earthquake=9"}));
  EXPECT_EQ(MatchStart::getOwnedPowerups(everyLevel(), 1).at(PowerupIds::Shield), 12);
  EXPECT_EQ(MatchStart::getOwnedPowerups(everyLevel(), 2).at(PowerupIds::Shield), 13);
  // A colour outside 0 to 2 takes the same Shield level as colour 2, here 13.
  EXPECT_EQ(MatchStart::getOwnedPowerups(everyLevel(), 9).at(PowerupIds::Shield), 13);
}

TEST(MatchStartTables, EachColourShowsItsOwnPowerupsWithShieldAndNoLevelZero) {
  struct Case {
    int color;
    std::vector<std::string> shown;
  };
  // The first three cases share out the nine powerups other than Shield, three to a colour. Colour
  // 5 has none of its own, so Shield is left alone, at 13.
  for (const Case& c : {Case{0, {"Shield=11", "Squid=1", "Pickpocket=3", "Daze=7"}},
                        Case{1, {"Shield=12", "Dream=4", "Quest=6", "Earthquake=9"}},
                        Case{2, {"Shield=13", "Freeze=2", "Fire=5", "Bugs=8"}}, Case{5, {"Shield=13"}}}) {
    EXPECT_EQ(idsOf(MatchStart::filterPowerupsInColor(MatchStart::getOwnedPowerups(everyLevel(), c.color), c.color)),
              c.shown)
        << c.color;
  }
  // Value initialisation sets each level to 0. Shield belongs to each colour tested above, yet it
  // drops out here because its level is 0.
  NetOwnedPowerups some{};
  some.dazePowerup = 2;  // Shield and the rest at 0
  EXPECT_EQ(idsOf(MatchStart::filterPowerupsInColor(MatchStart::getOwnedPowerups(some, 0), 0)),
            (std::vector<std::string>{"Daze=2"}));
}

TEST(MatchStartTables, TheOverlayStepsTwentyFramesAndSnapsOntoItsTarget) {
  float alpha = 0.0f;
  int frames = 0;
  // The exact comparison with 1.0 works only because the step snaps onto its target: twenty float
  // additions of 0.05 need not sum to 1. The limit of 100 ends the loop if the target is never
  // hit.
  while (alpha != 1.0f && frames < 100) {
    alpha = MatchStart::overlayStep(alpha, 1.0f, 1.0f / 60.0f);
    ++frames;
  }
  EXPECT_EQ(frames, 20);
  // A full second is passed, but it counts as 1/60 s, so one step moves by 0.05 and 1.0 becomes
  // 0.95. A long hitch therefore cannot skip the fade.
  EXPECT_EQ(MatchStart::overlayStep(1.0f, 0.0f, 1.0f), 0.95f) << "the frame time counts at most 1/60 s";
}

// Opens the real MatchStart scene with two made-up connections and reads the results back from the
// UI bindings, the scene's object and Room::roomParams.
class MatchStartSceneTest : public testing_support::MenuSceneTest {
 protected:
  // Both parameter sets are static and outlive the scene, so they are reset here; otherwise a
  // bot's look or a chosen colour would carry over into the next test.
  ~MatchStartSceneTest() override {
    MatchStart::matchStartParams = MatchStartParams();
    Room::roomParams = RoomParams();
  }

  // A bot is marked by -2 in both the item and the colour list, where a person has real entries.
  // Both lists hold a single entry, fewer than a full look. The powerups are the same for
  // everybody, so the rows differ by colour and not by player.
  static NetConnection player(const std::string& mmId, bool local, bool bot, bool premium, int keys) {
    NetConnection connection;
    connection.mmId = mmId;
    connection.isLocal = local;
    connection.authenticatedName = "Name " + mmId;
    NetCharacterCustomization cc;
    cc.keys = keys;
    cc.premium = premium;
    cc.characterIsFemale = true;
    cc.itemsEquiped = std::vector<int32_t>{bot ? -2 : 1};
    cc.colorIds = std::vector<int32_t>{bot ? -2 : 0};
    cc.powerups = everyLevel();
    connection.cc = cc;
    return connection;
  }

  // The opponent comes first and the local player second, so a scene that went by position instead
  // of isLocal would swap the two sides. The parameters are set before the load because loadScene
  // takes nothing but a name. EXPECT is used since gtest's ASSERT macros cannot return from a
  // function with a result; callers check the pointer themselves.
  MatchStart* open(bool botOpponent, int color = 0) {
    NetMatchFoundData found;
    found.connections = std::vector<std::optional<NetConnection>>{player("mm-0", false, botOpponent, true, 1234),
                                                                  player("mm-1", true, false, false, 25)};
    found.playThemeIndex = 1;
    found.powerupIndex = color;
    found.seed = 5;
    MatchStart::setMatchStartParams(found, std::nullopt, false);
    EXPECT_TRUE(engine::SceneManager::loadScene("MatchStart"));
    // One frame runs here, so tests that count frames must start from 1.
    engine::Host::step();
    return engine::findObjectOfType<MatchStart>(true);
  }
  // Gives one text per slot, in slot order. A slot that was not filled gives an empty string.
  static std::vector<std::string> slotLevels(const std::array<engine::Ref<engine::RectTransform>, 4>& row) {
    std::vector<std::string> levels;
    for (const auto& slot : row) {
      const auto* binding = slot->getComponent<PowerupMatchStartPrefabUI>();
      levels.push_back(binding->Shield_Level->text);
    }
    return levels;
  }
};

TEST_F(MatchStartSceneTest, ShowsBothPlayersAndHandsTheirLevelsToTheRoom) {
  MatchStart* start = open(true);
  ASSERT_NE(start, nullptr);
  // The local player is the second connection; its powerups stand in the player's row.
  EXPECT_EQ(MatchStartUI::SafeArea_TopLeft_Player_Text->text, "Name mm-1");
  EXPECT_EQ(MatchStartUI::SafeArea_TopLeft_Player_Text->color, engine::Color(1, 1, 1, 1));
  // 25 keys show as 2 and 1234 as 123 below, which fits a tenth of the keys with the remainder
  // dropped.
  EXPECT_EQ(MatchStartUI::SafeArea_TopLeft_Player_Badge_Text->text, "2");
  EXPECT_EQ(MatchStartUI::SafeArea_TopRight_Enemy_Text->color, engine::Color(1.0f, 0.68f, 0.062f, 1.0f));
  EXPECT_EQ(MatchStartUI::SafeArea_TopRight_Enemy_Badge_Text->text, "123");
  // Only the premium player's badge shines.
  EXPECT_FALSE(MatchStartUI::SafeArea_TopLeft_Player_Badge->getComponent<engine::ShineEffect>()->enabled());
  EXPECT_TRUE(MatchStartUI::SafeArea_TopRight_Enemy_Badge->getComponent<engine::ShineEffect>()->enabled());
  ASSERT_TRUE(Room::roomParams.botItems) << "the bot's drawn look";
  // The room must receive concrete items in place of the -2 entry that player() gives a bot.
  EXPECT_NE(Room::roomParams.botItems->itemsEquiped, std::vector<int32_t>{-2});
  // The colour's pictures show in the filter's order.
  EXPECT_EQ(slotLevels(MatchStartUI::SafeArea_PlayerPowerupsSlots_Slot_List),
            (std::vector<std::string>{"11", "1", "3", "7"}));
  // A powerup without a picture in the list takes no slot: the next one moves up.
  start->graphicsLib->powerupPurple.clear();
  // The first load already filled these slots. Without clearing them, an old level in the last
  // slot would hide that nothing was written there.
  for (const auto& slot : MatchStartUI::SafeArea_EnemyPowerupsSlots_Slot_List) {
    slot->getComponent<PowerupMatchStartPrefabUI>()->Shield_Level->text.clear();  // as a fresh scene holds it
  }
  // Pickpocket, third in the filter's order for colour 0, gets no picture. Daze then moves from
  // the fourth slot to the third, and the fourth stays empty. The picture names are lower case
  // although the ids begin with a capital.
  for (const char* name : {"shield", "squid", "daze"}) {
    PuzzleSet picture;
    picture.name = name;
    picture.rarity = 3;
    start->graphicsLib->powerupPurple.push_back(picture);
  }
  PowerupLevels levels;
  start->setPlayerData(false, player("mm-2", false, false, false, 0), &start->graphicsLib->powerupPurple, levels);
  EXPECT_EQ(slotLevels(MatchStartUI::SafeArea_EnemyPowerupsSlots_Slot_List),
            (std::vector<std::string>{"11", "1", "7", ""}));
  EXPECT_TRUE(MatchStartUI::SafeArea_EnemyPowerupsSlots_Slot_List[1]
                  ->getComponent<PowerupMatchStartPrefabUI>()
                  ->RarityFrame->gameObject()
                  ->activeSelf());
  // The levels handed back are the full set of ten, not the filtered ones shown; the room gets the
  // full set too.
  EXPECT_EQ(levels.size(), 10u);
  ASSERT_TRUE(Room::roomParams.ownedPowerups);
  EXPECT_EQ(Room::roomParams.ownedPowerups->size(), 10u);
  EXPECT_EQ(Room::roomParams.selectedColor, 0);
  EXPECT_TRUE(MatchStart::isMultiplayer);

  // This second load is in the same test, so the fixture has not reset anything. The look drawn
  // for the earlier bot must be dropped by the scene itself.
  open(false);
  EXPECT_FALSE(Room::roomParams.botItems) << "a person's look is the one relayed";
}

// The bot's drawn look is what its player wears; the local player wears the look relayed.
TEST_F(MatchStartSceneTest, BothPlayersAreDressedTheBotInItsDrawnLook) {
  MatchStart* start = open(true);
  ASSERT_TRUE(Room::roomParams.botItems);
  // Collects the active item of each category in category order, so the comparison below needs
  // itemsEquiped to hold one id per category in that same order.
  const auto worn = [](engine::GameObject* model) {
    std::vector<int32_t> ids;
    for (const CC_Category& category : model->getComponentInChildren<CharacterData>()->ccCategories) {
      ids.push_back(category.activeItemID.value);
    }
    return ids;
  };
  EXPECT_EQ(worn(start->player2.get()), Room::roomParams.botItems->itemsEquiped);
  EXPECT_EQ(worn(start->player1.get())[0], 1) << "the relayed look's one entry";
  engine::Transform* banners = start->player2->transform()->find("Banners");
  ASSERT_NE(banners, nullptr);
  EXPECT_FALSE(banners->gameObject()->activeSelf());
}

// The scene's camera gives the screen's shape: a 4:3 screen takes the colour box at 0.9 of its
// size, a wide one at its own, before the box plays and after.
TEST_F(MatchStartSceneTest, AFourByThreeScreenTakesASmallerBox) {
  struct Case {
    int width, height;
    float scale;
  };
  for (const Case& c : {Case{1024, 768, 0.9f}, Case{2048, 1536, 0.9f}, Case{1920, 1080, 1.0f}, Case{2532, 1170, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // The size is set before the scene opens, since the scale is already checked after its first
    // frame. 1024x768 and 2048x1536 are both 1.33 wide to 1 high; the other two are about 1.78 and
    // 2.16.
    engine::Device::setScreenSize(c.width, c.height);
    MatchStart* start = open(false);
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->mainCamera);
    EXPECT_FLOAT_EQ(start->boxAnimate->transform()->localScale().x, c.scale);
    while (start->boxAnimDelayTween || start->lightningDelayCounter != -1.0f) engine::Host::step();
    // The loop ends when the box's delay and the lightning are over; another second lets the
    // animation run, so the second check would catch a scale that it overwrote.
    engine::Host::stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(start->boxAnimate->transform()->localScale().x, c.scale);
  }
}

TEST_F(MatchStartSceneTest, AColourWithoutTintOrPicturesShowsNoPowerups) {
  // The filter keeps Shield for an unknown colour, as colour 5 shows above, yet here even the
  // Shield slot stays empty and the cause is logged as an error.
  open(false, 7);
  EXPECT_EQ(slotLevels(MatchStartUI::SafeArea_PlayerPowerupsSlots_Slot_List),
            (std::vector<std::string>{"", "", "", ""}));
  EXPECT_TRUE(log.contains("no shield tint for the powerup colour 7", engine::LogLevel::Error));
}

TEST_F(MatchStartSceneTest, TheRoomWaitsFiveSecondsAndAnOpaqueOverlay) {
  MatchStart* start = open(false);
  ASSERT_TRUE(start->roomLoading);
  // Starts at 1 for the frame that open() has already run. The limit of 600 frames, ten seconds,
  // stops the loop if the room is never released.
  int frames = 1;
  while (!start->roomLoading->allowSceneActivation() && frames < 600) {
    if (start->loadingTimer < MatchStart::FAKE_LOADING_TIME) {
      EXPECT_LT(MatchStartFrontUI::BlackOverlay->color.a, 1.0f);
    }
    engine::Host::step();
    ++frames;
  }
  // Five seconds at 60 frames a second, then twenty frames of fading to black.
  EXPECT_GE(start->loadingTimer, MatchStart::FAKE_LOADING_TIME);
  EXPECT_EQ(MatchStartFrontUI::BlackOverlay->color.a, 1.0f);
  // The margin of 2 allows for rounding in the summed frame times and for the frame on which each
  // phase begins.
  EXPECT_NEAR(frames, 300 + 20, 2);
}

TEST_F(MatchStartSceneTest, PowerupRowsMoveInAfterTheBoxWithLongerTimesOutward) {
  MatchStart* start = open(false);
  // Waits at most five seconds and stops on the frame where the first tween appears, so the
  // durations and targets below are read before any of them has finished.
  for (int i = 0; i < 60 * 5 && !start->playerPowerupsPosTweens[0]; ++i) engine::Host::step();
  ASSERT_TRUE(start->playerPowerupsPosTweens[0]);
  const float xP = MatchStartUI::SafeArea_PlayerPowerupsSlots_LastOpenPos->anchoredPosition().x;
  const float xE = MatchStartUI::SafeArea_EnemyPowerupsSlots_LastOpenPos->anchoredPosition().x;
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(start->playerPowerupsPosTweens[i]);
    ASSERT_TRUE(start->enemyPowerupsPosTweens[i]);
    // The last slot, i = 3, takes 0.4 + 0.75 = 1.15 s and ends 315 units from the row's anchor.
    // The player's row spreads to the left and the enemy's to the right.
    EXPECT_FLOAT_EQ(start->playerPowerupsPosTweens[i]->duration, 0.4f + 0.25f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(start->playerPowerupsPosTweens[i]->end.x, xP - 105.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(start->enemyPowerupsPosTweens[i]->end.x, xE + 105.0f * static_cast<float>(i));
  }
  // The first two slots arrive before the room takes over.
  engine::Host::stepSeconds(0.7f);
  // The durations are 0.4, 0.65, 0.9 and 1.15 s, so after 0.7 s the second tween is done and its
  // reference empty, while the third still runs.
  EXPECT_FALSE(start->playerPowerupsPosTweens[1]);
  EXPECT_TRUE(start->playerPowerupsPosTweens[2]);
  EXPECT_FLOAT_EQ(MatchStartUI::SafeArea_PlayerPowerupsSlots_Slot_List[1]->anchoredPosition().x, xP - 105.0f);
  EXPECT_FLOAT_EQ(MatchStartUI::SafeArea_EnemyPowerupsSlots_Slot_List[1]->anchoredPosition().x, xE + 105.0f);
}

}  // namespace

namespace {

// Left before the room took over (another scene loaded at once), the held room load goes with it
// and holds no later load.
TEST_F(MatchStartSceneTest, LeavingBeforeTheRoomDropsItsHeldLoad) {
  MatchStart* start = open(false);
  ASSERT_TRUE(start->roomLoading);
  // The room load is still waiting for its activation at this point. If it survived the change of
  // scene, the load of Init queued after it would not get its turn and the last check would fail.
  ASSERT_TRUE(engine::SceneManager::loadScene("MatchEnd"));
  std::shared_ptr<engine::AsyncOperation> next = engine::SceneManager::loadSceneAsync("Init");
  engine::Host::step(3);
  ASSERT_TRUE(engine::SceneManager::activeScene());
  EXPECT_EQ(engine::SceneManager::activeScene()->name(), "Init");
}

}  // namespace
