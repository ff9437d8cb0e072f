// The first match's tutorial on the tutorial room, as a two-player match: its walk of steps, what
// each step lets the player do, the camera it holds, its overlay texts and what it reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/analytics.h"
#include "engine/input/input.h"
#include "framework/animation/animated_transform.h"
#include "framework/localization/localization.h"
#include "framework/touch/touch_target.h"
#include "match/battleship_game.h"
#include "room/room_shared.h"
#include "tests/support/analytics_lines.h"
#include "tests/support/log_capture.h"
#include "tests/support/room_harness.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/tutorial_ui.h"

namespace {

using testing_support::LogCapture;
using testing_support::RoomSceneTest;

// Drives a tutorial match by hand and checks the room's state after each action. startTutorial
// sets the static parameters, the tree and the network state, starts the room and collects the
// touch targets the tests act on. Most tests then call the room's own methods directly, while the
// last fixture presses scripted fingers so that the same rules run through the room's input step.
// Tests that need a certain step write tutorialState themselves. Frames matter throughout: an
// action is refused in the frame in which the step changed, and several steps end on something the
// room notices while a frame runs.
TouchTarget* targetOn(const engine::Component* c, TTAction action) {
  if (!c) return nullptr;
  // One piece may carry several touch targets, so the first with the wanted action is taken. A
  // null piece and a piece without such a target both give null, which startTutorial asserts
  // against.
  for (TouchTarget* tt : c->gameObject()->getComponents<TouchTarget>()) {
    if (tt->action == action) return tt;
  }
  return nullptr;
}

// A null component counts as not shown, so the check can be used on a widget that may be missing.
bool shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

// Fixture that starts the tutorial room and keeps pointers to what the player can touch. The
// pointers are null until startTutorial fills them and are borrowed from the scene, so they must
// be fetched again after another scene is loaded.
class RoomTutorial : public RoomSceneTest {
 protected:
  // The parameters are the room's static hand-over: later tests start from a regular match.
  ~RoomTutorial() override { Room::roomParams = RoomParams(); }

  // The tutorial tree with powerup set 1 and Dream owned, against the match server's bot.
  void startTutorial() {
    // Begins from the defaults so that a second call in the same test, as in the missing-pieces
    // loop, does not inherit what the first round changed.
    Room::roomParams = RoomParams();
    Room::roomParams.seed = 5;
    Room::roomParams.difficulty = 1;
    Room::roomParams.tutorial = true;
    Room::roomParams.selectedColor = 1;
    // Level 1 makes Dream owned. The missing-pieces test sets this same entry to 0 to make it not
    // owned.
    Room::roomParams.ownedPowerups = std::make_shared<PowerupLevels>(PowerupLevels{{PowerupIds::Dream, 1}});
    handOverTree("Tutorial/DetectiveOffice/1/tutorial.tree");
    MatchStart::isMultiplayer = true;
    // The connection stays at Connecting here; play() later sets Connected and queues the server's
    // start for the tests that need a running match.
    NetClient::instance->status = NetStatus::Connecting;
    // Done before the room starts, ahead of the TutorialStart and the FindKey step that the walk
    // expects to find reported.
    Analytics::init();
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(room->enemyPlayer);
    ASSERT_TRUE(room->tutorialRoomSeg && room->tutorialDummyItem && room->tutorialDrawer && room->tutorialPickupItem &&
                room->tutorialPowerupItem && room->tutorialPowerupBox && room->tutorialShelf);
    zoom = room->tutorialRoomSeg->camAreas.at(0)->tt.get();
    doorZoom = room->doorSeg->camAreas.at(0)->tt.get();
    dummy = targetOn(room->tutorialDummyItem.get(), TTAction::Poof);
    // The dummy is drawn at random from its segment's poofs, so the other one cannot be taken by a
    // fixed index. The loop keeps a poof of the same segment that is not the dummy.
    for (const engine::Ref<SegPoof>& p : room->tutorialDummyItem->seg->poofs) {
      if (p.get() != room->tutorialDummyItem.get()) otherPoof = targetOn(p.get(), TTAction::Poof);
    }
    drawer = room->tutorialDrawer->anims.at(0)->tt.get();
    // The lid is not part of the box itself: it is the first animation of the segment that fills
    // the box's first slot.
    lid = room->tutorialPowerupBox->slots.at(0)->assignedSeg->anims.at(0)->tt.get();
    pickup = targetOn(room->tutorialPickupItem.get(), TTAction::Pickup);
    powerup = targetOn(room->tutorialPowerupItem.get(), TTAction::Pickup);
    // The key may lie in any segment, so all are searched for the item whose id is itemKeyID.
    // Segments without a pickup item are skipped.
    for (const engine::Ref<Segment>& seg : room->segList) {
      if (seg->pickupItem && seg->pickupItem->id == room->itemKeyID) key = targetOn(seg->pickupItem.get(), TTAction::Pickup);
    }
    ASSERT_TRUE(room->enemyPlayer->nameText);
    // Checked once here so that the tests can use the targets without null checks of their own.
    ASSERT_TRUE(zoom && doorZoom && dummy && otherPoof && drawer && lid && pickup && powerup && key);
    // The theme's room slots all stand at the room's origin, where the camera starts: the segment
    // is moved aside so that there is a way to swipe.
    engine::Transform* seg = room->tutorialRoomSeg->transform();
    seg->setPosition(seg->position() + engine::Vector3(kSegAside, 0.0f, 0.0f));
  }

  // Twice the distance of 1.5 at which the swipe step ends. With the camera at its start the
  // segment is 3 away, so SwipeToMove holds until the camera is moved. TutorialTouches takes the
  // shift back.
  static constexpr float kSegAside = 3.0f;

  // Not a plain query: an accepted action can move the tutorial to its next step or raise the
  // powerup action count, and the check is logged. Treat a call as the player's tap and mind the
  // order of calls.
  bool valid(const TouchTarget* tt, TTAction action) { return room->tutorialTTActionIsValid(tt, action); }
  TutorialStep step() const { return room->tutorialState; }
  engine::Transform* camera() const { return room->player.camera->transform(); }
  // Passes the camera's current position and rotation as the goal, so the room becomes zoomed into
  // the segment's area without the view going anywhere.
  void zoomIn() {
    SegCamArea* area = room->tutorialRoomSeg->camAreas.at(0).get();
    room->zoomCameraTo(camera()->position(), camera()->rotation(), area, area, 1.0f);
  }
  // Keeps the order of reporting and any repeats, so comparing the whole list also shows a step
  // that was reported twice or out of turn.
  std::vector<std::string> stepsReported() const {
    std::vector<std::string> steps;
    for (const nlohmann::json& line : testing_support::analyticsLines()) {
      if (line["name"] == "TutorialStep") steps.push_back(line["parameters"]["step"]);
    }
    return steps;
  }

  // What the player can touch, public for the tables' member pointers.
 public:
  // A TEST_F body is a class derived from the fixture, and C++ does not let a derived class form
  // &RoomTutorial::zoom if the member is protected.
  TouchTarget* zoom = nullptr;
  TouchTarget* doorZoom = nullptr;
  TouchTarget* dummy = nullptr;
  TouchTarget* otherPoof = nullptr;
  TouchTarget* drawer = nullptr;
  TouchTarget* lid = nullptr;
  TouchTarget* pickup = nullptr;
  TouchTarget* powerup = nullptr;
  TouchTarget* key = nullptr;
};

// One continuous walk in which each stage builds on the one before. valid() only asks the room
// about an action, so effects such as zooming or holding the powerup are brought about by separate
// calls.
TEST_F(RoomTutorial, WalksEveryStepToTheKey) {
  startTutorial();
  // FindKey at once.
  EXPECT_EQ(step(), TutorialStep::FindKey);
  EXPECT_TRUE(shown(TutorialUI::MenuOverlay.get()));
  EXPECT_TRUE(shown(TutorialUI::MenuOverlay_FindKey.get()));
  EXPECT_TRUE(room->shared->tutorialKeyCam->activeSelf());
  EXPECT_TRUE(room->tutorialOpponentHidden);
  EXPECT_FALSE(shown(GameplayUI::SafeArea_Back_Button.get()));
  EXPECT_FALSE(shown(GameplayUI::SafeArea_Score.get()));
  engine::Transform* keyDisplay = room->shared->tutorialKeyDisplay->transform();
  // Read before the frame so that the difference is the turn of a single frame. At 60 frames a
  // second that is 25 / 60, about 0.42 degrees.
  const float keyTurn = keyDisplay->localEulerAngles().y;
  frame();
  EXPECT_NEAR(keyDisplay->localEulerAngles().y - keyTurn, 25.0f * engine::Time::deltaTime(), 1e-3f) << "25 degrees a second";
  // Any click: the swipe hint, its arrow on the segment's side.
  room->tutorialButtonClick(GameplayUI::SafeArea_Reset_Button.get());
  EXPECT_EQ(step(), TutorialStep::SwipeToMove);
  EXPECT_FALSE(shown(TutorialUI::MenuOverlay.get()));
  EXPECT_FALSE(room->shared->tutorialKeyCam->activeSelf());
  EXPECT_TRUE(shown(TutorialUI::SwipeToMove.get()));
  const float segX = room->tutorialRoomSeg->transform()->position().x;
  // What the arrow checks below rest on: with the segment at a greater x than the start position,
  // the Left hint is the one to show.
  ASSERT_LT(room->startPosition.x, segX);
  EXPECT_TRUE(shown(TutorialUI::SwipeToMove_Left.get()));
  EXPECT_FALSE(shown(TutorialUI::SwipeToMove_Right.get()));
  frame();
  EXPECT_EQ(step(), TutorialStep::SwipeToMove) << "still far from the segment";
  EXPECT_EQ(room->tutorialHighlightedObject.get(),
            room->tutorialRoomSeg->gameObject()->getComponentInChildren<engine::Renderer>(true));
  // The camera comes within 1.5 of the segment: it settles there by itself.
  engine::Vector3 at = camera()->position();
  // A distance of 1.0 is inside the limit of 1.5, so the next frame ends the swipe step.
  at.x = segX + 1.0f;
  camera()->setPosition(at);
  frame();
  EXPECT_EQ(step(), TutorialStep::HighlightedRoomSeg);
  EXPECT_FALSE(shown(TutorialUI::SwipeToMove.get()));
  EXPECT_TRUE(room->fixedCamera);
  // The glide begins in the same frame as the step change. The remaining distance of 1.0 shrinks
  // by 0.045, which leaves the camera at segX + 0.955.
  EXPECT_NEAR(camera()->position().x, segX + 1.0f - 0.045f, 1e-4f) << "one glide of 4.5 %";
  EXPECT_EQ(room->tutorialArrowTarget.get(), GameplayUI::SafeArea_TutorialSegHintPos.get());
  // The zoom into the segment's area; in the frame of the change the dummy's poof is refused.
  frame();
  EXPECT_TRUE(valid(zoom, TTAction::Zoom));
  EXPECT_EQ(step(), TutorialStep::HighlightedDummyItem);
  // Accepting the zoom also releases the camera that the segment step had fixed.
  EXPECT_FALSE(room->fixedCamera);
  EXPECT_FALSE(valid(dummy, TTAction::Poof)) << "one tap never completes two steps";
  EXPECT_EQ(step(), TutorialStep::HighlightedDummyItem);
  frame();
  EXPECT_TRUE(valid(dummy, TTAction::Poof));
  EXPECT_EQ(step(), TutorialStep::HighlightedDrawer);
  // The text is already set when the step begins, although it becomes visible only after the delay
  // that the overlay test follows.
  EXPECT_EQ(TutorialUI::MenuOverlay_Text->text, Localization::lookupInDictionary("tutorialDummyItem"));
  EXPECT_TRUE(shown(TutorialUI::MenuOverlay.get()));
  // The drawer step brings its own highlight multiplier and offset; the multiplier must be back at
  // 1 once the next step begins.
  EXPECT_EQ(room->highlightMultiplier, 1.5f);
  EXPECT_EQ(room->highlightOffset, engine::Vector3(0.0f, 0.0f, 0.15f));
  EXPECT_TRUE(shown(TutorialUI::DrawerArrow.get()));
  // The drawer opened beyond 0.9 with no drag running.
  AnimatedTransform& front = *room->tutorialDrawer->anims.at(0)->anim;
  front.current = 0.5f;
  frame();
  EXPECT_EQ(step(), TutorialStep::HighlightedDrawer);
  EXPECT_FALSE(shown(TutorialUI::DrawerArrow.get())) << "shown only below 0.1";
  front.current = 0.95f;
  frame();
  EXPECT_EQ(step(), TutorialStep::HighlightedPickup);
  EXPECT_EQ(room->highlightMultiplier, 1.0f);
  // The opponent's name is hidden for the pickup step and must come back with the step after it.
  EXPECT_FALSE(room->enemyPlayer->nameText->gameObject()->activeSelf());
  frame();
  EXPECT_TRUE(valid(pickup, TTAction::Pickup));
  EXPECT_EQ(step(), TutorialStep::HighlightedPowerupBox);
  EXPECT_TRUE(room->enemyPlayer->nameText->gameObject()->activeSelf());
  EXPECT_EQ(room->tutorialHighlightedObject.get(),
            room->tutorialPowerupBox->gameObject()->getComponentInChildren<engine::Renderer>(true));
  // Two counted actions: the lid, then the powerup.
  frame();
  EXPECT_TRUE(valid(lid, TTAction::Interaction));
  // The lid alone does not end the step. It raises the count to 1 and moves the highlight from the
  // box to the powerup.
  EXPECT_EQ(room->tutorialPowerupActionCount, 1);
  EXPECT_EQ(room->tutorialHighlightedObject.get(),
            room->tutorialPowerupItem->gameObject()->getComponent<engine::Renderer>());
  EXPECT_EQ(step(), TutorialStep::HighlightedPowerupBox);
  // No frame is needed before this call, because the lid left the step unchanged and so nothing is
  // being refused in this frame.
  EXPECT_TRUE(valid(powerup, TTAction::Pickup));
  EXPECT_EQ(step(), TutorialStep::HighlightedBack);
  EXPECT_TRUE(shown(GameplayUI::SafeArea_Back_Button.get()));
  EXPECT_EQ(room->tutorialArrowTarget.get(), GameplayUI::SafeArea_Back_Button_HintPos.get());
  // A powerup slot does nothing before HighlightedPowerup.
  room->addItem(PowerupIds::Dream);
  engine::Button* slot = GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List[0].get();
  room->gameButtonClick(slot);
  // The slot is filled by now, so it is the step that holds the click back: no cast goes to the
  // server.
  EXPECT_EQ(sentCount(NetMessage::CLIENT_CAST_POWERUP), 0);
  // The room's zoom-out moves on.
  zoomIn();
  ASSERT_TRUE(room->isCamZoomed());
  room->zoomCameraOut(1.0f);
  EXPECT_FALSE(room->isCamZoomed());
  EXPECT_EQ(step(), TutorialStep::HighlightedPowerup);
  EXPECT_TRUE(room->fixedCamera);
  EXPECT_TRUE(shown(GameplayUI::SafeArea_Back_Button.get())) << "the back button stays";
  EXPECT_EQ(room->tutorialArrowTarget.get(), GameplayUI::SafeArea_InventoryPowerups_Slots_Slot1_HintPos.get());
  // The powerup thrown through the room's button step.
  room->gameButtonClick(slot);
  // The same click on the same slot as before; the step alone makes the difference between no
  // message and one.
  EXPECT_EQ(sentCount(NetMessage::CLIENT_CAST_POWERUP), 1);
  EXPECT_EQ(step(), TutorialStep::ThrowingPowerup);
  EXPECT_TRUE(room->fixedCamera);
  // The duel starts and ends (its handle set by hand until the duel lands).
  frame();
  // An empty duel handle is not enough to move on. The room must first have seen a duel, which
  // wasInBattleship records.
  EXPECT_EQ(step(), TutorialStep::ThrowingPowerup);
  // The room compares the handle frame by frame, so a frame has to run after setting it and
  // another after clearing it. Doing both within one frame would leave the duel unnoticed.
  room->battleshipGame = std::make_shared<BattleshipGame>();
  frame();
  EXPECT_TRUE(room->wasInBattleship);
  EXPECT_EQ(step(), TutorialStep::ThrowingPowerup);
  room->battleshipGame.reset();
  frame();
  EXPECT_EQ(step(), TutorialStep::FindAll);
  EXPECT_FALSE(room->wasInBattleship);
  EXPECT_FALSE(room->fixedCamera);
  EXPECT_EQ(room->tutorialArrowTarget.get(), room->tutorialShelf->transform());
  // The shelf is an object in the room, unlike the hint positions of the interface that the arrow
  // pointed at before, and the flag tells the two kinds apart.
  EXPECT_TRUE(room->isTutorialArrowTargetNonUI);
  // Everything is allowed now; the key moves on, and nothing leads out of FoundLastKey.
  frame();
  EXPECT_TRUE(valid(zoom, TTAction::Zoom));
  EXPECT_EQ(step(), TutorialStep::FindAll);
  EXPECT_TRUE(valid(key, TTAction::Pickup));
  EXPECT_EQ(step(), TutorialStep::FoundLastKey);
  EXPECT_EQ(TutorialUI::MenuOverlay_Text->text, Localization::lookupInDictionary("tutorialFoundKey"));
  frame();
  // A second pickup of the key is still accepted, yet the step stays where it is.
  EXPECT_TRUE(valid(key, TTAction::Pickup));
  EXPECT_EQ(step(), TutorialStep::FoundLastKey);

  const std::vector<std::string> names = testing_support::analyticsNames();
  ASSERT_FALSE(names.empty());
  for (const nlohmann::json& line : testing_support::analyticsLines()) {
    if (line["name"] == "TutorialStart") {
      // This loop would pass if no such event existed; the count of exactly one below rules that
      // out.
      EXPECT_EQ(line["parameters"]["tutorialVersion"], "v2");
    }
  }
  EXPECT_EQ(std::count(names.begin(), names.end(), "TutorialStart"), 1);
  // None and Done do not appear: the walk begins reporting at FindKey and stops at FoundLastKey.
  EXPECT_EQ(stepsReported(),
            (std::vector<std::string>{"FindKey", "SwipeToMove", "HighlightedRoomSeg", "HighlightedDummyItem",
                                      "HighlightedDrawer", "HighlightedPickup", "HighlightedPowerupBox",
                                      "HighlightedBack", "HighlightedPowerup", "ThrowingPowerup", "FindAll",
                                      "FoundLastKey"}));
}

// Tries nine actions in each of fourteen steps, 126 checks in all. No frame runs in between, so
// the steps that end by themselves cannot interfere.
TEST_F(RoomTutorial, EachStepAcceptsOnlyItsActions) {
  startTutorial();
  struct Try {
    const char* name;
    TouchTarget* RoomTutorial::*tt;
    TTAction action;
  };
  const std::vector<Try> tries{
      {"zoom into the segment", &RoomTutorial::zoom, TTAction::Zoom},
      {"zoom into the door", &RoomTutorial::doorZoom, TTAction::Zoom},
      {"the dummy", &RoomTutorial::dummy, TTAction::Poof},
      {"another poof", &RoomTutorial::otherPoof, TTAction::Poof},
      {"the drawer", &RoomTutorial::drawer, TTAction::Interaction},
      {"the powerup's lid", &RoomTutorial::lid, TTAction::Interaction},
      {"the ordinary item", &RoomTutorial::pickup, TTAction::Pickup},
      {"the powerup", &RoomTutorial::powerup, TTAction::Pickup},
      {"the key", &RoomTutorial::key, TTAction::Pickup},
  };
  struct Case {
    TutorialStep step;
    // The position in the string is the index into tries. For HighlightedPickup, "001100100" has
    // ones at 2, 3 and 6: the dummy, another poof and the ordinary item.
    std::string accepted;  // per try, in order: 1 accepted
  };
  const Case cases[] = {
      {TutorialStep::None, "000000000"},
      {TutorialStep::FindKey, "000000000"},
      {TutorialStep::SwipeToMove, "000000000"},
      {TutorialStep::HighlightedRoomSeg, "100000000"},
      {TutorialStep::HighlightedDummyItem, "001000000"},
      {TutorialStep::HighlightedDrawer, "000010000"},
      {TutorialStep::HighlightedPickup, "001100100"},
      {TutorialStep::HighlightedPowerupBox, "001101010"},
      {TutorialStep::HighlightedBack, "001100000"},
      {TutorialStep::HighlightedPowerup, "000000000"},
      {TutorialStep::ThrowingPowerup, "000000000"},
      {TutorialStep::FindAll, "111111111"},
      {TutorialStep::FoundLastKey, "111111111"},
      {TutorialStep::Done, "111111111"},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < tries.size(); ++i) {
      SCOPED_TRACE(std::string(tutorialStepName(c.step)) + ", " + tries[i].name);
      // Set again for each try, since an accepted action may have moved the step on.
      room->tutorialState = c.step;
      // With a count left at 1, a lid or powerup would be the second counted action and end the
      // step.
      room->tutorialPowerupActionCount = 0;
      // Clears the refusal that follows a step change. Without it, a try right after an accepted
      // one would fail in the same frame whatever the table says.
      room->ignoredFrame = -1;
      EXPECT_EQ(valid(this->*tries[i].tt, tries[i].action), c.accepted[i] == '1');
    }
  }
  // Which accepted actions move on.
  struct Move {
    TutorialStep from;
    TouchTarget* RoomTutorial::*tt;
    TTAction action;
    TutorialStep to;
  };
  // Acceptance and progress are separate. The drawer's touch is accepted but leaves the step
  // alone, because that step ends when the drawer is seen open; in FindAll the ordinary item
  // changes nothing and the key moves on.
  const Move moves[] = {
      {TutorialStep::HighlightedRoomSeg, &RoomTutorial::zoom, TTAction::Zoom, TutorialStep::HighlightedDummyItem},
      {TutorialStep::HighlightedDummyItem, &RoomTutorial::dummy, TTAction::Poof, TutorialStep::HighlightedDrawer},
      {TutorialStep::HighlightedDrawer, &RoomTutorial::drawer, TTAction::Interaction, TutorialStep::HighlightedDrawer},
      {TutorialStep::HighlightedPickup, &RoomTutorial::otherPoof, TTAction::Poof, TutorialStep::HighlightedPickup},
      {TutorialStep::HighlightedPickup, &RoomTutorial::pickup, TTAction::Pickup, TutorialStep::HighlightedPowerupBox},
      {TutorialStep::HighlightedPowerupBox, &RoomTutorial::dummy, TTAction::Poof, TutorialStep::HighlightedPowerupBox},
      {TutorialStep::HighlightedBack, &RoomTutorial::dummy, TTAction::Poof, TutorialStep::HighlightedBack},
      {TutorialStep::FindAll, &RoomTutorial::pickup, TTAction::Pickup, TutorialStep::FindAll},
      {TutorialStep::FindAll, &RoomTutorial::key, TTAction::Pickup, TutorialStep::FoundLastKey},
  };
  // The powerup count is not reset here. The one row for HighlightedPowerupBox uses a poof, which
  // is not counted.
  for (const Move& m : moves) {
    SCOPED_TRACE(tutorialStepName(m.from));
    room->tutorialState = m.from;
    room->ignoredFrame = -1;
    EXPECT_TRUE(valid(this->*m.tt, m.action));
    EXPECT_EQ(step(), m.to);
  }
  // A poof in HighlightedPowerupBox is not counted; two counted actions move on, whichever.
  room->tutorialState = TutorialStep::HighlightedPowerupBox;
  room->tutorialPowerupActionCount = 0;
  room->ignoredFrame = -1;
  EXPECT_TRUE(valid(otherPoof, TTAction::Poof));
  EXPECT_EQ(room->tutorialPowerupActionCount, 0);
  // The same lid twice: the count goes from 0 to 1 to 2, and the second call ends the step even
  // though the powerup was never touched.
  EXPECT_TRUE(valid(lid, TTAction::Interaction));
  EXPECT_TRUE(valid(lid, TTAction::Interaction));
  EXPECT_EQ(step(), TutorialStep::HighlightedBack);
}

// The step is FindKey, which refuses the zoom, so the first log line also shows that refused
// actions are logged.
TEST_F(RoomTutorial, LogsEachCheckAndNamesATargetWithoutAPiece) {
  startTutorial();
  frame();
  LogCapture log;
  valid(zoom, TTAction::Zoom);
  EXPECT_TRUE(log.contains("Zoom\tSideboardArea"));
  // A target made without a piece has no name to log, and the line must say "(none)" in its place.
  TouchTarget* bare = TouchTarget::add(engine::GameObject::create("Blocker"), TTAction::Block, nullptr, nullptr);
  EXPECT_FALSE(valid(bare, TTAction::Block));
  EXPECT_TRUE(log.contains("Block\t(none)"));
}

TEST_F(RoomTutorial, HoldsTheCameraWhereTheStepSays) {
  startTutorial();
  const float segX = room->tutorialRoomSeg->transform()->position().x;
  // The segment must be beyond the settling distance and at a greater x than the camera, which
  // makes a positive speed the one that leads toward it.
  ASSERT_GT(segX - room->player.camera->transform()->position().x, 1.5f);
  const float toward = 1.0f;
  CameraDrag horizontal;
  horizontal.direction = CamDragDirection::Horizontal;
  CameraDrag vertical;
  vertical.direction = CamDragDirection::Vertical;
  struct Case {
    const char* name;
    TutorialStep step;
    bool fixed;
    const CameraDrag* drag;
    float speed;
    bool accepted;
  };
  // The first row shows that a fixed camera refuses even a drag that FindAll would allow. The
  // second shows that the direction and sign rules do not apply outside SwipeToMove.
  const Case cases[] = {
      {"fixed", TutorialStep::FindAll, true, &horizontal, toward, false},
      {"another step", TutorialStep::FindAll, false, &vertical, -toward, true},
      {"vertical", TutorialStep::SwipeToMove, false, &vertical, toward, false},
      {"away", TutorialStep::SwipeToMove, false, &horizontal, -toward, false},
      {"toward", TutorialStep::SwipeToMove, false, &horizontal, toward, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    room->tutorialState = c.step;
    room->fixedCamera = c.fixed;
    EXPECT_EQ(room->tutorialCanDragCamera(*c.drag, c.speed), c.accepted);
  }
}

// The same call has three outcomes by step: nothing in HighlightedPowerupBox, zoom-out alone in
// FindAll, and zoom-out plus a step forward in HighlightedBack, which the walk covers.
TEST_F(RoomTutorial, ZoomingOutWaitsForTheBackStep) {
  startTutorial();
  zoomIn();
  room->tutorialState = TutorialStep::HighlightedPowerupBox;
  room->zoomCameraOut(1.0f);
  EXPECT_TRUE(room->isCamZoomed()) << "the back button does nothing yet";
  EXPECT_EQ(step(), TutorialStep::HighlightedPowerupBox);
  room->tutorialState = TutorialStep::FindAll;
  room->zoomCameraOut(1.0f);
  EXPECT_FALSE(room->isCamZoomed());
  EXPECT_EQ(step(), TutorialStep::FindAll);
}

TEST_F(RoomTutorial, TheOverlayTextFadesInAfterItsDelayAndATapHidesItOnlyThen) {
  startTutorial();
  room->tutorialState = TutorialStep::HighlightedDummyItem;
  room->transitionToNextState();
  ASSERT_EQ(step(), TutorialStep::HighlightedDrawer);
  // The moment at which the fade begins, not a duration. It is copied because closing the overlay
  // overwrites it with -1.
  const float textTime = room->tutorialTextTime;
  EXPECT_NEAR(textTime - engine::Time::time(), Room::TEXT_DELAY, 1e-5f);
  frame();
  engine::Image* overlay = TutorialUI::MenuOverlay->gameObject()->getComponent<engine::Image>();
  // The overlay is active from the start but fully transparent, so it can already receive a tap
  // before there is anything to read.
  EXPECT_EQ(overlay->color.a, 0.0f);
  EXPECT_FALSE(shown(TutorialUI::MenuOverlay_Text.get()));
  room->tutorialButtonClick(TutorialUI::MenuOverlay.get());
  EXPECT_TRUE(shown(TutorialUI::MenuOverlay.get())) << "a tap during the delay is ignored";
  while (engine::Time::time() < textTime + Room::TEXT_FADE_IN) frame();
  frame();  // past the fade whatever the rounding of the frame times
  EXPECT_EQ(overlay->color.a, room->overlayAlpha);
  EXPECT_TRUE(shown(TutorialUI::MenuOverlay_Text.get()));
  EXPECT_FALSE(shown(TutorialUI::Arrow.get())) << "no arrow over the overlay";
  // Unlike FindKey, where any button moves on, a text overlay closes for its own button alone.
  room->tutorialButtonClick(GameplayUI::SafeArea_Reset_Button.get());
  EXPECT_TRUE(shown(TutorialUI::MenuOverlay.get())) << "only the overlay's own button";
  room->tutorialButtonClick(TutorialUI::MenuOverlay.get());
  EXPECT_FALSE(shown(TutorialUI::MenuOverlay.get()));
  // The value -1 means that no text is pending. The frame after it checks that the fade does not
  // bring the text back.
  EXPECT_EQ(room->tutorialTextTime, -1.0f);
  frame();
  EXPECT_FALSE(shown(TutorialUI::MenuOverlay_Text.get()));
}

TEST_F(RoomTutorial, StepsPastTheLastAndUnknownStepsAreReported) {
  startTutorial();
  LogCapture log;
  room->tutorialState = TutorialStep::Done;
  // Done has no successor, so the call leaves the step as it is and logs a warning.
  room->transitionToNextState();
  EXPECT_TRUE(log.contains("No tutorial steps left", engine::LogLevel::Warning));
  EXPECT_EQ(step(), TutorialStep::Done);
  room->tutorialState = TutorialStep::FoundLastKey;
  // A number outside the known steps must be reported along with its value.
  room->transitionToState(static_cast<TutorialStep>(42));
  EXPECT_TRUE(log.contains("Unknown state 42", engine::LogLevel::Error));
}

// ---- Finding the tutorial's pieces ----

class TutorialSegs : public RoomTutorial {
 protected:
  // Clears the pieces that the room found when it started, so that whatever is set after the next
  // findTutorialSegs comes from that search and not from the first one.
  void forget() {
    room->tutorialRoomSeg = nullptr;
    room->tutorialSegCamArea = nullptr;
    room->tutorialDummyItem = nullptr;
    room->tutorialPowerupItem = nullptr;
    room->tutorialPowerupBox = nullptr;
    room->tutorialPickupItem = nullptr;
    room->tutorialDrawer = nullptr;
    room->tutorialShelf = nullptr;
  }
  // Gives a readable word for a missing piece, so a failed comparison prints "null" and does not
  // crash on the pointer.
  static std::string nameOf(const engine::Component* c) { return c ? c->gameObject()->name() : "null"; }
};

// Two items in the segment can be picked up. The notebook must become the ordinary item with the
// drawer that holds it, and Dream the powerup with its box.
TEST_F(TutorialSegs, TellTheOrdinaryItemFromThePowerup) {
  startTutorial();
  EXPECT_EQ(nameOf(room->tutorialRoomSeg.get()), "Sideboard#roomseg(Clone)");
  EXPECT_EQ(nameOf(room->tutorialPickupItem.get()), "Notebook#itemNotebook");
  EXPECT_EQ(nameOf(room->tutorialDrawer.get()), "TutorialDrawer#segDrawer(Clone)");
  EXPECT_EQ(nameOf(room->tutorialPowerupItem.get()), "Dream#itemDream");
  EXPECT_TRUE(room->tutorialPowerupItem->gameObject()->activeSelf()) << "owned: neither swapped nor hidden";
  EXPECT_EQ(nameOf(room->tutorialPowerupBox.get()), "PowerupBox#segBox(Clone)");
  EXPECT_EQ(nameOf(room->tutorialShelf.get()), "BookGap#segSmall(Clone)");
  EXPECT_EQ(room->tutorialSegCamArea.get(), zoom->ttCollider->col.get());
  EXPECT_EQ(nameOf(room->tutorialDummyItem->seg.get()), "Clutter#segSmall(Clone)");
}

TEST_F(TutorialSegs, DrawTheDummyFromTheGlobalRandomAndBringItBack) {
  startTutorial();
  // Fetched before forget(), which clears the dummy through which the segment is reached.
  Segment* clutter = room->tutorialDummyItem->seg.get();
  // Both poofs hidden as the build hides them.
  for (const engine::Ref<SegPoof>& p : clutter->poofs) {
    // A vanished poof is inactive, has no touch target and is finished. The search has to undo all
    // three for the poof it draws, as the checks below confirm.
    p->gameObject()->setActive(false);
    TouchTarget::findAndRemoveIfExists(p->gameObject(), TTAction::Poof);
    room->segPieceFinished(p.get());
  }
  forget();
  // The generator owns the script once it is handed over; the raw pointer is kept just to read the
  // recorded draws.
  auto* script = new testing_support::ScriptedGlobalRandom({1}, {});
  engine::Random::setGenerator(std::unique_ptr<engine::Random::Generator>(script));
  room->findTutorialSegs();
  // The upper bound is exclusive, so (0, 2) covers indexes 0 and 1. The scripted answer is 1,
  // which makes poofs[1] the dummy.
  EXPECT_EQ(script->draws, (std::vector<std::pair<int, int>>{{0, 2}})) << "one draw, over the clutter's two poofs";
  ASSERT_EQ(room->tutorialDummyItem.get(), clutter->poofs[1].get());
  SegPoof& dummyPoof = *room->tutorialDummyItem;
  EXPECT_TRUE(dummyPoof.gameObject()->activeSelf());
  EXPECT_TRUE(targetOn(&dummyPoof, TTAction::Poof)->enabled());
  EXPECT_FALSE(dummyPoof.finished);
  EXPECT_TRUE(room->isSegPieceEnabled(&dummyPoof));
  EXPECT_FALSE(clutter->poofs[0]->gameObject()->activeSelf()) << "the other stays hidden";
}

TEST_F(TutorialSegs, MissingPiecesAreNamedAndTheFirstClickSkipsToFindAll) {
  struct Case {
    const char* name;
    void (*change)(Room&);
    std::vector<const char*> missing;
  };
  const Case cases[] = {
      {"no ordinary item",
       +[](Room& r) { r.tutorialDrawer->slots.at(0)->assignedSeg = nullptr; },
       {"drawer", "pickup item"}},
      {"the powerup not owned",
       +[](Room&) { Room::roomParams.ownedPowerups->at(PowerupIds::Dream) = 0; },
       {"room segment", "powerup item", "powerup box", "dummy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startTutorial();
    // Taken before the pieces are forgotten, to compare with what the second search calls the
    // ordinary item.
    const SegItem* dream = room->tutorialPowerupItem.get();
    // Has to come before forget(), because the first change reaches the slot through
    // tutorialDrawer.
    c.change(*room);
    forget();
    LogCapture log;
    room->findTutorialSegs();
    for (const char* what : c.missing) {
      EXPECT_TRUE(log.contains(std::string("Tutorial: the room has no ") + what, engine::LogLevel::Error)) << what;
    }
    EXPECT_NE(room->tutorialPickupItem.get(), dream) << "a powerup is never the ordinary item";
    // The list with two names belongs to the case without an ordinary item; the other case has
    // four.
    if (c.missing.size() == 2) {
      EXPECT_FALSE(room->tutorialPickupItem);
      EXPECT_FALSE(room->tutorialDrawer);
    }
    room->tutorialState = TutorialStep::FindKey;
    // With pieces missing, the click leads from FindKey straight to FindAll, past the steps that
    // would wait for them. FindKey takes any click, so no button is needed.
    room->tutorialButtonClick(nullptr);
    EXPECT_EQ(step(), TutorialStep::FindAll) << "no step that can never end";
    // Leaves the room so that the next round's startTutorial builds a fresh one.
    engine::SceneManager::loadScene("Init");
  }
}

}  // namespace

// ---- Through the room's own touch step: scripted fingers on the screen ----

class TutorialTouches : public RoomTutorial {
 protected:
  void SetUp() override { engine::Input::install(); }
  // The scripted fingers outlive a single test, so they are reset and none stays pressed for the
  // next one.
  void TearDown() override { engine::ScriptedInput::reset(); }

  // The match under way: the server's start, the fade-in and (at once) the countdown over.
  void play() {
    NetClient::instance->status = NetStatus::Connected;
    NetClient::instance->packets.push_back(NetPacket{NetMessage::SERVER_GAME_START, nullptr});
    // The limit of 120 frames, two seconds at 60 a second, turns a match that never opens its
    // input into a failed assertion and not an endless loop.
    for (int i = 0; i < 120 && (!room->inputBlocks.empty() || CorvelUI::disabled); ++i) frame();
    ASSERT_TRUE(room->inputBlocks.empty());
  }
  // The result holds for the camera's present pose, so it must be worked out right before the tap
  // and after the camera has come to rest.
  engine::Vector2 screenOf(const engine::Component* c) const {
    const engine::Vector3 at = room->player.camera->worldToScreenPoint(c->transform()->position());
    return {at.x, at.y};
  }
  // The press and the release each get a frame of their own, so the room sees a finger go down and
  // then up. A tap therefore moves time on by two frames.
  void tap(const engine::Vector2& at) {
    engine::ScriptedInput::press(0, at);
    frame();
    engine::ScriptedInput::release(0);
    frame();
  }
  void tap(const TouchTarget* tt) { tap(screenOf(tt)); }
  // A button's click goes through the UI event queue, which the room's input step empties. (The
  // theme scene has no event system that would turn a finger on the screen into the click.)
  void click(engine::Button* button) {
    button->onClick.invoke();
    frame();
  }
  // Frames until the step changes or a second has passed.
  void waitFor(TutorialStep next) {
    // Gives up silently when the time is over, so callers check the step afterwards.
    for (int i = 0; i < 60 && step() != next; ++i) frame();
  }
  void settle() {
    // Waits for the camera move to end, for at most 60 frames, and then runs one more so that the
    // room has worked with the final view before a tap is aimed.
    for (int i = 0; i < 60 && room->cameraMoveRunning(); ++i) frame();
    frame();
  }
};

TEST_F(TutorialTouches, TapsAndClicksWalkTheStepsFromTheSegmentToTheKey) {
  startTutorial();
  // Back where the theme's slots put it, in front of the camera.
  engine::Transform* seg = room->tutorialRoomSeg->transform();
  // Undoes the shift made by startTutorial. The camera then starts within 1.5 of the segment, so
  // the swipe step ends without a swipe.
  seg->setPosition(seg->position() - engine::Vector3(kSegAside, 0.0f, 0.0f));
  play();
  ASSERT_EQ(step(), TutorialStep::FindKey);
  click(TutorialUI::MenuOverlay.get());
  // Does not name the next step: click() also runs a frame, and with the segment this near
  // SwipeToMove may already be over by then.
  EXPECT_NE(step(), TutorialStep::FindKey) << "a click on the overlay moves on";
  waitFor(TutorialStep::HighlightedRoomSeg);
  ASSERT_EQ(step(), TutorialStep::HighlightedRoomSeg) << "the camera starts near the segment";
  // A tap on the dummy is refused; the tap on the segment's area zooms and moves on.
  frame();
  tap(dummy);
  EXPECT_EQ(step(), TutorialStep::HighlightedRoomSeg);
  tap(zoom);
  EXPECT_EQ(step(), TutorialStep::HighlightedDummyItem);
  // The following taps are aimed through the camera, so the zoom has to finish first.
  settle();
  ASSERT_TRUE(room->isCamZoomed());
  // Tapping another poof does nothing; the dummy's goes.
  tap(otherPoof);
  EXPECT_EQ(step(), TutorialStep::HighlightedDummyItem);
  tap(dummy);
  EXPECT_EQ(step(), TutorialStep::HighlightedDrawer);
  // Here the touch does more than pass the check: the poof really finishes, which valid() alone
  // would not show.
  EXPECT_TRUE(room->tutorialDummyItem->finished);
  // The drawer plays open at a tap.
  frame();
  tap(drawer);
  // The tap only starts the drawer's animation. The step changes once it has opened beyond 0.9,
  // some frames later.
  waitFor(TutorialStep::HighlightedPickup);
  ASSERT_EQ(step(), TutorialStep::HighlightedPickup);
  frame();
  tap(pickup);
  EXPECT_EQ(step(), TutorialStep::HighlightedPowerupBox);
  EXPECT_TRUE(room->player.inventory.items.size() == 1u) << "the notebook is held";
  frame();
  tap(lid);
  EXPECT_EQ(room->tutorialPowerupActionCount, 1);
  frame();
  tap(powerup);
  EXPECT_EQ(step(), TutorialStep::HighlightedBack);
  // The powerup is kept apart from the ordinary items and arrives through the tap itself, with no
  // addItem as in the direct walk.
  EXPECT_EQ(room->player.inventory.powerups.size(), 1u);
  // The back button, now shown, zooms out and moves on.
  settle();
  click(GameplayUI::SafeArea_Back_Button.get());
  EXPECT_EQ(step(), TutorialStep::HighlightedPowerup);
  settle();
  EXPECT_FALSE(room->isCamZoomed());
  // The powerup thrown from its slot; the duel (set by hand) starts and ends.
  click(GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List[0].get());
  EXPECT_EQ(step(), TutorialStep::ThrowingPowerup);
  EXPECT_EQ(sentCount(NetMessage::CLIENT_CAST_POWERUP), 1);
  room->battleshipGame = std::make_shared<BattleshipGame>();
  frame();
  room->battleshipGame.reset();
  frame();
  EXPECT_EQ(step(), TutorialStep::FindAll);
  // Everything goes now; the key on the wall ends the walk.
  frame();
  tap(key);
  EXPECT_EQ(step(), TutorialStep::FoundLastKey);
}
