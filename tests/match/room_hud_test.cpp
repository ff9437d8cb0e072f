// The room's screens when it starts, in the theme scene: every screen bound, the spotlight's own
// material, the records made, the layout read from the HUD's markers and the score panel opened,
// then hidden at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/render/asset.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "framework/localization/localization.h"
#include "framework/tween/autoplayer.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe_puzzle.h"
#include "engine/scene/scene.h"
#include "match/room.h"
#include "ui/screens/countdown_ui.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/message_ui.h"
#include "ui/screens/top_ui.h"
#include "ui/screens/tutorial_ui.h"

namespace {

// Drops z so that a marker's world position can be compared with the two-dimensional places kept
// in ToggleUI. The marker is dereferenced without a check, so the screens must be bound by
// startScreens first.
engine::Vector2 xy(const engine::Ref<engine::RectTransform>& marker) {
  return {marker->position().x, marker->position().y};
}

// Returns null when the scene does not load, so callers assert on the result before they use it.
// The screens are not started here, because each test chooses the tutorial flag itself.
Room* themeRoom() {
  if (!engine::SceneManager::loadScene("DetectiveOffice")) return nullptr;
  return engine::findObjectOfType<Room>();
}

TEST(RoomHudTest, StartBindsTheScreensAndMakesTheRecords) {
  Room* room = themeRoom();
  ASSERT_NE(room, nullptr);
  // Stale values are planted before the start. The later checks for an empty list and a true flag
  // then show that startScreens resets the records, not merely that a new room begins that way.
  room->message.texts = {"left over"};
  room->score.playerOnFirstPlace = false;
  room->startScreens(false);

  EXPECT_TRUE(MessageUI::Message);
  EXPECT_TRUE(TopUI::Overlay);
  EXPECT_TRUE(CountdownUI::Countdown_Start);
  EXPECT_FALSE(TutorialUI::root) << "only tutorial matches bind the tutorial screen";
  const auto shared = engine::AssetLibrary<engine::Material>::find("UI/Highlight");
  ASSERT_TRUE(shared);
  ASSERT_TRUE(GameplayUI::Highlight->material);
  // With the shared asset in this place, a change made for the spotlight would show on everything
  // else drawn with that material.
  EXPECT_NE(GameplayUI::Highlight->material, shared) << "the spotlight draws with its own copy";

  EXPECT_TRUE(room->message.texts.empty());
  // -1 marks that no message is being held. The banner tests below rely on it, reading any other
  // value as a hold in progress.
  EXPECT_EQ(room->message.timestamp, -1.0f);
  EXPECT_TRUE(room->score.playerOnFirstPlace);
  EXPECT_TRUE(room->score.changes.empty());
  ASSERT_TRUE(room->playerFrame);
  ASSERT_TRUE(room->enemyFrame);
  // The frame record points at the HUD's own image and not at a copy, so a change made through the
  // record is what the screen shows.
  EXPECT_EQ(room->enemyFrame->Golden.get(), GameplayUI::SafeArea_Score_RootPoint_Elements_EnemyFrame_Golden.get());

  const ToggleUI& toggle = room->toggleUI;
  EXPECT_EQ(toggle.scoreState, ToggleUI::SCORE_NORMAL);
  EXPECT_EQ(toggle.scoreTargetPos, xy(GameplayUI::SafeArea_Score_RootPoint_OpenedPos));
  // In these pairs index 0 is the closed place and index 1 the opened one. The inventory slots
  // follow the same order, but opponentWonSlots is the other way round.
  EXPECT_EQ(toggle.backButtonPos[0], xy(GameplayUI::SafeArea_Back_ClosedPos));
  EXPECT_EQ(toggle.backButtonPos[1], xy(GameplayUI::SafeArea_Back_OpenedPos));
  // If both markers lay at one point, the two checks above would pass even with the indices
  // swapped.
  EXPECT_NE(toggle.backButtonPos[0], toggle.backButtonPos[1]);
  EXPECT_EQ(toggle.opponentWonSlots[0], xy(GameplayUI::SafeArea_OpponentWon_Elements_SlotsOpenPos)) << "open first";
  // These sizes are also the capacities of the rows: six item slots and four powerup slots.
  EXPECT_EQ(toggle.inventoryItemsSlotsPos.size(), 6u);
  EXPECT_EQ(toggle.inventoryPowerupsSlotsPos.size(), 4u);
  EXPECT_NE(toggle.inventoryItemsSlotsPos[0][0], toggle.inventoryItemsSlotsPos[0][1]);
}

// Minimised and hidden are separate bits of the score state. Hiding takes precedence while it is
// set, and clearing it brings back whatever the other bit asks for, so the panel is minimised
// first and hidden afterwards.
TEST(RoomHudTest, TheScorePanelHidesAtOnceAndComesBackMinimised) {
  Room* room = themeRoom();
  ASSERT_NE(room, nullptr);
  room->startScreens(true);
  EXPECT_TRUE(TutorialUI::root) << "a tutorial match binds the tutorial screen";

  engine::RectTransform* panel = GameplayUI::SafeArea_Score_RootPoint_Elements.get();
  room->toggleScoreUI(ToggleUI::SCORE_MINIMIZED, true);
  const engine::Vector3 before = panel->position();
  // Only the target is checked here, because minimising need not have moved the panel yet. Hiding
  // is checked on the panel's own position, with no frame run in between.
  EXPECT_EQ(room->toggleUI.scoreTargetPos, xy(GameplayUI::SafeArea_Score_RootPoint_MinimizedPos));
  room->toggleScoreUI(ToggleUI::SCORE_HIDDEN, true);
  EXPECT_EQ(engine::Vector2(panel->position().x, panel->position().y), xy(GameplayUI::ScoreClosedPos));
  EXPECT_NE(panel->position(), before);
  // The minimised bit is still set, so the panel returns to the minimised marker and not to the
  // opened one, again within the call itself.
  room->toggleScoreUI(ToggleUI::SCORE_HIDDEN, false);
  EXPECT_EQ(engine::Vector2(panel->position().x, panel->position().y),
            xy(GameplayUI::SafeArea_Score_RootPoint_MinimizedPos));
}

TEST(RoomHudTest, AMessageOnDisplayIsNotQueuedAgain) {
  Room* room = themeRoom();
  ASSERT_NE(room, nullptr);
  room->startScreens(false);
  // Writing the text straight to the banner imitates a message already on display. messageDisplay
  // has to recognise it from the banner alone, since it never passed through the queue.
  MessageUI::Message->text = "finishBattleshipFirst";
  room->messageDisplay("finishBattleshipFirst");
  EXPECT_TRUE(room->message.texts.empty());
  room->messageDisplay("other");
  EXPECT_EQ(room->message.texts.size(), 1u);
}

}  // namespace

namespace {

// The theme's room with its screens, an opponent and its own tween player; nothing started.
Room* hudRoom() {
  Room* room = themeRoom();
  if (!room) return nullptr;
  room->startScreens(false);
  // Tests step this player by hand with autoplay, so queued animations stand still until a test
  // lets time pass.
  room->twPlayer = std::make_unique<CorvelTween::Autoplayer>();
  // The opponent's points and conditions live in this object, so it has to exist before any call
  // that changes them.
  room->enemyPlayer = std::make_unique<EnemyPlayer>();
  return room;
}

}  // namespace

// At equal points the lead depends on how the tie arose: whoever gained to reach it takes the
// lead. From 10 to 8, an opponent's gain of 2 makes it 10 all and the opponent leads; losing those
// 2 again gives the lead back, which makes two swaps.
TEST(RoomHudTest, TheLeadGoesToWhoGainedToTheTieAndStaysWithWhoDidNotLose) {
  enum class Op { Own, Enemy };
  struct Case {
    const char* name;
    int own, enemy;
    bool leadsBefore;
    // The amounts are signed: a positive one is a gain, a negative one a loss.
    std::vector<std::pair<Op, int>> changes;
    bool leadsAfter;
    // Expected length of score.changes, which gets one entry for each change of lead and none when
    // the leader stays the same.
    std::size_t swaps;
  };
  // In the third case the opponent drops from 20 to 16 and still leads 4, so nothing is queued. In
  // the fifth the scores start level at 10 and the player falls to 8, which hands the lead over.
  const Case cases[] = {
      {"the opponent gains to the tie", 10, 8, true, {{Op::Enemy, 2}}, false, 1},
      {"and loses it again", 10, 8, true, {{Op::Enemy, 2}, {Op::Enemy, -2}}, true, 2},
      {"a loss that leaves the opponent ahead", 4, 20, false, {{Op::Enemy, -4}}, false, 0},
      {"the player gains to the tie", 8, 10, false, {{Op::Own, 2}}, true, 1},
      {"the player loses to the tie", 10, 10, true, {{Op::Own, -2}}, false, 1},
      {"a gain while leading", 10, 2, true, {{Op::Own, 4}}, true, 0},
  };
  for (const Case& c : cases) {
    // Each case starts its own room, because startScreens empties score.changes and swaps left
    // from an earlier case would be counted again.
    Room* room = hudRoom();
    ASSERT_NE(room, nullptr);
    room->player.progress = {c.own, 40};
    room->enemyPlayer->progress = {c.enemy, 40};
    // The lead is set along with the points. Both are written straight to their fields, bypassing
    // the increase and decrease calls that would move the lead.
    room->score.playerOnFirstPlace = c.leadsBefore;
    for (const auto& [op, amount] : c.changes) {
      if (op == Op::Own) {
        // The decrease calls take the size of the loss as a positive number, hence the negation.
        amount > 0 ? room->increaseProgressPoints(amount, false, "") : room->decreaseProgressPoints(-amount, false, "");
      } else {
        amount > 0 ? room->increaseEnemyProgressPoints(amount, false) : room->decreaseEnemyProgressPoints(-amount, false);
      }
    }
    EXPECT_EQ(room->score.playerOnFirstPlace, c.leadsAfter) << c.name;
    // No tween has been stepped, so every swap is still waiting in the queue and can be counted.
    EXPECT_EQ(room->score.changes.size(), c.swaps) << c.name;
  }
}

TEST(RoomHudTest, QueuedSwapsRunOneAfterTheOtherAndEndOnTheLastLead) {
  Room* room = hudRoom();
  ASSERT_NE(room, nullptr);
  room->player.progress = {10, 40};
  room->enemyPlayer->progress = {8, 40};
  room->increaseEnemyProgressPoints(2, false);
  room->decreaseEnemyProgressPoints(2, false);
  room->increaseEnemyProgressPoints(2, false);
  // True stands for the player leading. The opponent goes from 8 to 10 and takes the tie, falls
  // back to 8, then reaches 10 again, which gives false, true, false.
  ASSERT_EQ(room->score.changes, (std::vector<bool>{false, true, false}));
  constexpr float dt = 1.0f / 60.0f;
  int frames = 0;
  // An entry leaves the queue once its swap has played. The limit of 600 frames, ten seconds,
  // turns a queue that never drains into a failed check instead of an endless loop.
  while (!room->score.changes.empty() && frames < 600) {
    CorvelTween::autoplay(*room->twPlayer, dt);
    ++frames;
  }
  // Three swaps of a 0.35 s move followed by the 0.35 s badge.
  EXPECT_NEAR(frames * dt, 2.1f, 0.1f);
  // The frames are held as components, so their RectTransform is fetched through the game object.
  auto anchored = [](engine::Component* c) { return c->gameObject()->getComponent<engine::RectTransform>()->anchoredPosition(); };
  // The last entry was false, so the opponent's frame must rest in first place with the full-size
  // badge and the golden image opaque. Exact comparison works only if a finished tween lands on
  // its end value itself.
  EXPECT_EQ(anchored(room->enemyFrame.get()), GameplayUI::SafeArea_Score_RootPoint_Elements_FirstPos->anchoredPosition());
  EXPECT_EQ(anchored(room->playerFrame.get()), GameplayUI::SafeArea_Score_RootPoint_Elements_SecondPos->anchoredPosition());
  EXPECT_EQ(room->enemyFrame->FirstPlace->transform()->localScale(), engine::Vector3::one);
  EXPECT_EQ(room->playerFrame->FirstPlace->transform()->localScale(), engine::Vector3::zero);
  EXPECT_EQ(room->enemyFrame->Golden->color.a, 1.0f);
  EXPECT_EQ(room->enemyFrame->Silver->color.a, 0.0f);
  EXPECT_EQ(room->playerFrame->Golden->color.a, 0.0f);
}

TEST(RoomHudTest, TheResetButtonSaysUndoForDotsAndTheMainGroupsLogTheirSwitches) {
  Room* room = hudRoom();
  ASSERT_NE(room, nullptr);
  // Dots is the one id here with its own label; TileSwap stands for the ordinary case.
  for (const char* id : {"Dots", "TileSwap"}) {
    ProbePuzzle* puzzle = buildProbePuzzle(id, 1);
    // The label is chosen by the puzzle's id, so the id must be set before the button is shown.
    puzzle->id = PID(id);
    room->toggleResetButton(true, puzzle);
    EXPECT_EQ(GameplayUI::SafeArea_Reset_Button_Text->text,
              Localization::lookupInDictionary(std::string(id) == "Dots" ? "undo" : "reset"));
    // The button is compared right after the call with no tween step, so the toggle has to place
    // it at once.
    EXPECT_EQ(xy(GameplayUI::SafeArea_Reset_OpenedPos).x, GameplayUI::SafeArea_Reset_Button->transform()->position().x);
    // No puzzle is needed to hide the button, so null is allowed with false.
    room->toggleResetButton(false, nullptr);
    EXPECT_EQ(xy(GameplayUI::SafeArea_Reset_ClosedPos).x, GameplayUI::SafeArea_Reset_Button->transform()->position().x);
    // Both passes share one room, so the first puzzle is removed before the second is built.
    engine::destroyImmediate(puzzle->gameObject());
  }
  testing_support::LogCapture log;
  room->toggleMainGameplayUI(true, false, true, true);
  // The flags are logged in the order of the arguments. The second is the only false one, and it
  // is the score panel that hides.
  EXPECT_TRUE(log.contains("toggleMainGameplayUI: True False True True"));
  // Masking the state keeps its other bits out of the comparison.
  EXPECT_EQ(room->toggleUI.scoreState & ToggleUI::SCORE_HIDDEN, ToggleUI::SCORE_HIDDEN);
}

// Hiding or showing a bar sends every held icon to its slot's place in the bar's new state.
TEST(RoomHudTest, TheMainGroupsSendTheHeldIconsToTheirSlotsPlaces) {
  Room* room = hudRoom();
  ASSERT_NE(room, nullptr);
  const ToggleUI& ui = room->toggleUI;
  // The loop below indexes two item slots and one powerup slot, so a shorter layout must stop the
  // test here.
  ASSERT_GE(ui.inventoryItemsSlotsPos.size(), 2u);
  ASSERT_GE(ui.inventoryPowerupsSlotsPos.size(), 1u);
  // These items go straight into the rows without addItem and so get no icon from the HUD
  // template. Only itemPos, the place an icon is sent to, is read from them.
  room->player.inventory.items = {std::make_shared<Item>(), std::make_shared<Item>()};
  room->player.inventory.powerups = {std::make_shared<Item>()};
  auto at = [](const std::shared_ptr<Item>& item) { return engine::Vector2(item->itemPos.x, item->itemPos.y); };
  // The two rows get opposite flags so that mixing them up would fail. With shown false, the items
  // must go to index 0, closed, and the powerup to index 1, opened.
  for (bool shown : {false, true}) {
    room->toggleMainGameplayUI(true, true, shown, !shown);
    const int s = shown ? 1 : 0;
    EXPECT_EQ(at(room->player.inventory.items[0]), ui.inventoryItemsSlotsPos[0][s]);
    EXPECT_EQ(at(room->player.inventory.items[1]), ui.inventoryItemsSlotsPos[1][s]);
    EXPECT_EQ(at(room->player.inventory.powerups[0]), ui.inventoryPowerupsSlotsPos[0][1 - s]);
  }
  EXPECT_NE(ui.inventoryItemsSlotsPos[0][0], ui.inventoryItemsSlotsPos[0][1]) << "the two states differ";
  room->player.inventory.items.clear();
  room->player.inventory.powerups.clear();
}

TEST(RoomHudTest, StatusIconsTakeThePlacesInTurnWithOneConditionImage) {
  Room* room = hudRoom();
  ASSERT_NE(room, nullptr);
  auto condition = [](const char* id) {
    auto c = std::make_shared<Condition>();
    c->id = PID(id);
    return c;
  };
  auto shown = [](const engine::Ref<engine::Image>& icon) { return icon->gameObject()->activeSelf(); };
  auto at = [](const engine::Ref<engine::Image>& icon, const engine::Ref<engine::RectTransform>& place) {
    return icon->transform()->position() == place->position();
  };
  PlayerFramePrefabUI& own = *room->playerFrame;
  // If the places coincided, a check that an icon sits at one of them would prove nothing.
  ASSERT_NE(own.Icon_Pos1->position(), own.Icon_Pos2->position());
  // Shield has a frame of its own, while Fire uses the condition frame shared by the other
  // conditions, which tells them apart by its inner image.
  room->player.conditions = {condition("Shield"), condition("Fire")};
  room->increaseProgressPoints(4, true, "");  // the last key lays the icons out
  // Visible icons fill the places in a fixed order: key, Shield, then condition. Here all three
  // are present, so the condition lands at place 3.
  EXPECT_TRUE(shown(own.Icon_KeyFrame) && at(own.Icon_KeyFrame, own.Icon_Pos1));
  EXPECT_TRUE(shown(own.Icon_ShieldFrame) && at(own.Icon_ShieldFrame, own.Icon_Pos2));
  EXPECT_TRUE(shown(own.Icon_ConditionFrame) && at(own.Icon_ConditionFrame, own.Icon_Pos3));
  const engine::Ref<engine::Image> images[] = {own.Icon_ConditionFrame_Freeze, own.Icon_ConditionFrame_Dream,
                                               own.Icon_ConditionFrame_Fire,   own.Icon_ConditionFrame_Squid,
                                               own.Icon_ConditionFrame_Quest,  own.Icon_ConditionFrame_Daze,
                                               own.Icon_ConditionFrame_Earthquake, own.Icon_ConditionFrame_Bugs};
  // All eight images are compared, so the check also fails when a second one is left on beside
  // Fire.
  for (const auto& image : images) EXPECT_EQ(shown(image), image == own.Icon_ConditionFrame_Fire);

  room->player.conditions.pop_back();  // the Fire ends
  // True updates the player's frame and false the opponent's; each call leaves the other frame
  // alone.
  room->updateConditionIcons(true);
  EXPECT_TRUE(shown(own.Icon_KeyFrame) && shown(own.Icon_ShieldFrame));
  EXPECT_FALSE(shown(own.Icon_ConditionFrame));

  // The opponent's frame: no key, no Shield; of two conditions the first shows, at place 1.
  PlayerFramePrefabUI& enemy = *room->enemyFrame;
  room->enemyPlayer->conditions = {condition("Daze"), condition("Bugs")};
  room->updateConditionIcons(false);
  EXPECT_FALSE(shown(enemy.Icon_KeyFrame) || shown(enemy.Icon_ShieldFrame));
  // Places are not reserved for absent icons. With neither key nor Shield the condition moves up
  // to place 1, whereas in the player's frame it stood at place 3.
  EXPECT_TRUE(shown(enemy.Icon_ConditionFrame) && at(enemy.Icon_ConditionFrame, enemy.Icon_Pos1));
  EXPECT_TRUE(shown(enemy.Icon_ConditionFrame_Daze));
  EXPECT_FALSE(shown(enemy.Icon_ConditionFrame_Bugs));
  EXPECT_TRUE(shown(own.Icon_ShieldFrame)) << "the own frame is left as it was";
}

namespace {

// Frames of 1/64 s (exact in binary) through the banner and the room's tween player.
constexpr float kFrame = 1.0f / 64.0f;

// The clock moves first so that messageUpdate sees the new time, and the tweens are stepped last.
// Keeping this order in every frame is what lets the tests measure phases to within a frame.
void bannerFrame(Room& room) {
  engine::Time::advanceFrame(kFrame, kFrame);
  room.messageUpdate();
  CorvelTween::autoplay(*room.twPlayer, kFrame);
}

// Reads the static binding on each use instead of keeping a reference, because each test loads the
// scene and binds the screens again.
engine::Text& banner() { return *MessageUI::Message; }
bool bannerShown() { return banner().gameObject()->activeSelf(); }

}  // namespace

TEST(RoomHudTest, TheBannerGrowsInHoldsPulsesIntoTheNextAndShrinksAway) {
  Room* room = hudRoom();
  ASSERT_NE(room, nullptr);
  // Starts from a closed banner, so that the first message grows in instead of replacing one
  // already shown.
  banner().gameObject()->setActive(false);
  room->messageDisplay("first");
  // Both texts are queued before any frame runs, so the second has to wait for the hold of the
  // first to end.
  room->messageDisplay("second");
  struct Event {
    std::string what;
    float at;
  };
  std::vector<Event> events;
  std::string lastText;
  bool wasShown = false;
  bool wasHeld = false;
  // 400 frames are 6.25 s, while the expected sequence takes about 2.9 s. The rest of the time
  // would reveal a message shown twice or a banner that opens again.
  for (int frame = 0; frame < 400; ++frame) {
    bannerFrame(*room);
    const float now = engine::Time::time();
    // A text is recorded when it first appears on a visible banner. This check comes before the
    // one for the release, so when both happen in one frame the new text is listed first, as the
    // expected list has it.
    if (bannerShown() && banner().text != lastText) events.push_back({lastText = banner().text, now});
    const bool held = room->message.timestamp != -1.0f;
    if (held && !wasHeld) {
      events.push_back({"held", now});
      // The hold may begin only when the banner has fully grown in, at full size and opaque.
      EXPECT_EQ(banner().transform()->localScale(), engine::Vector3::one);
      EXPECT_EQ(banner().color.a, 1.0f);
    }
    if (!held && wasHeld) events.push_back({"released", now});
    if (wasShown && !bannerShown()) events.push_back({"closed", now});
    wasHeld = held;
    wasShown = bannerShown();
  }
  // In, 0.3 s; held 1 s; the pulse into the second, 0.3 s; held 1 s; out, 0.3 s. Each phase
  // ends on the first frame past its time, so gaps are checked to within a frame.
  const std::vector<std::pair<std::string, float>> expected = {
      {"first", 0.0f}, {"held", 0.3f},     {"second", 1.0f}, {"released", 0.0f},
      {"held", 0.3f},  {"released", 1.0f}, {"closed", 0.3f}};
  // The loop indexes the expected list by event, so unequal lengths must stop the test before it.
  ASSERT_EQ(events.size(), expected.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].what, expected[i].first) << i;
    if (i > 0) {
      // A phase of 0.3 s is 19.2 frames and so ends on the 20th, at 0.3125 s. That is less than
      // one frame late and well inside the tolerance.
      EXPECT_NEAR(events[i].at - events[i - 1].at, expected[i].second, 1.5f * kFrame) << events[i].what;
    }
  }
  EXPECT_FALSE(room->message.tweenScale);
  EXPECT_EQ(banner().color.a, 0.0f);
  // The banner shrinks only to 0.3 while it fades out completely; it is the alpha that makes it
  // vanish, not the scale.
  EXPECT_NEAR(banner().transform()->localScale().x, 0.3f, 1e-6f);
}

TEST(RoomHudTest, TheShownTextIsNotQueuedAgainUntilTheBannerClosed) {
  Room* room = hudRoom();
  ASSERT_NE(room, nullptr);
  banner().gameObject()->setActive(false);
  room->messageDisplay("hint");
  bannerFrame(*room);
  EXPECT_TRUE(bannerShown()) << "a text queued while closed shows that frame";
  EXPECT_EQ(banner().text, "hint");
  // One counter serves all three waits below, with limits of 100, 200 and 300, so a phase that
  // never ends cannot hang the test.
  int frames = 0;
  while (room->message.timestamp == -1.0f && frames++ < 100) bannerFrame(*room);
  room->messageDisplay("hint");
  EXPECT_TRUE(room->message.texts.empty()) << "shown";
  while (room->message.timestamp != -1.0f && frames++ < 200) bannerFrame(*room);
  // An idle timestamp together with a live scale tween means that the banner is shrinking away.
  // Its text still counts as shown until the object is switched off.
  ASSERT_TRUE(room->message.tweenScale) << "closing";
  room->messageDisplay("hint");
  EXPECT_TRUE(room->message.texts.empty()) << "closing";
  while (bannerShown() && frames++ < 300) bannerFrame(*room);
  room->messageDisplay("hint");
  EXPECT_EQ(room->message.texts, std::vector<std::string>{"hint"}) << "closed";
  bannerFrame(*room);
  EXPECT_TRUE(bannerShown());
  // Closing leaves the scale at 0.3, so opening has to reset it to zero or the banner would start
  // its growth part way.
  EXPECT_EQ(banner().transform()->localScale(), engine::Vector3::zero) << "growing in again from nothing";
}

TEST(RoomHudTest, AfterTheOpponentWonOnlyItsRowFollowsTheMinimisedBit) {
  Room* room = hudRoom();
  ASSERT_NE(room, nullptr);
  // The mere presence of this object changes what toggleScoreUI moves: the opponent's row instead
  // of the score panel.
  room->opponentWon = std::make_unique<OpponentWon>();
  // Kept from before the toggles, so that each pass can show the panel's target has not changed.
  const engine::Vector2 target = room->toggleUI.scoreTargetPos;
  engine::Transform* row = GameplayUI::SafeArea_OpponentWon_Elements_Slots.get();
  ASSERT_NE(room->toggleUI.opponentWonSlots[0], room->toggleUI.opponentWonSlots[1]);
  for (bool minimized : {true, false}) {
    room->toggleScoreUI(ToggleUI::SCORE_MINIMIZED, minimized);
    // Index 0 of this pair is the open place, so minimising selects index 1. The row is there as
    // soon as the call returns.
    EXPECT_EQ(engine::Vector2(row->position().x, row->position().y), room->toggleUI.opponentWonSlots[minimized ? 1 : 0]);
    EXPECT_EQ(room->toggleUI.scoreState, minimized ? ToggleUI::SCORE_MINIMIZED : ToggleUI::SCORE_NORMAL);
    EXPECT_EQ(room->toggleUI.scoreTargetPos, target) << "the score panel stays where it was sent";
  }
}

TEST(RoomHudTest, TheLayoutScalesWithTheScreen) {
  struct Case {
    int width, height;
    float scale;
  };
  std::vector<std::vector<std::array<engine::Vector2, 2>>> itemSlots;
  // Both sizes have the same aspect ratio, and 1280 / 1920 and 720 / 1080 both give 2/3, so a
  // single factor describes the second screen.
  for (const Case c : {Case{1920, 1080, 1.0f}, Case{1280, 720, 2.0f / 3.0f}}) {
    SCOPED_TRACE(c.width);
    engine::Device::setScreenSize(c.width, c.height);
    Room* room = hudRoom();
    ASSERT_NE(room, nullptr);
    // The canvases must take up the new screen size before updateUIPositions reads marker
    // positions and scales from them.
    for (engine::Canvas* canvas : engine::Canvas::enabledCanvases()) canvas->refresh();
    room->updateUIPositions();
    EXPECT_FLOAT_EQ(room->getScreenScaleFactor(), c.scale);
    EXPECT_EQ(room->getCanvasRefResolution(), engine::Vector2(1920, 1080));
    const ToggleUI& layout = room->toggleUI;
    EXPECT_EQ(layout.backButtonPos[1], xy(GameplayUI::SafeArea_Back_OpenedPos));
    EXPECT_EQ(layout.inventoryItemsPos[0], xy(GameplayUI::SafeArea_InventoryItems_ClosedPos));
    // In the icons' own units the closed row of the items lies 100 further down than its marker
    // (the screen-scaled drop), that of the powerups exactly at its marker.
    const float canvasScale = GameplayUI::SafeArea_InventoryItems_Item->parentRect()->lossyScale().y;
    // Marker positions are in world units. Dividing their gap by the canvas scale turns it into
    // the units in which the icons are placed.
    auto rowGap = [&](const engine::Ref<engine::RectTransform>& closed, const engine::Ref<engine::RectTransform>& opened) {
      return (xy(closed).y - xy(opened).y) / canvasScale;
    };
    const auto& item = layout.inventoryItemsSlotsPos[0];
    const auto& powerup = layout.inventoryPowerupsSlotsPos[0];
    // Subtracting the gap between the markers leaves only the extra drop. It is 100 times the
    // screen factor, so about 66.7 at 1280 by 720, before the division by the canvas scale.
    EXPECT_NEAR(item[0].y - item[1].y - rowGap(GameplayUI::SafeArea_InventoryItems_Slots_SlotClosed,
                                               GameplayUI::SafeArea_InventoryItems_Slots_SlotOpened),
                100.0f * c.scale / canvasScale, 1e-3f);
    EXPECT_NEAR(powerup[0].y - powerup[1].y - rowGap(GameplayUI::SafeArea_InventoryPowerups_Slots_SlotClosed,
                                                     GameplayUI::SafeArea_InventoryPowerups_Slots_SlotOpened),
                0.0f, 1e-3f);
    itemSlots.push_back(layout.inventoryItemsSlotsPos);
  }
  // The screen size is global, so it is put back before the assertion below can end the test
  // early.
  engine::Device::setScreenSize(1920, 1080);
  ASSERT_EQ(itemSlots.size(), 2u);
  for (std::size_t i = 0; i < itemSlots[0].size(); ++i) {
    for (int k : {0, 1}) {
      // In the icons' own units both screens must give the same slot places, since the canvas
      // scale already accounts for the size.
      EXPECT_NEAR(itemSlots[0][i][k].x, itemSlots[1][i][k].x, 1e-2f) << i;
      EXPECT_NEAR(itemSlots[0][i][k].y, itemSlots[1][i][k].y, 1e-2f) << i;
    }
  }
}
