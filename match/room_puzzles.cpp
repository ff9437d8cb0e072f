// The puzzle contract's side of the room: the dispatch of one event to a puzzle in four steps, the
// frame's Update pass over the room's puzzles, and the progress points. Only the dispatch lets the
// room react to a finished puzzle; a puzzle reports success by setting `finished` inside its
// `update`.
#include "engine/log.h"
#include "match/room.h"

void Room::scriptableDispatchEvent(SegScriptable* scriptable, ScriptableEvent scriptableEvent,
                                   const std::vector<engine::RaycastHit>& hits) {
  if (!scriptable || !scriptable->initialized) return;
  // 1. Open before the call: neither finished nor counted as done.
  const bool wasOpen = !isSegPieceFinished(scriptable, true);
  // 2. The one record, refilled.
  ScriptableUpdateInfo& info = scriptableUpdateInfo;
  info.e = scriptableEvent;
  info.hits.assign(hits.begin(), hits.end());
  info.input = touchInteraction ? touchInteraction->firstTouch : nullptr;
  info.camera = player.camera.get();
  if (RoomShared* roomShared = shared.get()) {
    info.prefabs = &roomShared->scriptablePrefabs;
    info.audioLib = roomShared->audioLib.get();
  }
  // 3.
  scriptable->update(info);
  // 4. Finished by this call: the room reacts once (the puzzle set `finished` itself).
  if (wasOpen && isSegPieceFinished(scriptable, true)) finishSegPiece(*scriptable);
}

bool Room::isSegPieceFinished(const SegPiece* piece, bool includeDoesNotFinish) {
  return piece->finished || (includeDoesNotFinish && piece->doesNotFinish);
}

void Room::updateSegScriptables() {
  static const std::vector<engine::RaycastHit> noHits;
  // By index: a reaction may add segments to the list.
  for (std::size_t i = segList.size(); i-- > 0;) {
    if (i >= segList.size()) continue;
    Segment* seg = segList[i].get();
    SegScriptable* scriptable = seg ? seg->scriptable.get() : nullptr;
    if (scriptable && !isSegPieceFinished(scriptable, true)) {
      scriptableDispatchEvent(scriptable, ScriptableEvent::Update, noHits);
    }
  }
}

