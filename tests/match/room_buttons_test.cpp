// The room's HUD buttons and the back key: the back press's priorities, the pause menu and its
// saved switches, the item slots, and the powerup slots that apply a Shield or throw a powerup.
#include <gtest/gtest.h>

#include "backend/net/net_client.h"
#include "backend/save/player_data.h"
#include "backend/save/save_data.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui/selectable.h"
#include "framework/localization/localization.h"
#include "match/room.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/temp_dir.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/top_ui.h"

namespace {

// Only the id is set. The other fields keep their defaults, which is enough where the tests look
// for a condition by id or count conditions.
std::shared_ptr<Condition> condition(const PID& id) {
  auto c = std::make_shared<Condition>();
  c->id = id;
  return c;
}

// Loads the real office scene over a temporary data directory and hands clicks straight to the
// Room. The Room component is disabled, so the tests call its update methods themselves when they
// need time to act. Outgoing packets are recorded instead of sent.
struct ButtonRoom {
  ButtonRoom() : dir("room-buttons") {
    // Set before the scene and the saves are touched, so whatever they store lands in the
    // temporary directory.
    engine::Storage::setDataDirectory(dir.path());
    Localization::init();
    // The parameters are static and outlive a Room, so a friendly match left by another test would
    // change how the early-out button acts.
    Room::roomParams = RoomParams();
    engine::SceneManager::loadScene("DetectiveOffice");
    room = engine::findObjectOfType<Room>();
    room->setEnabled(false);
    room->startScreens(false);
    room->player.camera = room->shared->camera;
    back = room->shared->androidBackButton->getComponent<engine::Button>();
    // The tests read a dialog's state from its active flag, so the overlays have to start hidden.
    for (engine::GameObject* go : {TopUI::MenuOverlay->gameObject(), TopUI::MenuOverlay_Dialog->gameObject(),
                                   TopUI::MenuOverlay_EarlyOutPrompt->gameObject()}) {
      go->setActive(false);
    }
    NetClient::init();
    // The lambda captures this fixture while the client instance is static, so the destructor has
    // to clear it again. Otherwise a later send would write into a destroyed vector.
    NetClient::instance->sendPacket = [this](std::uint8_t message, std::shared_ptr<NetPacketData> data) {
      sent.push_back({static_cast<NetMessage>(message), std::move(data)});
    };
  }
  ~ButtonRoom() {
    NetClient::instance->sendPacket = nullptr;
    PlayerData::instance.reset();
    engine::Storage::setDataDirectory({});
  }

  // One fresh press of the back key, as the frame delivers it.
  void pressBack() {
    room->androidBackButtonConsumed = false;
    room->gameButtonClick(back);
  }
  bool menuShown() const { return TopUI::MenuOverlay_Dialog->gameObject()->activeSelf(); }
  // Goes through the real menu button instead of activating the dialog, so the scene's input block
  // is set along with it. The back press test relies on that.
  void openMenu() { room->gameButtonClick(TopUI::SafeArea_Menu_Button.get()); }
  // One snapshot on the camera stack is enough for the room to count as zoomed. No camera move is
  // started, so the state holds at once.
  void zoomIn() {
    auto* area = engine::GameObject::create("Desk")->addComponent<SegCamArea>();
    room->player.camState.stack.push_back(CameraSnapshot{{}, {}, area, area});
  }
  // Returns the ids of the thrown powerups in sending order and skips other messages. It also
  // checks on the way that a cast leaves with its owner flag unset.
  std::vector<std::string> casts() const {
    std::vector<std::string> ids;
    for (const auto& [message, data] : sent) {
      if (message != NetMessage::CLIENT_CAST_POWERUP) continue;
      const auto* powerup = dynamic_cast<const NetPowerup*>(data.get());
      EXPECT_FALSE(powerup->owner);
      ids.push_back(powerup->id);
    }
    return ids;
  }
  engine::Button* powerupSlot(std::size_t i) const { return GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List[i].get(); }

  // Declared first, so it exists before the constructor body uses its path and is destroyed last,
  // after the destructor has pointed storage elsewhere.
  testing_support::TempDir dir;
  Room* room = nullptr;
  engine::Button* back = nullptr;
  std::vector<std::pair<NetMessage, std::shared_ptr<NetPacketData>>> sent;
};

}  // namespace

TEST(RoomButtons, TheBackPressActsOnceInOrderOfPriority) {
  // The first four flags set up the room, the last three say what must remain after one press. A
  // press takes one step: with hint and zoom both present the hint goes and the zoom stays for the
  // next press.
  struct Case {
    const char* name;
    bool hint, zoomed, menu, gesture;
    bool hintAfter, zoomedAfter, menuAfter;
  };
  const Case cases[] = {
      {"hint and zoomed: the hint closes", true, true, false, false, false, true, false},
      {"zoomed with the menu open: zoom out, the menu stays", false, true, true, false, false, false, true},
      {"menu open: it closes", false, false, true, false, false, false, false},
      {"nothing open: the menu opens", false, false, false, false, false, false, true},
      {"during a gesture: lost", true, true, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    ButtonRoom r;
    if (c.menu) r.openMenu();
    if (c.zoomed) r.zoomIn();
    if (c.hint) r.room->itemHintZoom = std::make_shared<ItemZoom>();
    // A valid touch interaction stands for a finger already busy in the scene. The press is then
    // dropped, not postponed, so hint and zoom both survive it.
    if (c.gesture) {
      r.room->touchInteraction = std::make_unique<TouchInteraction>();
      r.room->touchInteraction->valid = true;
    }
    r.pressBack();
    EXPECT_EQ(r.room->itemHintZoom != nullptr, c.hintAfter) << c.name;
    EXPECT_EQ(r.room->isCamZoomed(), c.zoomedAfter) << c.name;
    EXPECT_EQ(r.menuShown(), c.menuAfter) << c.name;
    // Scene input is blocked exactly while the menu is shown. Zooming out under an open menu must
    // therefore keep the block, and closing the menu must lift it.
    EXPECT_EQ(r.room->isInputBlocked(Room::BLOCK_SCENE, "test"), c.menuAfter) << c.name;
  }

  ButtonRoom r;
  r.pressBack();
  ASSERT_TRUE(r.menuShown());
  // Clicks without clearing the consumed flag, unlike pressBack, so this counts as the same press.
  // Acting on it would close the menu that the press has just opened, and a second button sound
  // would be recorded.
  r.room->gameButtonClick(r.back);
  EXPECT_TRUE(r.menuShown()) << "the same press does not act again";
  EXPECT_TRUE(r.room->buttonSounds.size() == 1u);
}

TEST(RoomButtons, TheSwitchesAreSavedAtOnce) {
  ButtonRoom r;
  SaveData::init();
  ASSERT_TRUE(PlayerData::instance && PlayerData::instance->disk);
  // What the save file holds, read back as the next start would.
  auto saved = [] {
    // The live data is put aside because the instance is dropped and built again from storage. The
    // settings are copied out before the live data goes back, so the result shows what was written
    // and not what was in memory.
    const SaveData current = *PlayerData::instance->disk;
    PlayerData::instance.reset();
    SaveData::init();
    const GameSettings settings = *PlayerData::instance->disk->settings;
    *PlayerData::instance->disk = current;
    return settings;
  };
  r.room->gameButtonClick(TopUI::MenuOverlay_Dialog_ToggleSounds_Button.get());
  EXPECT_FALSE(saved().soundEnabled);
  r.room->gameButtonClick(TopUI::MenuOverlay_Dialog_ToggleMusic_Button.get());
  EXPECT_FALSE(saved().musicEnabled);
  // A second click on the same switch has to turn it on again and save that too, so the saved
  // value follows the toggle in both directions.
  r.room->gameButtonClick(TopUI::MenuOverlay_Dialog_ToggleSounds_Button.get());
  EXPECT_TRUE(saved().soundEnabled);
}

TEST(RoomButtons, AnItemSlotIsZoomedOnlyWithAHintViewAndMakesNoSound) {
  ButtonRoom r;
  auto zoom = std::make_shared<ItemZoom>();
  zoom->itemId = PID("Letter");
  // The hint view is matched to an item by its id. The Letter has one and the Cup has none.
  r.room->player.inventory.itemZooms = {zoom};
  r.room->addItem(PID("Cup"));
  r.room->addItem(PID("Letter"));
  const auto& slots = GameplayUI::SafeArea_InventoryItems_Slots_Slot_List;
  // Slot 0 holds the Cup, slot 2 is empty and slot 1 holds the Letter. The Letter comes last
  // because its zoom would stay open and spoil the -1, meaning nothing zoomed, expected for the
  // other two.
  for (std::size_t i : {0u, 2u, 1u}) {
    r.room->gameButtonClick(slots[i].get());
    EXPECT_TRUE(r.room->buttonSounds.empty()) << i;
    EXPECT_EQ(r.room->player.inventory.zoomed, i == 1 ? 1 : -1) << i;
  }
}

TEST(RoomButtons, EarlyOutPromptsUnlessFriendly) {
  ButtonRoom r;
  r.room->gameButtonClick(TopUI::SafeArea_Menu_EarlyOutButton.get());
  EXPECT_TRUE(TopUI::MenuOverlay_EarlyOutPrompt->gameObject()->activeSelf());
  EXPECT_EQ(TopUI::MenuOverlay_EarlyOutPrompt_Text->text, "Leave the match? Your opponent wins it.");
  // In a normal match the button just asks. The exit process may not exist until the player
  // confirms.
  EXPECT_FALSE(r.room->exitProcess);
  r.room->gameButtonClick(TopUI::MenuOverlay_EarlyOutPrompt_CloseButton.get());
  EXPECT_FALSE(TopUI::MenuOverlay_EarlyOutPrompt->gameObject()->activeSelf());
  EXPECT_FALSE(r.room->isInputBlocked(Room::BLOCK_SCENE, "test"));
  // Changed after the scene has loaded, which works because the click reads the parameters at that
  // moment.
  Room::roomParams.friendly = true;
  r.room->gameButtonClick(TopUI::SafeArea_Menu_EarlyOutButton.get());
  EXPECT_TRUE(r.room->exitProcess) << "a friendly match forfeits at once";
  Room::roomParams = RoomParams();
}

TEST(RoomButtons, PowerupTaps) {
  // A Shield goes to the player if none is held and is otherwise thrown like any other powerup. A
  // throw keeps its slot, since the powerup stays there while the cast is unanswered; applying the
  // Shield empties the slot at once. A refusal sends nothing and keeps the slot too.
  struct Case {
    const char* name;
    PID powerup;
    bool shieldHeld;
    PID enemyCondition;
    std::vector<std::string> cast;
    bool slotKept, shieldApplied, refused;
  };
  const Case cases[] = {
      {"Shield, none held: applied", PowerupIds::Shield, false, PID(), {}, false, true, false},
      {"Shield, one held: thrown", PowerupIds::Shield, true, PID(), {"Shield"}, true, false, false},
      {"opponent frozen: refused", PowerupIds::Fire, false, ConditionIds::Freeze, {}, true, false, true},
      {"opponent shielded only: thrown", PowerupIds::Fire, false, ConditionIds::Shield, {"Fire"}, true, false, false},
  };
  for (const Case& c : cases) {
    ButtonRoom r;
    // Needed for a throw to happen at all. The block after the loop covers the room without an
    // opponent.
    r.room->enemyPlayer = std::make_unique<EnemyPlayer>();
    if (!PID::isNone(c.enemyCondition)) {
      r.room->enemyPlayer->conditions.push_back(condition(c.enemyCondition));
    }
    if (c.shieldHeld) r.room->player.conditions.push_back(condition(ConditionIds::Shield));
    r.room->addItem(c.powerup);
    r.room->gameButtonClick(r.powerupSlot(0));
    EXPECT_EQ(r.casts(), c.cast) << c.name;
    EXPECT_EQ(r.room->player.inventory.powerups.size(), c.slotKept ? 1u : 0u) << c.name;
    // A held Shield must not be doubled: in the second case the count stays 1, because the new one
    // is thrown and not added.
    EXPECT_EQ(r.room->player.conditions.size(), (c.shieldHeld || c.shieldApplied) ? 1u : 0u) << c.name;
    EXPECT_EQ(r.room->player.inventory.falseAnims.size(), c.refused ? 1u : 0u) << c.name;
    // Looks at the newest message alone, and the list may be empty when nothing was refused.
    const bool messaged = !r.room->message.texts.empty() &&
                          r.room->message.texts.back() == "Your opponent is still busy with a powerup. Try again in a moment.";
    EXPECT_EQ(messaged, c.refused) << c.name;
    if (!c.refused) continue;
    // The refusal's wiggle swings once and leaves the slot upright.
    const engine::RawImage* icon = r.room->player.inventory.powerups.front()->image.get();
    ASSERT_NE(icon, nullptr);
    std::vector<float> angles;
    // Twenty frames of 1/60 s are a third of a second, by which time the animation must have
    // removed itself. Index 5 is the sixth frame, 0.1 s in, where the icon must be tilted.
    for (int i = 0; i < 20; ++i) {
      engine::Time::advanceFrame(1.0f / 60.0f, 1.0f / 60.0f);
      r.room->updateInventoryFalseAnims();
      angles.push_back(icon->transform()->localEulerAngles().z);
    }
    EXPECT_NE(angles[5], 0.0f) << "it wiggles";
    EXPECT_TRUE(r.room->player.inventory.falseAnims.empty());
    EXPECT_EQ(angles.back(), 0.0f);
  }
  ButtonRoom r;
  r.room->addItem(PowerupIds::Fire);
  r.room->gameButtonClick(r.powerupSlot(0));
  EXPECT_TRUE(r.casts().empty()) << "no opponent, no throw";
}

TEST(RoomButtons, ACastWaitsForItsRelayButNotForever) {
  ButtonRoom r;
  r.room->enemyPlayer = std::make_unique<EnemyPlayer>();
  r.room->addItem(PowerupIds::Squid);
  r.room->gameButtonClick(r.powerupSlot(0));
  // The powerup is still in its slot, so this second tap would send it twice if the pending cast
  // did not hold it back.
  r.room->gameButtonClick(r.powerupSlot(0));
  EXPECT_EQ(r.casts(), std::vector<std::string>{"Squid"}) << "one powerup, one cast";
  // The wait runs out between 4.9 s and 5.1 s after the cast. The tap at 4.9 s is still ignored;
  // after 0.2 s more the update releases the slot and the same powerup can be thrown again.
  engine::Time::advanceFrame(4.9f, 4.9f);
  r.room->updateCastsPending();
  r.room->gameButtonClick(r.powerupSlot(0));
  EXPECT_EQ(r.casts().size(), 1u);
  engine::Time::advanceFrame(0.2f, 0.2f);
  r.room->updateCastsPending();
  r.room->gameButtonClick(r.powerupSlot(0));
  EXPECT_EQ(r.casts(), (std::vector<std::string>{"Squid", "Squid"})) << "an unanswered cast frees its slot";
}

TEST(RoomButtons, ResetActsOnTheZoomedPuzzleAndOnlyWarnsWithoutOne) {
  // Both runs zoom onto an area holding the puzzle. The click finds it through that area's
  // interactables, so a puzzle that cannot be reset counts as none: its board keeps the 2 and a
  // warning is logged. A successful reset must not warn.
  for (const bool resettable : {true, false}) {
    ButtonRoom r;
    testing_support::LogCapture log;
    ProbePuzzle* puzzle = buildProbePuzzle("Safe", 0);
    puzzle->canBeReset = resettable;
    puzzle->board.pressed = 2;
    auto* area = engine::GameObject::create("Desk")->addComponent<SegCamArea>();
    area->interactables = {puzzle};
    r.room->player.camState.stack.push_back(CameraSnapshot{{}, {}, area, area});
    r.room->gameButtonClick(GameplayUI::SafeArea_Reset_Button.get());
    EXPECT_EQ(puzzle->board.pressed, resettable ? 0 : 2);
    EXPECT_EQ(log.contains("no puzzle to reset", engine::LogLevel::Warning), !resettable);
  }
}
