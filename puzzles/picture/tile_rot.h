#pragma once
// The tile-rotation picture puzzle as the room hosts it: a picture cut into square tiles, each
// turned by a drawn number of quarter turns in its holder; a tap turns a tile one quarter further.
// Once every tile is upright and still, the background picture behind the tiles brightens to full
// colour, and the next whole, still frame solves the puzzle. The scramble lives in TileRotBoard,
// the turn and brightening in TileTurn; this glue turns taps into targets. Picture and scramble
// are drawn through the random source `init` gets: the room's seeded one in the room build (both
// players alike), the engine's own for a penalty copy.
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/material.h"
#include "room/room_content.h"

class TileRot : public SegScriptable {
 public:
  // The background's colour once brightened.
  static const engine::Color defaultColor;

  std::vector<engine::Ref<AnimatedTransform>> tiles;    // tile i sits in holder i
  std::vector<engine::Ref<AnimatedTransform>> empties;  // the holders

  // Play state, not scene data. The authored quarters (the whole picture) are recorded by the
  // first `init` only, so a penalty copy shown again keeps them.
  std::vector<int> initialHotspots;
  std::shared_ptr<engine::Material> backgroundMaterial;  // while its brightening is pending
  bool backgroundFading = false;
  float timeStartFading = 0.0f;
  std::vector<float> targetCurrents;  // per tile: the progress it turns to (1: a full turn)

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("tiles", tiles);
    v("empties", empties);
  }

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  // The puzzle cannot be reset.
  void reset() override {}
  // Every tile onto its authored quarter, every holder down, and finished.
  void DEBUG_Solve() override;

 private:
  void frame();
  bool partsComplete() const;
};
ENGINE_REGISTER_COMPONENT(TileRot)
