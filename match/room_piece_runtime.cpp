// The run-time rules that tie a room's pieces together: what finishing a piece does to the pieces
// its actions name, to its camera area, to the camera and to its segment; what unfinishing undoes;
// which animations stay switchable; the poofs that make objects vanish; and the frame's two steps
// that run them: the poofs (step 19) and the piece animations (step 20: the animations the room
// plays to their end, the hops that hint where an item goes, the autoplaying animations and a put
// item's insertion).
#include <algorithm>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/time.h"
#include "framework/animation/animated_transform.h"
#include "framework/audio/corvel_audio.h"
#include "framework/touch/touch_target.h"
#include "match/room.h"

namespace {

template <class T, class U>
bool holdsRef(const std::vector<engine::Ref<T>>& list, const U* item) {
  return std::any_of(list.begin(), list.end(), [&](const engine::Ref<T>& entry) { return entry.get() == item; });
}

// The object a show or hide acts on: for a slot, the segment placed in it.
engine::GameObject* shownObjectOf(SegPiece& piece) {
  if (auto* slot = dynamic_cast<SegSlot*>(&piece)) {
    Segment* placed = slot->assignedSeg.get();
    return placed ? placed->gameObject() : nullptr;
  }
  return piece.gameObject();
}

void setShown(SegPiece& piece, bool shown) {
  if (engine::GameObject* go = shownObjectOf(piece)) go->setActive(shown);
}

// The object's sound source for the room event, played where the object stands.
void playEventSound(engine::GameObject* go, ZarvoAudioEvent event) {
  for (ZarvoAudioSource* source : go->getComponents<ZarvoAudioSource>()) {
    if (source->eventType == event) {
      CorvelAudio::play3D(source, nullptr);
      return;
    }
  }
}

// A slot that closes together with the segment in it.
bool closesWithItsSegment(const SegSlot& slot) {
  const SegCamArea* area = slot.camArea.get();
  return !area || slot.poofOnFinish || area->killCam;
}

bool isDone(const engine::Ref<SegPiece>& piece) { return !piece || Room::isSegPieceFinished(piece.get(), true); }

}  // namespace

bool Room::camAreaCanBeFinished(const SegCamArea& camArea) {
  const SegSlot* slot = camArea.attachedTo.get();
  return camArea.killCam || camArea.goTo || (slot && slot->poofOnFinish);
}

void Room::addPlayingSegAnim(SegAnimation* anim) {
  // Listed twice, an animation would be stepped twice a frame.
  if (!holdsRef(playingSegAnims, anim)) playingSegAnims.emplace_back(anim);
}

void Room::segPieceFinished(SegPiece* piece) {
  // Finishing twice would apply the actions twice and drive counters below 0 (a quest poof stays
  // usable while finished, so it can be tapped again).
  if (!piece || piece->finished) return;
  finishSegPiece(*piece);
}

void Room::finishSegPiece(SegPiece& piece) {
  // 1.
  piece.finished = true;
  // 2. A solved puzzle's reward.
  if (auto* scriptable = dynamic_cast<SegScriptable*>(&piece)) {
    if (modalScriptable && modalScriptable->scriptable.get() == scriptable) {
      // The penalty puzzle opens a lock and gives no points.
      removeDoorLock();
    } else {
      increaseProgressPoints(SCRIPTABLE_PROGRESS_POINTS, false, "scriptable: " + scriptable->gameObject()->name());
      analyticData.solvedPuzzles.emplace_back(scriptable->id.value(), scriptable->difficulty);
    }
    removeHintItemFor(scriptable);
  }
  // 3. The segment in a poofing slot vanishes.
  if (auto* slot = dynamic_cast<SegSlot*>(&piece); slot && slot->poofOnFinish) {
    if (Segment* placed = slot->assignedSeg.get()) {
      createPoof(placed->gameObject(), shared ? shared->scriptablePoofPrefab : engine::TemplateRef(), -1.0f);
    }
  }
  // 4. The camera area closes once everything in it is done.
  if (SegCamArea* area = piece.inCamArea.get();
      area && !isSegPieceFinished(area, true) && camAreaCanBeFinished(*area) &&
      std::all_of(area->interactables.begin(), area->interactables.end(), isDone)) {
    segPieceFinished(area);
  }
  // 5. An animation that becomes enabled plays to its end by itself.
  for (const engine::Ref<SegPiece>& target : piece.actions.enable) {
    if (!target || --target->counters.enable != 0) continue;
    if (auto* anim = dynamic_cast<SegAnimation*>(target.get())) addPlayingSegAnim(anim);
  }
  // 6.
  for (const engine::Ref<SegPiece>& target : piece.actions.show) {
    if (!target || --target->counters.show != 0) continue;
    playEventSound(target->gameObject(), ZarvoAudioEvent::Show);
    setShown(*target, true);
  }
  // 7. A hidden looping animation comes to rest just before its end.
  for (const engine::Ref<SegPiece>& target : piece.actions.hide) {
    if (!target || --target->counters.hide != 0) continue;
    playEventSound(target->gameObject(), ZarvoAudioEvent::Hide);
    setShown(*target, false);
    auto* anim = dynamic_cast<SegAnimation*>(target.get());
    if (AnimatedTransform* transform = anim ? anim->anim.get() : nullptr; transform && transform->loop) {
      transform->loop = false;
      AnimatedTransform::setCurrent(*transform, 0.99f, AnimatedTransform::FLAG_ALL);
    }
  }
  // 8. Not while the room is built: the build finishes the poofs it hides, and the camera has not
  // started yet.
  if (SegCamArea* target = piece.goTo.get(); target && !building && isSegPieceEnabled(target)) {
    SegCamArea* zoomed = getZoomedCamArea();
    const CameraPose pose = getScrollableCamMidPosRot(*target);
    if (zoomed && holdsRef(zoomed->interactables, target)) {
      zoomCameraTo(pose.position, pose.rotation, target, target, 1.0f);
    } else {
      zoomCameraOut(1.0f);
      // Zooming out already reaches a target that encloses the area.
      if (!zoomed || !holdsRef(target->interactables, zoomed)) {
        zoomCameraTo(pose.position, pose.rotation, target, target, 1.0f);
      }
      // The piece's own area is left behind.
      if (!dynamic_cast<SegCamArea*>(&piece)) segPieceFinished(piece.inCamArea.get());
    }
  }
  // 9.
  syncZoomedCamera();
  // 10.
  for (const engine::Ref<SegAnimation>& anim : piece.actions.play) {
    if (anim && --anim->counters.play == 0) addPlayingSegAnim(anim.get());
  }
  // 11. A complete segment closes its slot; a switchable animation keeps it open even at its end.
  Segment* seg = piece.seg.get();
  SegSlot* slot = seg ? seg->mySlot.get() : nullptr;
  if (slot && closesWithItsSegment(*slot) && !isSegPieceFinished(slot, true) &&
      std::all_of(seg->pieces.begin(), seg->pieces.end(), [](const engine::Ref<SegPiece>& p) {
        return isDone(p) && !isPieceSwitchableSegAnim(p.get());
      })) {
    segPieceFinished(slot);
  }
}

void Room::segPieceUnfinished(SegPiece* piece, bool actions) {
  if (!piece) return;
  piece->finished = false;
  if (actions) {
    for (const engine::Ref<SegPiece>& target : piece->actions.enable) {
      if (target) ++target->counters.enable;
    }
    for (const engine::Ref<SegPiece>& target : piece->actions.show) {
      if (!target) continue;
      ++target->counters.show;
      setShown(*target, false);
    }
    for (const engine::Ref<SegPiece>& target : piece->actions.hide) {
      if (!target) continue;
      ++target->counters.hide;
      setShown(*target, true);
    }
  }
  Segment* seg = piece->seg.get();
  SegSlot* slot = seg ? seg->mySlot.get() : nullptr;
  if (slot && closesWithItsSegment(*slot) && isSegPieceFinished(slot, true)) segPieceUnfinished(slot, false);
}

void Room::markSwitchableSegAnims() {
  auto slotActs = [](const SegSlot& slot) {
    const SegPieceActions& a = slot.actions;
    return !a.enable.empty() || !a.disable.empty() || !a.show.empty() || !a.hide.empty() || !a.play.empty();
  };
  for (const engine::Ref<Segment>& seg : segList) {
    if (!seg) continue;
    bool chainActs = false;
    for (const SegSlot* slot = seg->mySlot.get(); slot && !chainActs;) {
      chainActs = slotActs(*slot);
      const Segment* outer = slot->seg.get();
      slot = outer ? outer->mySlot.get() : nullptr;
    }
    for (const engine::Ref<SegAnimation>& anim : seg->anims) {
      if (!anim) continue;
      const SegCamArea* area = anim->inCamArea.get();
      anim->switchable = anim->actions.play.empty() && anim->actions.sync.empty() &&
                         !(area && camAreaCanBeFinished(*area)) && !chainActs;
    }
  }
}

void Room::syncAnimationsWithSegPiece(SegPiece* piece, const AnimatedTransform& anim, bool finish) {
  if (!piece) return;
  const float current = anim.current;
  for (const engine::Ref<SegAnimation>& linked : piece->actions.sync) {
    AnimatedTransform* transform = linked ? linked->anim.get() : nullptr;
    if (!transform) continue;
    AnimatedTransform::setCurrent(*transform, current, AnimatedTransform::FLAG_ALL);
    if (finish && current == 1.0f) segPieceFinished(linked.get());
  }
}

namespace {

// The animation of a listed piece; a piece without one is an error and leaves its list.
AnimatedTransform* listedAnimation(SegAnimation* piece, const char* list) {
  AnimatedTransform* anim = piece ? piece->anim.get() : nullptr;
  if (!anim && piece) {
    engine::logError(std::string(list) + " animation '" + piece->gameObject()->name() + "' has no AnimatedTransform");
  }
  return anim;
}

template <class T>
void eraseListedAt(std::vector<T>& list, std::size_t i) {
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

void Room::updateFramePoofs() { updatePoofs(engine::Time::deltaTime()); }

void Room::updatePieceAnimations() {
  updatePlayingSegAnims();
  updateHopAnims();
  updateAutoplayRoomAnims();
  updateAutoplaySegAnims();
  updateInsertingItem();
}

void Room::updatePlayingSegAnims() {
  // By index: a finish may append animations, which wait for the next frame.
  for (std::size_t i = playingSegAnims.size(); i-- > 0;) {
    SegAnimation* piece = playingSegAnims[i].get();
    AnimatedTransform* anim = listedAnimation(piece, "Playing");
    if (!anim) {
      eraseListedAt(playingSegAnims, i);
      continue;
    }
    const bool ended = AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL, 0.65f);
    if (ended) {
      eraseListedAt(playingSegAnims, i);
      segPieceFinished(piece);
      if (piece->seg && piece->seg.get() == doorSeg.get()) enableExitCollider();
    }
    syncAnimationsWithSegPiece(piece, *anim, true);
  }
}

void Room::updateHopAnims() {
  for (std::size_t i = hopAnims.size(); i-- > 0;) {
    SegAnimation* piece = hopAnims[i].get();
    AnimatedTransform* anim = listedAnimation(piece, "Hop");
    if (!anim) {
      eraseListedAt(hopAnims, i);
      continue;
    }
    // A hop ends where it began, ready for the next hint.
    if (AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL, 1.0f)) {
      anim->current = 0.0f;
      eraseListedAt(hopAnims, i);
    }
    syncAnimationsWithSegPiece(piece, *anim, false);
  }
}

void Room::updateAutoplayRoomAnims() {
  // A looping animation never ends, so it plays as long as the room.
  for (std::size_t i = autoplayRoomAnims.size(); i-- > 0;) {
    AnimatedTransform* anim = autoplayRoomAnims[i].get();
    if (!anim || AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL, 1.0f)) eraseListedAt(autoplayRoomAnims, i);
  }
}

void Room::updateAutoplaySegAnims() {
  for (std::size_t i = autoplaySegAnims.size(); i-- > 0;) {
    SegAnimation* piece = autoplaySegAnims[i].get();
    AnimatedTransform* anim = listedAnimation(piece, "Autoplaying");
    if (!anim) {
      eraseListedAt(autoplaySegAnims, i);
      continue;
    }
    if (AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL, 1.0f)) {
      eraseListedAt(autoplaySegAnims, i);
      segPieceFinished(piece);
    }
    syncAnimationsWithSegPiece(piece, *anim, true);
  }
}

void Room::enableExitCollider() {
  const bool sized = roomDataIndex >= 0 && static_cast<std::size_t>(roomDataIndex) < roomCollection.rooms.size();
  TouchTarget* exit = sized ? roomCollection.rooms[static_cast<std::size_t>(roomDataIndex)].exitTT.get() : nullptr;
  engine::Collider* collider = exit && exit->ttCollider ? exit->ttCollider->col.get() : nullptr;
  if (collider) collider->setEnabled(true);
}

void Room::createPoof(engine::GameObject* go, const engine::TemplateRef& poofPref, float delayTimer) {
  poofs.push_back(Poof{go, nullptr, {}, delayTimer});
  ++analyticData.numberOfPoofs;
  if (delayTimer < 0.0f) createPoofParticles(poofs.back(), poofPref);
}

void Room::createPoofParticles(Poof& poof, const engine::TemplateRef& poofPref) {
  engine::GameObject* original = poof.originalGO.get();
  // The object went meanwhile: nothing to vanish, and the poof is dropped in the next poof step.
  if (!original) return;
  if (engine::GameObject* templateRoot = poofPref.get()) {
    engine::GameObject* particles =
        engine::instantiate(templateRoot, original->transform()->position(), templateRoot->transform()->rotation());
    poof.particlesGO = particles;
    for (engine::ParticleSystem* ps : particles->getComponentsInChildren<engine::ParticleSystem>()) {
      poof.pss.emplace_back(ps);
    }
  } else {
    engine::logError("No poof template '" + poofPref.name() + "' for '" + original->name() + "'");
  }
  if (RoomShared* roomShared = shared.get(); roomShared && roomShared->audioLib) {
    CorvelAudio::playRandom2D(roomShared->audioLib->poof, 0.0f);
  }
  playEventSound(original, ZarvoAudioEvent::Poof);
  original->setActive(false);
}

void Room::updatePoofs(float deltaTime) {
  for (std::size_t i = poofs.size(); i-- > 0;) {
    Poof& poof = poofs[i];
    if (poof.delayTimer > 0.0f) {
      poof.delayTimer -= deltaTime;
      // The general template, whatever the poof was started with.
      if (poof.delayTimer <= 0.0f) createPoofParticles(poof, shared ? shared->poofPrefab : engine::TemplateRef());
      continue;
    }
    const bool playing = std::any_of(poof.pss.begin(), poof.pss.end(),
                                     [](const engine::Ref<engine::ParticleSystem>& ps) { return ps && ps->isPlaying(); });
    if (playing) continue;
    if (engine::GameObject* particles = poof.particlesGO.get()) engine::destroyImmediate(particles);
    poofs.erase(poofs.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
