/*
 * Moves tiles by queuing tweens and treats an empty queue as rest. A touch fills or empties a pair
 * slot and queues the rise or the drop, updateMoves plays the front tween of each queue, and
 * updatePairs waits for both tiles of a full pair to rest, once before queuing the glide and again
 * before reporting the swap. The swapped flag tells those two rests apart. All state sits in the
 * caller's lists, where a tile and its sound share one index.
 */
#include "puzzles/picture/swap_tile.h"

#include <algorithm>

#include "framework/tween/tween_create.h"

namespace {

void queueMove(SwapTile& tile, const engine::Vector3& from, const engine::Vector3& to, float seconds) {
  tile.posTweenList.push_back(CorvelTween::tweenVec3(from, to, seconds));
}

// Height 0 is never put in the list, so a tile that rose without a free height releases nothing.
void freeHeight(std::vector<int>& takenDistances, int height) {
  const auto found = std::find(takenDistances.begin(), takenDistances.end(), height);
  if (found != takenDistances.end()) takenDistances.erase(found);
}

engine::Vector3 worldPosition(const SwapTile& tile) {
  return tile.gameObject ? tile.gameObject->transform()->position() : engine::Vector3();
}

}  // namespace

void SwapTileMotion::touchDown(std::vector<SwapTile>& tiles, std::vector<CorvelSoundRef>& sounds,
                               std::vector<SwapTilePair>& activePairs,
                               std::vector<int>& takenDistances, int touched,
                               const SwapTileSounds& clips) {
  SwapTile& tile = tiles[touched];
  bool liftedTouched = false;
  int* firstEmpty = nullptr;
  for (SwapTilePair& pair : activePairs) {
    for (int& slot : pair) {
      if (slot == touched) {
        liftedTouched = true;
        if (!isMoving(tile)) {
          queueMove(tile, worldPosition(tile), tile.posRest, LIFT_SECONDS);
          sounds[touched] = CorvelAudio::play2D(clips.fall, 0.0f);
          freeHeight(takenDistances, tile.takenDistance);
          // Only this slot is emptied; a partner keeps its own, and the next tile to rise can take
          // the free one.
          slot = NO_TILE;
        }
      } else if (slot == NO_TILE && !firstEmpty) {
        firstEmpty = &slot;
      }
    }
  }
  if (liftedTouched || isMoving(tile)) return;

  // firstEmpty points into activePairs, and push_back may move those elements; it runs only when
  // the pointer is null.
  if (firstEmpty) {
    *firstEmpty = touched;
  } else {
    activePairs.push_back(SwapTilePair{touched, NO_TILE});
  }
  // With 4 and 5 taken the tile gets 6, an offset of 0.06. With all eight heights taken it stays
  // 0: the tile still joins a pair, but its rise covers no distance.
  int height = 0;
  for (int n = MIN_HEIGHT; n <= MAX_HEIGHT; ++n) {
    if (std::find(takenDistances.begin(), takenDistances.end(), n) == takenDistances.end()) {
      height = n;
      takenDistances.push_back(n);
      break;
    }
  }
  tile.takenDistance = height;
  tile.posRest = worldPosition(tile);
  tile.posLifted = engine::Vector3::forward * (static_cast<float>(height) / 100.0f);
  queueMove(tile, tile.posRest, tile.posRest + tile.posLifted, LIFT_SECONDS);
  sounds[touched] = CorvelAudio::play2D(clips.rise, 0.0f);
}

void SwapTileMotion::updateMoves(std::vector<SwapTile>& tiles, std::vector<CorvelSoundRef>& sounds,
                                 float deltaTime) {
  for (std::size_t k = 0; k < tiles.size(); ++k) {
    SwapTile& tile = tiles[k];
    if (!isMoving(tile)) continue;
    // Only the front move is advanced, so a tile with a glide and a drop queued starts the drop on
    // a later frame.
    const auto [position, ended] = CorvelTween::eval(*tile.posTweenList.front(), deltaTime);
    if (tile.gameObject) tile.gameObject->transform()->setPosition(position);
    if (ended) {
      tile.posTweenList.erase(tile.posTweenList.begin());
      CorvelAudio::stop(sounds[k]);
    }
  }
}

void SwapTileMotion::updatePairs(std::vector<SwapTile>& tiles, std::vector<CorvelSoundRef>& sounds,
                                 std::vector<SwapTilePair>& activePairs,
                                 std::vector<int>& takenDistances, const SwapTileSounds& clips,
                                 const Swapped& swapped) {
  std::vector<bool> settled(activePairs.size(), false);
  for (std::size_t p = 0; p < activePairs.size(); ++p) {
    const auto [ia, ib] = activePairs[p];
    if (ia == NO_TILE || ib == NO_TILE) continue;
    SwapTile& a = tiles[ia];
    SwapTile& b = tiles[ib];
    if (isMoving(a) || isMoving(b)) continue;
    if (a.swapped || b.swapped) {
      // a and b are references into tiles, so the hook must not resize that list.
      swapped(ia, ib);
      a.swapped = false;
      b.swapped = false;
      freeHeight(takenDistances, a.takenDistance);
      freeHeight(takenDistances, b.takenDistance);
      sounds[ia] = CorvelAudio::play2D(clips.fall, 0.0f);
      settled[p] = true;
    } else {
      a.swapped = true;
      b.swapped = true;
      // Each tile keeps its own offset across: with heights 4 and 5 they pass at 0.04 and 0.05,
      // then drop to the partner's posRest. Neither posRest is updated, because the next lift
      // reads the world position afresh.
      queueMove(a, a.posRest + a.posLifted, b.posRest + a.posLifted, GLIDE_SECONDS);
      queueMove(a, b.posRest + a.posLifted, b.posRest, LIFT_SECONDS);
      queueMove(b, b.posRest + b.posLifted, a.posRest + b.posLifted, GLIDE_SECONDS);
      queueMove(b, a.posRest + b.posLifted, a.posRest, LIFT_SECONDS);
    }
  }
  // Going from the back keeps the indexes in settled matched to the pairs still to be visited.
  for (std::size_t p = activePairs.size(); p-- > 0;) {
    if (settled[p]) activePairs.erase(activePairs.begin() + static_cast<std::ptrdiff_t>(p));
  }
}

bool SwapTileMotion::anyMoving(const std::vector<SwapTile>& tiles) {
  return std::any_of(tiles.begin(), tiles.end(), [](const SwapTile& tile) { return isMoving(tile); });
}
