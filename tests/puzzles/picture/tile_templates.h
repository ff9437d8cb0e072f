#pragma once
// The bare 3 x 3 picture-tile puzzles: the scene objects as authored, before the import step. The
// templates under data/templates/Puzzles are these trees after `import`; tests build them to check
// the files and to vary them (a short board, a tile authored off its first quarter).
#include <string>

#include "engine/object/game_object.h"

namespace tile_templates {

// The spacing of the tiles, in world units.
constexpr float CELL = 0.2f;

// Each root holds its puzzle with the segment a theme's collection places.
// "TileSwap": a board child holding "tile0" ... (`tiles` of them, a box each and a material each).
engine::GameObject* bareTileSwap(int tiles = 9);
// "TileRot": a frame child of holders "holder0" ... each holding its tile, with the holder's lift
// and the tile's full-turn timelines (four looping quarter rest points); a backing renderer whose
// second material is the grey "puzzle1" background. `startQuarter` poses tile 0 before import.
engine::GameObject* bareTileRot(int tiles = 9, int startQuarter = 0);
// "TileSlide": turned half round to face the camera, a frame child of markers "emp0" ... and
// tiles "tile0" ...; a backing whose second material is the "puzzle" picture.
engine::GameObject* bareTileSlide();

// The import step with the puzzle's authored properties ("3", "3").
void importTileSwap(engine::GameObject* root, const std::string& width = "3", const std::string& height = "3");
void importTileRot(engine::GameObject* root, const std::string& width = "3", const std::string& height = "3");
void importTileSlide(engine::GameObject* root);

}  // namespace tile_templates
