// The room, tutorial, match-start and match-end screens and the development screens: generated
// counts, and binding from the real scenes with their includes (the HUD's self-binding, blank
// and doubled names, number order against tree order, an underscore inside a name).
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "match/room.h"  // the theme scene's room components
#include "tests/support/object_path.h"
#include "ui/audio_libs.h"
#include "ui/graphic_lib.h"
#include "ui/screen_binding.h"
#include "ui/screens/battleship_ui.h"
#include "ui/screens/countdown_ui.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/match_end_ui.h"
#include "ui/screens/match_start_front_ui.h"
#include "ui/screens/match_start_ui.h"
#include "ui/screens/message_ui.h"
#include "ui/screens/player_frame_prefab_ui.h"
#include "ui/screens/powerup_match_start_prefab_ui.h"
#include "ui/screens/render_test_canvas_ui.h"
#include "ui/screens/top_ui.h"
#include "ui/screens/tutorial_ui.h"
#include "versus/match_start.h"

namespace {

using testing_support::pathOf;

// The counts are constants of the generated classes, so no scene is loaded here. A binding that
// gains or loses an object or an array fails by name and has to be matched by a change in this
// table.
TEST(RoomScreensTest, GeneratedCountsOfEveryClass) {
  struct Count {
    const char* name;
    int bound;
    int arrays;
    int expectedBound;
    int expectedArrays;
  };
  const Count counts[] = {
      {"GameplayUI", GameplayUI::kBoundObjects, GameplayUI::kArrays, 250, 11},
      {"TopUI", TopUI::kBoundObjects, TopUI::kArrays, 31, 0},
      {"CountdownUI", CountdownUI::kBoundObjects, CountdownUI::kArrays, 5, 0},
      {"MessageUI", MessageUI::kBoundObjects, MessageUI::kArrays, 1, 0},
      {"TutorialUI", TutorialUI::kBoundObjects, TutorialUI::kArrays, 48, 0},
      {"PlayerFramePrefabUI", PlayerFramePrefabUI::kBoundObjects, PlayerFramePrefabUI::kArrays, 21, 1},
      {"PowerupMatchStartPrefabUI", PowerupMatchStartPrefabUI::kBoundObjects, PowerupMatchStartPrefabUI::kArrays, 5, 0},
      {"MatchStartUI", MatchStartUI::kBoundObjects, MatchStartUI::kArrays, 64, 2},
      {"MatchStartFrontUI", MatchStartFrontUI::kBoundObjects, MatchStartFrontUI::kArrays, 1, 0},
      {"MatchEndUI", MatchEndUI::kBoundObjects, MatchEndUI::kArrays, 55, 2},
      {"RenderTestCanvasUI", RenderTestCanvasUI::kBoundObjects, RenderTestCanvasUI::kArrays, 26, 1},
      {"BattleshipUI", BattleshipUI::kBoundObjects, BattleshipUI::kArrays, 33, 3},
  };
  for (const Count& count : counts) {
    EXPECT_EQ(count.bound, count.expectedBound) << count.name;
    EXPECT_EQ(count.arrays, count.expectedArrays) << count.name;
  }
}

TEST(RoomScreensTest, TheThemeBindsItsHudAtWakeAndALaterInitBindsNothing) {
  // The test does not call init before these checks. Loading the scene is enough, because the HUD
  // binds itself when it wakes.
  ASSERT_TRUE(engine::SceneManager::loadScene("DetectiveOffice"));
  ASSERT_TRUE(GameplayUI::instance);
  EXPECT_TRUE(GameplayUI::instance->isInitialized);
  ASSERT_TRUE(GameplayUI::root);
  EXPECT_EQ(pathOf(GameplayUI::root.get()), "RoomShared/GameplayUI");

  // One field is cleared as a probe. A second binding would fill it again, so a field still null
  // after init shows that the call did nothing.
  GameplayUI::Highlight = nullptr;
  GameplayUI::init();
  EXPECT_FALSE(GameplayUI::Highlight) << "bound once, at wake";

  // Blank and doubled names stay in the paths.
  EXPECT_EQ(pathOf(GameplayUI::SafeArea_Slider_FillArea_Fill.get()), "RoomShared/GameplayUI/SafeArea/Slider/Fill Area/Fill");
  // The field name leaves out the blank and the "#gen" ending, while the object's real name keeps
  // both. Renaming the object in the scene breaks the binding even if the field name would still
  // look right.
  EXPECT_EQ(pathOf(GameplayUI::SafeArea_MissingItems_PuzzleUnlockedEffect_CFX4InnerCircle.get()),
            "RoomShared/GameplayUI/SafeArea/MissingItems#gen/PuzzleUnlockedEffect/CFX4 Inner Circle");
  EXPECT_EQ(pathOf(GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch.get()),
            "RoomShared/GameplayUI/SafeArea/Battleship#gen-off/SafeArea/Elements/Info/Stopwatch");
  // The panel is switched off and was bound all the same, so the search also reaches inactive
  // objects.
  EXPECT_FALSE(GameplayUI::SafeArea_Battleship->gameObject()->activeSelf()) << "the duel panel starts off";

  // The score frames are copies of one template, each with its own binding.
  const std::string frames = "RoomShared/GameplayUI/SafeArea/Score#gen/RootPoint/Elements#gen/";
  // The list counts from 0 while the names count from 1: entry 0 is Pos1.
  EXPECT_EQ(pathOf(GameplayUI::SafeArea_Score_RootPoint_Elements_EnemyFrame_Icon_Pos_List[0].get()),
            frames + "EnemyFrame#gen/Icon/Pos1#gen");
  // The same objects are reachable in two ways, through the fields of the whole HUD and through
  // the component on the frame itself. The checks compare pointers, so both ways must end at the
  // same object and not at equal copies.
  auto* player = GameplayUI::SafeArea_Score_RootPoint_Elements_PlayerFrame->gameObject()->getComponent<PlayerFramePrefabUI>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->Icon_Pos_List[0].get(), GameplayUI::SafeArea_Score_RootPoint_Elements_PlayerFrame_Icon_Pos1.get());
  EXPECT_EQ(player->Icon_ConditionFrame_Bugs.get(),
            GameplayUI::SafeArea_Score_RootPoint_Elements_PlayerFrame_Icon_ConditionFrame_Bugs.get());
  EXPECT_NE(player->Icon_Pos1->position(),
            GameplayUI::SafeArea_Score_RootPoint_Elements_EnemyFrame_Icon_Pos1->position())
      << "each frame stands at a place of its own";

  // The other room screens bind from the same scene.
  TopUI::init();
  CountdownUI::init();
  MessageUI::init();
  TutorialUI::init();
  EXPECT_EQ(pathOf(TopUI::SafeArea_Menu_EarlyOutOpen.get()), "RoomShared/TopUI/SafeArea/Menu/EarlyOutOpen#gen");
  // Reading a value from the scene shows that the field reached the right label, not merely some
  // text.
  EXPECT_EQ(CountdownUI::Countdown_Three->text, "3");
  EXPECT_TRUE(MessageUI::Message->richText);
  // Two parents on this path are switched off, and the button below them is still found.
  EXPECT_EQ(pathOf(TutorialUI::MenuOverlay_ChangeNameDialog_Gender_Female.get()),
            "RoomShared/Tutorial/TutorialUI/MenuOverlay#off/ChangeNameDialog#off/Gender#gen/Female");
}

TEST(RoomScreensTest, TheDuelPanelBindingReportsItsMissingRoomPath) {
  ASSERT_TRUE(engine::SceneManager::loadScene("DetectiveOffice"));
  std::string error = "no error";
  // The starting text makes a binding that succeeds fail the comparison below with a readable
  // value.
  try {
    BattleshipUI::init();
  } catch (const ui::UIBindingError& thrown) {
    error = thrown.what();
  }
  // The binding looks for "Battleship#gen" directly under the HUD root. In this scene the panel
  // stands one level deeper, under SafeArea, and is named "Battleship#gen-off", so the first step
  // of the path fails and the error names the parent it had reached.
  EXPECT_EQ(error, "BattleshipUI.root: no child 'Battleship#gen' under 'RoomShared/GameplayUI'");
}

TEST(RoomScreensTest, MatchStartSlotsStandInReverseAndListInNumberOrder) {
  ASSERT_TRUE(engine::SceneManager::loadScene("MatchStart"));
  MatchStartUI::init();
  MatchStartFrontUI::init();
  // Pointers to the two rows avoid copying the lists and put both sides through the same checks.
  for (const auto* row : {&MatchStartUI::SafeArea_PlayerPowerupsSlots_Slot_List, &MatchStartUI::SafeArea_EnemyPowerupsSlots_Slot_List}) {
    for (int i = 0; i < 4; ++i) {
      const engine::GameObject* slot = (*row)[i]->gameObject();
      EXPECT_EQ(slot->name(), "Slot" + std::to_string(i) + "#gen");
      // Slot0 has sibling index 3 and Slot3 has 0, while the list runs from Slot0 to Slot3. Code
      // that walks the children instead of the list would meet the slots backwards.
      EXPECT_EQ(slot->transform()->getSiblingIndex(), 3 - i) << "Slot0 stands last";
      const auto* binding = slot->getComponent<PowerupMatchStartPrefabUI>();
      ASSERT_NE(binding, nullptr);
      EXPECT_TRUE(binding->Shield_Level) << "each slot copy binds its own level";
      // The image's parent is the slot itself, so the binding resolved inside its own copy and not
      // in a neighbouring one.
      EXPECT_EQ(binding->Image->transform()->parent(), slot->transform());
    }
  }
  EXPECT_EQ(pathOf(MatchStartUI::SafeArea_PlayerPowerupsSlots_Slot0_Shield_Level.get()),
            "MatchStartUI/SafeArea/PlayerPowerupsSlots/Slot0#gen/Shield/Level");
  EXPECT_EQ(pathOf(MatchStartFrontUI::BlackOverlay.get()), "MatchStartFrontUI/BlackOverlay#gen");
}

TEST(RoomScreensTest, MatchEndFindsAnUnderscoreInsideAName) {
  ASSERT_TRUE(engine::SceneManager::loadScene("MatchEnd"));
  MatchEndUI::init();
  // Field names join path steps with underscores, so this one could also be read as winnerPos
  // below Awards. The path shows a single object whose own name holds the underscore, standing
  // beside Awards.
  EXPECT_EQ(pathOf(MatchEndUI::SafeArea_Awards_winnerPos.get()), "MatchEndUI/SafeArea/Awards_winnerPos#gen");
  EXPECT_EQ(pathOf(MatchEndUI::SafeArea_Awards_loserPos.get()), "MatchEndUI/SafeArea/Awards_loserPos#gen");
  // Both panels are off when the scene loads, so the scene code has to switch them on when they
  // are needed.
  EXPECT_FALSE(MatchEndUI::SafeArea_Awards->gameObject()->activeSelf());
  EXPECT_FALSE(MatchEndUI::SafeArea_Reconnect->gameObject()->activeSelf());
  // The names here start at Image0, so list index and name agree, unlike the Pos lists of the
  // score frames.
  EXPECT_EQ(MatchEndUI::SafeArea_Awards_WinRewardsPanel_WinRewards_Image_List[0].get(),
            MatchEndUI::SafeArea_Awards_WinRewardsPanel_WinRewards_Image0.get());
}

// Both match scenes carry the libraries in the counts and orders the code relies on.
TEST(RoomScreensTest, MatchScenesCarryTheLibraries) {
  for (const char* scene : {"MatchStart", "MatchEnd"}) {
    ASSERT_TRUE(engine::SceneManager::loadScene(scene));
    const auto* graphics = engine::findObjectOfType<FinalMenuGraphicLib>();
    ASSERT_NE(graphics, nullptr) << scene;
    // The key counts 499, 500 and 25000 lead to indices 0, 1 and 2, so both scenes need badge
    // lists long enough for those indices, in rising order.
    EXPECT_EQ(graphics->getBadge(499, false), graphics->basicBadges[0]) << scene;
    EXPECT_EQ(graphics->getBadge(500, true), graphics->premiumBadges[1]) << scene;
    EXPECT_EQ(graphics->getBadge(25000, false), graphics->basicBadges[2]) << scene;
    // Each colour's picture list holds exactly the powerups the colour filter shows in that colour,
    // in its display order: a powerup missing from its list would leave its match-start slot empty.
    // The sets are named by the player data's powerup ids (squidpowerup, greenshield), which hold
    // the match's names.
    const std::vector<const std::vector<PuzzleSet>*> rows{&graphics->powerupPurple, &graphics->powerupsGreen,
                                                          &graphics->powerupRed};
    // With 1 in each entry no powerup is missing for lack of ownership, so the colour filter alone
    // decides what is shown.
    NetOwnedPowerups all{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The colour number is also the index into rows: 0 is purple, 1 green and 2 red. Reordering
    // rows would compare the wrong lists.
    for (int color = 0; color < 3; ++color) {
      std::vector<std::string> shown, pictured;
      for (const auto& [id, level] : MatchStart::filterPowerupsInColor(MatchStart::getOwnedPowerups(all, color), color)) {
        std::string name = id.value();
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        shown.push_back(name);
      }
      for (const PuzzleSet& set : *rows[color]) pictured.push_back(set.name);
      // This has to stop the test on a mismatch, since the loop below uses one index for both
      // lists.
      ASSERT_EQ(pictured.size(), shown.size()) << scene << " colour " << color;
      for (std::size_t k = 0; k < shown.size(); ++k) {
        // The check is for a part of the name, because a set may be called more than the match
        // calls the powerup: "freezepowerup" holds "freeze".
        EXPECT_NE(pictured[k].find(shown[k]), std::string::npos) << scene << " colour " << color << ": " << pictured[k];
      }
    }
    ASSERT_NE(graphics->getPowerup("FreezePowerup"), nullptr) << scene;
    // The look-up lower-cases the name it is given, so the set in the scene has to be spelled in
    // lower case. The fixed indices here also pin its place within the colour's list.
    EXPECT_EQ(graphics->getPowerup("FreezePowerup"), graphics->powerupRed[1].fullImage) << scene;
    EXPECT_EQ(graphics->getPowerup("GreenShield"), graphics->powerupsGreen[0].fullImage) << scene;
    EXPECT_EQ(graphics->powerupColors.size(), 3u);
    // These lists are picked from by index, so their lengths are part of what the scenes must
    // provide.
    EXPECT_EQ(graphics->chestsClose.size(), 4u);
    const auto* sounds = engine::findObjectOfType<MenuAudioLib>();
    ASSERT_NE(sounds, nullptr) << scene;
    EXPECT_FALSE(sounds->Button.empty());
  }
}

}  // namespace
