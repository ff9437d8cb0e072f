// The progress tab's category buttons and the events of a level-up click on the menu scene: a
// category sounds only when it changes the selection, and an unlock tells whether it is the
// tutorial's (the squid's first level) while a later level is told as a level-up.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/cosmetics/progress_fixture.h"
#include "tests/support/analytics_lines.h"
#include "ui/screens/dialogs_ui.h"

namespace {

// Clicks the progress tab's buttons directly through the menu's handler and reads back the
// selection, the chosen clip and the last analytics line. The fixture puts clips, goods and the
// squid's empty record in place, then builds the tab from them. Each test runs its rows on one
// menu, so a row starts from what the row before it left and their order matters.
class ProgressClicksTest : public testing_support::ProgressFixture {
 protected:
  ProgressClicksTest() {
    DialogsUI::init();
    // Two separate clip objects, so comparing references tells which category's sound was chosen.
    menu->audioLib->PowerupBackgroundButtonClick = std::make_shared<CorvelAudioClip>();
    menu->audioLib->PuzzlesBackgroundButtonClick = std::make_shared<CorvelAudioClip>();
    sellCombine("COMBINE_SquidPowerup_1", 100);
    setPowerup("squidpowerup", 0, 0);
    menu->buildProgressTab();
  }
  void click(engine::Button* button) {
    // Without this reset the silent third row below would still see the clip of the second.
    menu->buttonAudioClip = nullptr;
    menu->progressTabClick(button);
  }
};

TEST_F(ProgressClicksTest, ACategorySoundsOnlyWhenItChangesTheSelection) {
  FinalMenuAudioLib& sounds = *menu->audioLib;
  struct Case {
    engine::Ref<engine::Button>* button;
    int selectedAfter;
    CorvelAudioClipRef sound;
  };
  // Selection runs 0 to 0 (silent), 0 to 1, 1 to 1 (silent), 1 to 0.
  const Case cases[] = {
      {&ProgressUI::TogglePoint_BottomRight_Category0_Powerups, 0, nullptr},
      {&ProgressUI::TogglePoint_BottomRight_Category1_Rooms, 1, sounds.PuzzlesBackgroundButtonClick},
      {&ProgressUI::TogglePoint_BottomRight_Category1_Rooms, 1, nullptr},
      {&ProgressUI::TogglePoint_BottomRight_Category0_Powerups, 0, sounds.PowerupBackgroundButtonClick},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    click(cases[i].button->get());
    EXPECT_EQ(menu->progressTab.selectedCategoryIndex, cases[i].selectedAfter);
    EXPECT_EQ(menu->buttonAudioClip, cases[i].sound);
  }
}

TEST_F(ProgressClicksTest, AnUnlockTellsTheTutorialsSquidApartFromOtherUnlocksAndLevelUps) {
  struct Case {
    const char* id;
    int32_t pieces;
    int32_t level;
    const char* event;
    std::optional<bool> tutorial;
  };
  // Pieces and level are those before the click: level 0 means an unlock, level 1 a level-up,
  // whose tutorial parameter is left unchecked.
  const Case cases[] = {
      {"squidpowerup", 1, 0, "ClickedPowerupUnlock", true},
      {"freezepowerup", 1, 0, "ClickedPowerupUnlock", false},
      {"freezepowerup", 2, 1, "ClickedPowerupLevelup", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.level));
    setPowerup(c.id, c.pieces, c.level);
    menu->refreshProgressUI();
    click(element(c.id).ui->LevelupButton.get());
    const std::vector<nlohmann::json> lines = testing_support::analyticsLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["name"], c.event);
    if (c.tutorial) {
      EXPECT_EQ(lines.back()["parameters"]["tutorial"], *c.tutorial);
    }
    // Comes after the checks, so nothing this click logs can be taken for the row's last line.
    click(DialogsUI::SafeArea_InfoDialog_CloseButton.get());
  }
}

}  // namespace
