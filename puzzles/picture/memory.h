#pragma once
// The memory puzzle in the room: a grid of face-down tiles, each with a symbol on its face. A
// touch turns a tile up; `tilesToMatch` tiles of one block of numbers stay up, light up and throw
// a small burst; any other full attempt stays open until the next touch turns it back. Solved once
// every tile is matched and fully open. The rules are MemoryBoard's; this glue finds the touched
// tile, turns each tile's flip towards its state every frame and runs the light-up. Its one draw,
// the seed of the tiles' places, comes from the random source `init` gets.
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "framework/animation/animated_transform.h"
#include "framework/tween/tween.h"
#include "puzzles/picture/memory_board.h"
#include "room/room_content.h"

class Memory : public SegScriptable {
 public:
  static const engine::Color TILE_LIT;
  static const engine::Color SYMBOL_DEFAULT;
  static const engine::Color SYMBOL_LIT;
  static constexpr float TILE_COLOR_TRANSITION_DURATION = 0.75f;
  static constexpr float SYMBOL_COLOR_TRANSITION_DURATION = 0.5f;
  // The flip's progress face up; the second half of the timeline is never used.
  static constexpr float FACE_UP = 0.5f;
  // The burst's place under a lit tile and how long it lives.
  static constexpr float BURST_SECONDS = 2.5f;

  // One tile at run time; its index is its number.
  struct MemoryTile {
    int index = 0;
    engine::Ref<engine::Transform> transform;
    engine::Ref<AnimatedTransform> anim;
    engine::Ref<engine::GameObject> symbol;
    bool tweensPlayed = false;
    std::shared_ptr<CorvelTween::TweenMatCol> colorTween;
    std::shared_ptr<CorvelTween::TweenMatCol> symbolColorTween;
  };

  std::vector<engine::Ref<AnimatedTransform>> tiles;      // the flips, in tile-number order
  std::vector<engine::Ref<engine::GameObject>> tileSymbols;  // each tile's symbol, same order
  int tilesToMatch = 2;

  // Play state, not scene data.
  std::vector<MemoryTile> memoryTiles;
  MemoryBoard board;
  bool piecesShown = false;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("tiles", tiles);
    v("tileSymbols", tileSymbols);
    v("tilesToMatch", tilesToMatch);
  }

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  // The puzzle cannot be reset.
  void reset() override {}
  // Every tile face up, and finished.
  void DEBUG_Solve() override;

  // The touches that find every remaining group (MemoryBoard::solve).
  std::vector<int> solve() const { return board.solve(); }

 private:
  // The unmatched tile the first hit belongs to, or -1.
  int touchedTile(const ScriptableUpdateInfo& info) const;
  void frame(ScriptableUpdateInfo& info);
  void lightUp(ScriptableUpdateInfo& info, MemoryTile& tile);
};
ENGINE_DECLARE_COMPONENT(Memory)
