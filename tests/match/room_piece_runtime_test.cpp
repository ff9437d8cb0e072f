// The piece runtime: finishing and unfinishing pieces, the cascade through camera areas and
// slots, the camera moved to a goTo area, switchable animations, the animations the room plays to
// their end, and poofs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/random.h"
#include "engine/time.h"
#include "framework/animation/animated_transform.h"
#include "framework/touch/touch_target.h"
#include "match/room.h"
#include "tests/support/fixture_room.h"
#include "tests/support/sound_capture.h"

using engine::GameObject;
using testing_support::SoundCapture;
using testing_support::testClip;

namespace {

using testing_support::kEnabled;

template <class T>
T* piece(GameObject* go, Segment* seg) {
  T* p = testing_support::fixturePiece<T>(go, seg);
  if constexpr (std::is_same_v<T, SegAnimation>) seg->anims.emplace_back(p);
  return p;
}

template <class T>
T* piece(const std::string& name, Segment* seg) {
  return piece<T>(GameObject::create(name, seg->transform()), seg);
}

void addSound(engine::Component* on, ZarvoAudioEvent event, const std::string& clip) {
  auto* engineSource = on->gameObject()->addComponent<engine::AudioSource>();
  engineSource->playOnAwake = false;
  auto* source = on->gameObject()->addComponent<ZarvoAudioSource>();
  source->source = engineSource;
  source->eventType = event;
  source->corvelClip = testClip(clip);
  source->setupAudioSource();
}

AnimatedTransform* addAnim(SegAnimation* anim) {
  auto* transform = anim->gameObject()->addComponent<AnimatedTransform>();
  transform->duration = 1000;
  // The next frame counts as a running play.
  transform->lastFrame = engine::Time::frameCount();
  anim->anim = transform;
  return transform;
}

void playFrame(float seconds) { engine::Time::advanceFrame(seconds, seconds); }

// A box placed in a shelf slot: the box holds a lid and a key, the slot has a camera area.
struct BoxRoom {
  BoxRoom() {
    room = GameObject::create("Room")->addComponent<Room>();
    shelf = GameObject::create("Shelf")->addComponent<Segment>();
    slot = piece<SegSlot>("Slot", shelf);
    slotArea = piece<SegCamArea>(slot->gameObject(), shelf);
    slot->camArea = slotArea;
    slotArea->attachedTo = slot;
    box = GameObject::create("Box", shelf->transform())->addComponent<Segment>();
    box->mySlot = slot;
    slot->assignedSeg = box;
    lid = piece<SegAnimation>("Lid", box);
    key = piece<SegItem>("Key", box);
    for (SegPiece* p : {static_cast<SegPiece*>(lid), static_cast<SegPiece*>(key)}) {
      p->inCamArea = slotArea;
      slotArea->interactables.emplace_back(p);
    }
    room->segList = {shelf, box};
  }

  // Room services the poofs use: the two poof templates and the poof sounds.
  void addShared() {
    auto* s = GameObject::create("Shared")->addComponent<RoomShared>();
    s->poofPrefab = engine::TemplateRef("Effects/Poof");
    s->scriptablePoofPrefab = engine::TemplateRef("Effects/ScriptablePoof");
    s->audioLib = s->gameObject()->addComponent<RoomAudioLib>();
    s->audioLib->poof = {testClip("poofA"), testClip("poofB")};
    room->shared = s;
  }

  Room* room = nullptr;
  Segment* shelf = nullptr;
  SegSlot* slot = nullptr;
  SegCamArea* slotArea = nullptr;
  Segment* box = nullptr;
  SegAnimation* lid = nullptr;
  SegItem* key = nullptr;
};

// The global random with every integer draw at the top of its range.
class HighestDraw : public engine::Random::Generator {
 public:
  int range(int, int max) override { return max - 1; }
  float range(float, float max) override { return max; }
  float value() override { return 1.0f; }
};

}  // namespace

TEST(RoomPieceRuntime, TheLastPieceClosesAKillCamSlotInTheSameCall) {
  BoxRoom r;
  r.slotArea->killCam = true;
  r.room->segPieceFinished(r.lid);
  EXPECT_FALSE(r.slot->finished);
  EXPECT_FALSE(r.slotArea->finished);
  r.room->segPieceFinished(r.key);
  EXPECT_TRUE(r.slotArea->finished);  // every piece inside is done
  EXPECT_TRUE(r.slot->finished);      // and the box is complete
  EXPECT_TRUE(r.room->poofs.empty());

  // Unfinishing a piece reopens the slot, which closes with its segment.
  r.room->segPieceUnfinished(r.key, false);
  EXPECT_FALSE(r.key->finished);
  EXPECT_FALSE(r.slot->finished);
}

TEST(RoomPieceRuntime, APoofingSlotMakesItsSegmentVanish) {
  BoxRoom r;
  r.addShared();
  r.slot->camArea = nullptr;
  r.slot->poofOnFinish = true;
  r.box->transform()->setPosition(engine::Vector3(2, 1, 0));
  addSound(r.key, ZarvoAudioEvent::Poof, "keyPoof");  // not the vanishing object: silent
  addSound(r.box, ZarvoAudioEvent::Poof, "boxPoof");
  engine::Random::setGenerator(std::make_unique<HighestDraw>());
  SoundCapture sounds;

  r.room->segPieceFinished(r.lid);
  EXPECT_TRUE(r.room->poofs.empty());
  r.room->segPieceFinished(r.key);
  engine::Random::setGenerator(nullptr);

  ASSERT_TRUE(r.slot->finished);
  ASSERT_EQ(r.room->poofs.size(), 1u);
  const Room::Poof& poof = r.room->poofs[0];
  EXPECT_EQ(poof.originalGO.get(), r.box->gameObject());
  ASSERT_TRUE(poof.particlesGO);
  EXPECT_EQ(poof.particlesGO->name(), "ScriptablePoof(Clone)");  // the puzzle poof template
  EXPECT_EQ(poof.particlesGO->transform()->position(), engine::Vector3(2, 1, 0));
  EXPECT_EQ(poof.pss.size(), 1u);
  EXPECT_FALSE(r.box->gameObject()->activeSelf());
  EXPECT_EQ(r.room->analyticData.numberOfPoofs, 1);
  // A random poof sound from the global random, then the object's own.
  EXPECT_EQ(sounds.played(), (std::vector<std::string>{"poofB", "boxPoof"}));
}

TEST(RoomPieceRuntime, PoofsWaitTheirDelayAndGoWhenTheirParticlesStop) {
  BoxRoom r;
  r.addShared();
  GameObject* vase = GameObject::create("Vase");
  r.room->createPoof(vase, engine::TemplateRef("Effects/ScriptablePoof"), 0.25f);
  EXPECT_EQ(r.room->analyticData.numberOfPoofs, 1);
  ASSERT_EQ(r.room->poofs.size(), 1u);
  EXPECT_TRUE(vase->activeSelf());

  playFrame(0.125f);
  r.room->updatePoofs(0.125f);
  EXPECT_FALSE(r.room->poofs[0].particlesGO);
  EXPECT_TRUE(vase->activeSelf());
  playFrame(0.125f);
  r.room->updatePoofs(0.125f);
  ASSERT_TRUE(r.room->poofs[0].particlesGO);
  // Once delayed, always the general template.
  EXPECT_EQ(r.room->poofs[0].particlesGO->name(), "Poof(Clone)");
  EXPECT_FALSE(vase->activeSelf());
  engine::Ref<GameObject> particles = r.room->poofs[0].particlesGO;

  playFrame(0.5f);
  r.room->updatePoofs(0.5f);
  EXPECT_EQ(r.room->poofs.size(), 1u);  // still playing (1 s)
  playFrame(0.75f);
  r.room->updatePoofs(0.75f);
  EXPECT_TRUE(r.room->poofs.empty());
  EXPECT_FALSE(particles);  // destroyed at once
  EXPECT_EQ(r.room->analyticData.numberOfPoofs, 1);
}

TEST(RoomPieceRuntime, SwitchableAnimations) {
  // A plain lid in a box whose slot does nothing is switchable; each of these makes it one-way.
  struct Case {
    const char* name;
    std::function<void(BoxRoom&)> change;
    bool switchable;
  };
  const std::vector<Case> cases = {
      {"plain", [](BoxRoom&) {}, true},
      {"play action", [](BoxRoom& r) { r.lid->actions.play.emplace_back(r.lid); }, false},
      {"sync action", [](BoxRoom& r) { r.lid->actions.sync.emplace_back(r.lid); }, false},
      {"kill-cam area", [](BoxRoom& r) { r.slotArea->killCam = true; }, false},
      {"area with goTo", [](BoxRoom& r) { r.slotArea->goTo = r.slotArea; }, false},
      {"area on a poofing slot", [](BoxRoom& r) { r.slot->poofOnFinish = true; }, false},
      {"the slot enables", [](BoxRoom& r) { r.slot->actions.enable.emplace_back(r.key); }, false},
      {"the slot disables", [](BoxRoom& r) { r.slot->actions.disable.emplace_back(r.key); }, false},
      {"the slot hides", [](BoxRoom& r) { r.slot->actions.hide.emplace_back(r.key); }, false},
      {"a slot further up shows",
       [](BoxRoom& r) {
         Segment* wall = GameObject::create("Wall")->addComponent<Segment>();
         SegSlot* wallSlot = piece<SegSlot>("WallSlot", wall);
         r.shelf->mySlot = wallSlot;
         wallSlot->actions.show.emplace_back(r.key);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxRoom r;
    c.change(r);
    r.room->markSwitchableSegAnims();
    EXPECT_EQ(r.lid->switchable, c.switchable);
  }
}

TEST(RoomPieceRuntime, ASwitchableAnimationKeepsItsSegmentOpen) {
  for (bool switchable : {true, false}) {
    SCOPED_TRACE(switchable);
    BoxRoom r;
    r.slot->camArea = nullptr;  // the slot closes with its segment
    r.lid->switchable = switchable;
    r.room->segPieceFinished(r.lid);
    r.room->segPieceFinished(r.key);
    EXPECT_EQ(r.slot->finished, !switchable);
    EXPECT_EQ(r.room->isSegPieceEnabled(r.lid), switchable);  // usable while finished
  }
}

TEST(RoomPieceRuntime, CountersMoveByOnePerAction) {
  BoxRoom r;
  auto* chest = piece<SegSlot>("Chest", r.shelf);
  chest->counters.enable = 2;
  r.lid->actions.enable.emplace_back(chest);
  r.key->actions.enable.emplace_back(chest);
  r.room->segPieceFinished(r.lid);
  EXPECT_FALSE(r.room->isSegPieceEnabled(chest));
  r.room->segPieceFinished(r.key);
  EXPECT_TRUE(r.room->isSegPieceEnabled(chest));

  // Finishing a finished piece again changes nothing.
  r.room->segPieceFinished(r.key);
  EXPECT_EQ(chest->counters.enable, 0);
  EXPECT_TRUE(r.room->isSegPieceEnabled(chest));
  r.room->segPieceUnfinished(r.key, true);
  EXPECT_EQ(chest->counters.enable, 1);
  EXPECT_FALSE(r.key->finished);
}

TEST(RoomPieceRuntime, AFinishedCameraAreaClosesOnlyOnce) {
  BoxRoom r;
  r.slotArea->killCam = true;
  auto* chest = piece<SegSlot>("Chest", r.shelf);
  chest->counters.enable = 1;
  r.slotArea->actions.enable.emplace_back(chest);
  r.room->segPieceFinished(r.lid);
  r.room->segPieceFinished(r.key);
  ASSERT_TRUE(r.slotArea->finished);
  EXPECT_EQ(chest->counters.enable, 0);

  // The key is put back and taken again: its area is already closed.
  r.room->segPieceUnfinished(r.key, false);
  r.room->segPieceFinished(r.key);
  EXPECT_EQ(chest->counters.enable, 0);
  EXPECT_TRUE(r.room->isSegPieceEnabled(chest));
}

TEST(RoomPieceRuntime, AnAnimationEnabledAndPlayedAtOnceIsListedOnce) {
  BoxRoom r;
  r.lid->counters.enable = 1;
  r.lid->counters.play = 1;
  r.key->actions.enable.emplace_back(r.lid);
  r.key->actions.play.emplace_back(r.lid);
  r.room->segPieceFinished(r.key);
  ASSERT_EQ(r.room->playingSegAnims.size(), 1u);
  EXPECT_EQ(r.room->playingSegAnims[0].get(), r.lid);
}

TEST(RoomPieceRuntime, ShowAndHideAndTheirUndo) {
  BoxRoom r;
  auto* note = piece<SegItem>("Note", r.shelf);
  note->counters.show = 1;
  note->gameObject()->setActive(false);
  addSound(note, ZarvoAudioEvent::Animate, "noteMoves");
  addSound(note, ZarvoAudioEvent::Show, "noteShows");
  addSound(r.lid, ZarvoAudioEvent::Hide, "lidHides");
  r.key->actions.show.emplace_back(note);
  r.key->actions.hide.emplace_back(r.lid);
  AnimatedTransform* spin = addAnim(r.lid);
  spin->loop = true;
  SoundCapture sounds;

  r.room->segPieceFinished(r.key);
  EXPECT_TRUE(note->gameObject()->activeSelf());
  EXPECT_TRUE(r.room->isSegPieceEnabled(note));
  EXPECT_FALSE(r.lid->gameObject()->activeSelf());
  EXPECT_FALSE(r.room->isSegPieceEnabled(r.lid));  // hidden
  EXPECT_FALSE(spin->loop);
  EXPECT_FLOAT_EQ(spin->current, 0.99f);
  EXPECT_EQ(sounds.played(), (std::vector<std::string>{"noteShows", "lidHides"}));

  // Undone whatever the counters stand at, in silence.
  sounds.clear();
  r.room->segPieceUnfinished(r.key, true);
  EXPECT_EQ(note->counters.show, 1);
  EXPECT_FALSE(note->gameObject()->activeSelf());
  EXPECT_EQ(r.lid->counters.hide, 1);
  EXPECT_TRUE(r.lid->gameObject()->activeSelf());
  EXPECT_TRUE(sounds.played().empty());
}

TEST(RoomPieceRuntime, AShownSlotShowsTheSegmentInIt) {
  BoxRoom r;
  r.slot->counters.show = 1;
  r.box->gameObject()->setActive(false);
  auto* lever = piece<SegAnimation>("Lever", r.shelf);
  lever->actions.show.emplace_back(r.slot);
  r.room->segPieceFinished(lever);
  EXPECT_TRUE(r.box->gameObject()->activeSelf());
  EXPECT_TRUE(r.slot->gameObject()->activeSelf());
}

TEST(RoomPieceRuntime, AFinishedAncestorDisablesAPiece) {
  // The key is reached through the box's slot; the coin through its own area in the box.
  BoxRoom r;
  auto* inside = piece<SegCamArea>("Inside", r.box);
  auto* coin = piece<SegItem>("Coin", r.box);
  coin->inCamArea = inside;
  EXPECT_TRUE(r.room->isSegPieceEnabled(r.key));
  EXPECT_TRUE(r.room->isSegPieceEnabled(coin));
  inside->finished = true;
  EXPECT_FALSE(r.room->isSegPieceEnabled(coin));
  EXPECT_TRUE(r.room->isSegPieceEnabled(r.key));
  r.slot->finished = true;
  EXPECT_FALSE(r.room->isSegPieceEnabled(r.key));
  // Counters alone, finished or not.
  EXPECT_TRUE(r.room->wasSegPieceEnabled(r.key));
  r.slot->counters.disable = 0;
  EXPECT_FALSE(r.room->wasSegPieceEnabled(r.key));
}

TEST(RoomPieceRuntime, TheQuestKeepsItsFinishedPoofsEnabled) {
  BoxRoom r;
  auto* poof = piece<SegPoof>("Poof", r.box);
  auto* chest = piece<SegSlot>("Chest", r.shelf);
  chest->counters.enable = 1;
  poof->actions.enable.emplace_back(chest);
  r.room->segPieceFinished(poof);
  EXPECT_FALSE(r.room->isSegPieceEnabled(poof));

  auto condition = [&](const PID& id) {
    auto made = std::make_shared<Condition>();
    made->id = id;
    made->questPoofs = {poof};
    return made;
  };
  auto quest = condition(ConditionIds::Quest);
  auto fire = condition(ConditionIds::Fire);
  r.room->player.conditions = {fire};
  EXPECT_FALSE(r.room->isSegPieceEnabled(poof));  // only the Quest lists poofs
  r.room->player.conditions = {fire, quest};
  EXPECT_TRUE(r.room->isSegPieceEnabled(poof));
  // Tapped again: no counter moves below 0.
  r.room->segPieceFinished(poof);
  EXPECT_EQ(chest->counters.enable, 0);
  // Its counters and its ancestors' still count.
  r.slot->counters.hide = 0;
  EXPECT_FALSE(r.room->isSegPieceEnabled(poof));
}

TEST(RoomPieceRuntime, AGoToAreaMovesTheCamera) {
  // Room segment Desk: its top area Top encloses the drawer area Drawer and the lamp area Lamp;
  // Drawer encloses the tray area Tray. The knob in Drawer leads to the target.
  enum class Target { Tray, Lamp, Top };
  struct Case {
    const char* name;
    Target target;
    std::size_t depth;  // the zoom levels afterwards
    Target shown;
    bool drawerFinished;
  };
  const std::vector<Case> cases = {
      {"into an area inside", Target::Tray, 3, Target::Tray, false},
      {"out and into a neighbour", Target::Lamp, 2, Target::Lamp, true},
      {"out to the enclosing area", Target::Top, 1, Target::Top, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room* room = GameObject::create("Room")->addComponent<Room>();
    room->player.camera = GameObject::create("Camera")->addComponent<engine::Camera>();
    Segment* desk = GameObject::create("Desk")->addComponent<Segment>();
    auto* top = piece<SegCamArea>("Top", desk);
    auto* drawer = piece<SegCamArea>("Drawer", desk);
    auto* tray = piece<SegCamArea>("Tray", desk);
    auto* lamp = piece<SegCamArea>("Lamp", desk);
    top->interactables = {drawer, lamp};
    drawer->interactables = {tray};
    auto* knob = piece<SegItem>("Knob", desk);
    knob->inCamArea = drawer;
    drawer->interactables.emplace_back(knob);
    SegCamArea* targets[] = {tray, lamp, top};
    knob->goTo = targets[static_cast<int>(c.target)];

    room->zoomCameraTo({}, {}, top, top, 1.0f);
    room->zoomCameraTo({}, {}, drawer, drawer, 1.0f);
    room->segPieceFinished(knob);
    EXPECT_EQ(room->player.camState.stack.size(), c.depth);
    EXPECT_EQ(room->getZoomedCamArea(), targets[static_cast<int>(c.shown)]);
    EXPECT_EQ(drawer->finished, c.drawerFinished);
  }
}

// A goTo moves the camera from the overview too, as from any view (the target zoomed into, the
// piece's own area finished); only while the room is built does it move nothing, as the build
// finishes the poofs it hides before the camera has started.
TEST(RoomPieceRuntime, AGoToMovesTheCameraFromTheOverviewButNotDuringTheBuild) {
  for (const bool building : {false, true}) {
    SCOPED_TRACE(building ? "during the build" : "on the overview in play");
    Room* room = GameObject::create("Room")->addComponent<Room>();
    room->player.camera = GameObject::create("Camera")->addComponent<engine::Camera>();
    Segment* desk = GameObject::create("Desk")->addComponent<Segment>();
    auto* drawer = piece<SegCamArea>("Drawer", desk);
    auto* lamp = piece<SegCamArea>("Lamp", desk);
    auto* knob = piece<SegItem>("Knob", desk);
    knob->inCamArea = drawer;
    drawer->interactables = {knob};
    knob->goTo = lamp;
    room->building = building;
    room->segPieceFinished(knob);
    EXPECT_EQ(room->player.camState.stack.size(), building ? 0u : 1u);
    EXPECT_EQ(room->getZoomedCamArea(), building ? nullptr : lamp);
    EXPECT_EQ(drawer->finished, !building);
  }
}

TEST(RoomPieceRuntime, PlayingAnimationsRunToTheirEndAndFinish) {
  BoxRoom r;
  r.room->doorSeg = r.box;
  GameObject* exitGO = GameObject::create("Exit");
  TouchTarget* exit = TouchTarget::add(exitGO, TTAction::Exit, nullptr, nullptr);
  TouchTarget::remove(exit);
  RoomData size;
  size.exitTT = exit;
  r.room->roomCollection.rooms = {size};
  engine::Collider* exitCollider = exit->ttCollider->col.get();
  ASSERT_FALSE(exitCollider->enabled());

  AnimatedTransform* lidAnim = addAnim(r.lid);
  auto* handle = piece<SegAnimation>("Handle", r.shelf);
  AnimatedTransform* handleAnim = addAnim(handle);
  r.lid->actions.sync.emplace_back(handle);
  r.lid->counters.enable = 1;
  r.key->actions.enable.emplace_back(r.lid);
  r.room->segPieceFinished(r.key);
  ASSERT_EQ(r.room->playingSegAnims.size(), 1u);

  // 1 s at duration scale 0.65: each 0.1 s frame moves 0.1 × 1000 / 650.
  const float step = 1000.0f / 650.0f * 0.1f;
  for (int frame = 1; frame <= 6; ++frame) {
    playFrame(0.1f);
    r.room->updatePlayingSegAnims();
    EXPECT_NEAR(lidAnim->current, step * static_cast<float>(frame), 1e-5f);
  }
  EXPECT_FLOAT_EQ(handleAnim->current, lidAnim->current);
  EXPECT_FALSE(r.lid->finished);
  EXPECT_FALSE(handle->finished);
  EXPECT_FALSE(exitCollider->enabled());

  playFrame(0.1f);
  r.room->updatePlayingSegAnims();
  EXPECT_EQ(lidAnim->current, 1.0f);
  EXPECT_TRUE(r.room->playingSegAnims.empty());
  EXPECT_TRUE(r.lid->finished);
  EXPECT_EQ(handleAnim->current, 1.0f);
  EXPECT_TRUE(handle->finished);  // followed with finish set
  EXPECT_TRUE(exitCollider->enabled());  // the door's segment opened the exit
}

// The fixture room's cabinet fan autoplays from the build: played to its end (made to end: it
// loops), it leaves the list and finishes its piece.
TEST(RoomPieceRuntime, TheFixtureRoomsFanFinishesItsPieceAtItsEnd) {
  testing_support::FixtureRoom f;
  ASSERT_TRUE(f.room->genRoom());
  ASSERT_EQ(f.room->autoplaySegAnims.size(), 1u);
  SegAnimation* fan = f.room->autoplaySegAnims[0].get();
  ASSERT_EQ(fan->gameObject()->name(), "Fan");
  fan->anim->loop = false;
  fan->anim->duration = 1000;
  int frames = 0;
  while (!f.room->autoplaySegAnims.empty() && frames < 100) {
    playFrame(0.1f);
    f.room->updatePieceAnimations();
    ++frames;
  }
  EXPECT_LE(frames, 11) << "a second at duration scale 1, its first frame marking the play";
  EXPECT_TRUE(fan->finished);
}

// The frame's other piece animations play forward at duration scale 1, each list last to first: a
// hop ends back at progress 0 with its linked animation following but never finishing; a room
// autoplay leaves its list when it ends, a looping one never; a segment autoplay finishes its piece
// at its end, its linked animation finished with it.
TEST(RoomPieceRuntime, HopsAndAutoplaysPlayAtFullSpeedAndLeaveAtTheirEnd) {
  BoxRoom r;
  auto animated = [&](const std::string& name) {
    auto* p = piece<SegAnimation>(name, r.shelf);
    addAnim(p);
    return p;
  };
  SegAnimation* hop = animated("Hop");
  SegAnimation* hopFollower = animated("HopFollower");
  hop->actions.sync = {hopFollower};
  SegAnimation* fan = animated("Fan");
  SegAnimation* fanFollower = animated("FanFollower");
  fan->actions.sync = {fanFollower};
  AnimatedTransform* clock = animated("Clock")->anim.get();
  clock->loop = true;
  AnimatedTransform* once = animated("Once")->anim.get();
  r.room->hopAnims = {hop};
  r.room->autoplaySegAnims = {fan};
  r.room->autoplayRoomAnims = {clock, once};

  // 1 s at duration scale 1: each 0.1 s frame moves 0.1.
  for (int frame = 1; frame <= 9; ++frame) {
    playFrame(0.1f);
    r.room->updatePieceAnimations();
    const float at = 0.1f * static_cast<float>(frame);
    EXPECT_NEAR(hop->anim->current, at, 1e-5f) << frame;
    EXPECT_FLOAT_EQ(hopFollower->anim->current, hop->anim->current) << frame;
    EXPECT_NEAR(fan->anim->current, at, 1e-5f) << frame;
    EXPECT_NEAR(once->current, at, 1e-5f) << frame;
  }
  ASSERT_EQ(r.room->hopAnims.size(), 1u);
  playFrame(0.1f);
  r.room->updatePieceAnimations();
  EXPECT_TRUE(r.room->hopAnims.empty());
  EXPECT_EQ(hop->anim->current, 0.0f);
  EXPECT_EQ(hopFollower->anim->current, 0.0f);
  EXPECT_FALSE(hop->finished);
  EXPECT_FALSE(hopFollower->finished);
  EXPECT_TRUE(r.room->autoplaySegAnims.empty());
  EXPECT_TRUE(fan->finished);
  EXPECT_EQ(fanFollower->anim->current, 1.0f);
  EXPECT_TRUE(fanFollower->finished);
  ASSERT_EQ(r.room->autoplayRoomAnims.size(), 1u);
  EXPECT_EQ(r.room->autoplayRoomAnims[0].get(), clock);
  for (int frame = 0; frame < 30; ++frame) {
    playFrame(0.1f);
    r.room->updatePieceAnimations();
  }
  EXPECT_EQ(r.room->autoplayRoomAnims.size(), 1u) << "a looping autoplay plays on";
}
