#pragma once
// What the room hands a puzzle when it initialises it: the one random source the puzzle may
// draw from, its difficulty range, the board whose secret a zoomed hint copy shows, and the
// room's picture pool (the pool lists themselves, so a picture taken leaves the pool).
#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "room/srand.h"

class SegScriptable;

using TextureList = std::vector<std::shared_ptr<engine::Texture>>;

struct ScriptableInitInfo {
  RandomRange randomRange;
  int minDifficulty = 0;
  int maxDifficulty = 0;
  SegScriptable* copyOf = nullptr;
  // Only for puzzles that need a picture: ordered by ascending grade, and parallel.
  TextureList* textures = nullptr;
  TextureList* texturesWithBorders = nullptr;
};
