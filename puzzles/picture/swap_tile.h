#pragma once
// The tile record and the lift, pair and swap motion shared by the puzzles whose tiles are lifted
// in pairs and exchanged: a tapped tile rises, a second tapped tile joins it, and once both have
// risen they glide past each other at their own heights and settle in each other's place. The
// puzzle keeps the lists (tiles, their sound slots, the pairs, the heights in use) in its own
// fields and runs these steps on them; `updatePairs` tells it through a hook when a swap has
// settled, so each puzzle applies the exchange to its own board.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/object/field.h"
#include "engine/object/game_object.h"
#include "framework/audio/corvel_audio.h"
#include "framework/tween/tween.h"

struct SwapTile {
  bool isStatic = false;  // a fixed tile that is never lifted (the arithmetic grid's)
  int numberValue = 0;    // the number a tile shows (the arithmetic grid's)
  engine::Ref<engine::GameObject> gameObject;
  // Queued moves, first to last; empty while the tile rests.
  std::vector<std::shared_ptr<CorvelTween::TweenVec3>> posTweenList;
  engine::Vector3 posRest;    // world position when last lifted
  engine::Vector3 posLifted;  // the lift offset given then
  bool swapped = false;       // the glide to the partner's place is queued
  int takenDistance = 0;      // lift height in hundredths of a world unit: 4..11, or 0

  // Queued moves are play state and are not stored.
  template <class V>
  void fields(V& v) {
    v("isStatic", isStatic);
    v("numberValue", numberValue);
    v("gameObject", gameObject);
    v("posRest", posRest);
    v("posLifted", posLifted);
    v("swapped", swapped);
    v("takenDistance", takenDistance);
  }
};

// Two lifted tiles by their index in the puzzle's tile list; NO_TILE marks an empty slot.
using SwapTilePair = std::array<int, 2>;

// The sounds of the motion, from the room's audio library.
struct SwapTileSounds {
  CorvelAudioClipRef rise;  // a tile lifts
  CorvelAudioClipRef fall;  // a tile is put down, or a swap settles
};

struct SwapTileMotion {
  static constexpr int NO_TILE = -1;
  static constexpr int MIN_HEIGHT = 4;
  static constexpr int MAX_HEIGHT = 11;
  static constexpr float LIFT_SECONDS = 0.2f;
  static constexpr float GLIDE_SECONDS = 0.5f;

  using Swapped = std::function<void(int a, int b)>;

  // A touch on tile `touched`. A lifted tile at rest is put down; a lifted tile still moving
  // ignores the tap; a resting tile lifts into the first empty pair slot (or a new pair) at the
  // lowest free height; any other moving tile ignores it.
  static void touchDown(std::vector<SwapTile>& tiles, std::vector<CorvelSoundRef>& sounds,
                        std::vector<SwapTilePair>& activePairs, std::vector<int>& takenDistances,
                        int touched, const SwapTileSounds& clips);

  // One frame of every tile's first queued move; an ended move is dropped and stops the sound
  // of that tile's slot.
  static void updateMoves(std::vector<SwapTile>& tiles, std::vector<CorvelSoundRef>& sounds,
                          float deltaTime);

  // Full pairs whose tiles rest: a pair whose swap has played out is exchanged (`swapped` runs
  // with slot 0's and slot 1's tile), its heights freed and the pair removed after the scan;
  // any other starts its glide and settle. Emptied pairs stay for later lifts.
  static void updatePairs(std::vector<SwapTile>& tiles, std::vector<CorvelSoundRef>& sounds,
                          std::vector<SwapTilePair>& activePairs, std::vector<int>& takenDistances,
                          const SwapTileSounds& clips, const Swapped& swapped);

  static bool isMoving(const SwapTile& tile) { return !tile.posTweenList.empty(); }
  static bool anyMoving(const std::vector<SwapTile>& tiles);
};
