/*
 * Builds the 3 x 3 picture puzzles as scene trees in code and runs the import step on them. Each
 * bare function hands buildTree a callback that puts the backing on the root, lays the tiles out
 * by cell number and adds the puzzle's segment last, when the children are in place. The import
 * functions take such a tree afterwards and read the puzzle component straight off its root, so
 * they must be given a tree of the matching kind. Materials and meshes are made anew for every
 * object, so changing one tile's look leaves the others alone.
 */
#include "tests/puzzles/picture/tile_templates.h"

#include <memory>
#include <vector>

#include "engine/object/builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "framework/animation/animation_file.h"
#include "framework/animation/animation_processor.h"
#include "puzzles/picture/tile_rot.h"
#include "puzzles/picture/tile_slide.h"
#include "puzzles/picture/tile_swap.h"
#include "room/segment.h"
#include "tools/puzzle_templates/puzzle_templates.h"

namespace tile_templates {

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Cell c of the 3 x 3 grid: columns towards the puzzle's right, rows downwards.
Vector3 cellPosition(int c) { return Vector3(static_cast<float>(c % 3 - 1) * CELL, -static_cast<float>(c / 3 - 1) * CELL, 0.0f); }

std::shared_ptr<engine::Material> material(const std::string& name, engine::Color colour = engine::Color::white) {
  auto made = std::make_shared<engine::Material>();
  made->setName(name);
  made->setColor(colour);
  return made;
}

// A square tile with its own material, a little smaller than its cell.
GameObject* drawnTile(const std::string& name, engine::Transform* parent, const Vector3& position) {
  GameObject* tile = GameObject::create(name, parent);
  tile->transform()->setLocalPosition(position);
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->setName("tile");
  // With CELL at 0.2 a tile is 0.18 wide, which leaves a gap of 0.02 between neighbours.
  mesh->setBounds(engine::Bounds(Vector3::zero, Vector3(0.9f * CELL, 0.9f * CELL, 0.01f)));
  tile->addComponent<engine::MeshFilter>()->sharedMesh = mesh;
  tile->addComponent<engine::MeshRenderer>()->setSharedMaterial(material(name));
  return tile;
}

// The backing behind the tiles: a frame material and the picture's.
void backing(GameObject& root, const std::string& pictureMaterial, engine::Color pictureColour) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->setName("backing");
  // The grid of tiles spans 0.58, so a backing of 0.64 shows 0.03 around it. Its centre lies 0.01
  // behind the tiles, and as both are 0.01 thick their boxes touch without overlapping.
  mesh->setBounds(engine::Bounds(Vector3(0.0f, 0.0f, 0.01f), Vector3(3.2f * CELL, 3.2f * CELL, 0.01f)));
  root.addComponent<engine::MeshFilter>()->sharedMesh = mesh;
  root.addComponent<engine::MeshRenderer>()->setSharedMaterials(
      {material("frame"), material(pictureMaterial, pictureColour)});
}

// The frames are taken by value and moved in. Callers give timestamps from 0 to 1, which fit the
// fixed duration of 1.
TimelineRef timeline(std::vector<Frame> frames) {
  auto made = std::make_shared<Timeline>();
  made->frames = std::move(frames);
  made->duration = 1.0f;
  return made;
}

}  // namespace

GameObject* bareTileSwap(int tiles) {
  return engine::buildTree("TileSwap", [tiles](GameObject& root) {
    backing(root, "board", engine::Color::white);
    GameObject* board = GameObject::create("board", root.transform());
    // Cells fill from the top left, so 8 tiles leave the bottom-right cell at (0.2, -0.2) empty. A
    // tenth tile would start a fourth row at y = -0.4.
    for (int c = 0; c < tiles; ++c) drawnTile("tile" + std::to_string(c), board->transform(), cellPosition(c));
    puzzleSegment<TileSwap>(root, "TileSwap");
  });
}

GameObject* bareTileRot(int tiles, int startQuarter) {
  return engine::buildTree("TileRot", [tiles, startQuarter](GameObject& root) {
    backing(root, "puzzle1", engine::Color(0.4f, 0.4f, 0.4f, 1.0f));
    GameObject* frame = GameObject::create("frame", root.transform());
    AnimationFile animations;
    for (int c = 0; c < tiles; ++c) {
      // The settings after the # are part of the object's name. The same string goes into
      // animations.names below, so object and timeline must keep the identical spelling.
      const std::string holderName = "holder" + std::to_string(c) + "#duration(250)";
      const std::string tileName = "tile" + std::to_string(c) + "#hotspot(4,loop)-loop";
      GameObject* holder = GameObject::create(holderName, frame->transform());
      const Vector3 at = cellPosition(c);
      holder->transform()->setLocalPosition(at);
      drawnTile(tileName, holder->transform(), Vector3::zero);
      // The holder lifts its tile towards the camera; the tile turns once around its face.
      animations.names.push_back(holderName);
      // These keys start at the cell's position because the holder itself sits there. The tile's
      // keys stay at zero, since it lies at its holder's origin. Names and timelines are pushed in
      // pairs and must stay in step.
      animations.timelines.push_back(timeline({{at, Quaternion::identity, Vector3::one, 0.0f},
                                               {at + Vector3(0.0f, 0.0f, -0.03f), Quaternion::identity, Vector3::one, 1.0f}}));
      std::vector<Frame> turn;
      // Four quarters need five keys: q = 1 is -90 degrees at 0.25, and q = 4 is -360 degrees at
      // 1, the same pose as q = 0, so the loop closes without a jump.
      for (int q = 0; q <= 4; ++q) {
        turn.push_back({Vector3::zero, Quaternion::angleAxis(-90.0f * static_cast<float>(q), Vector3::forward), Vector3::one,
                        0.25f * static_cast<float>(q)});
      }
      animations.names.push_back(tileName);
      animations.timelines.push_back(timeline(std::move(turn)));
    }
    // This has to run before the pose below, which fetches an AnimatedTransform that nothing
    // earlier in this function adds.
    AnimationProcessor::processAnimsRecurisve(&root, animations, nullptr);
    if (tiles > 0 && startQuarter != 0) {
      // The first child of the frame is holder 0 and its first child is tile 0. Without tiles
      // neither exists, hence the check on the count.
      auto* first = frame->transform()->getChild(0)->getChild(0)->gameObject()->getComponent<AnimatedTransform>();
      AnimatedTransform::setCurrentHotspot(*first, startQuarter);
    }
    puzzleSegment<TileRot>(root, "TileRot");
  });
}

GameObject* bareTileSlide() {
  return engine::buildTree("TileSlide", [](GameObject& root) {
    // Only the root is turned; the children keep their local grid positions. Cell 0 at local x =
    // -0.2 therefore ends up at x = +0.2 in the world.
    root.transform()->setRotation(Quaternion::angleAxis(180.0f, Vector3::up));
    backing(root, "puzzle picture", engine::Color::white);
    GameObject* frame = GameObject::create("frame", root.transform());
    for (int c = 0; c < 9; ++c) {
      // Marker and tile of a cell start at the same position and alternate among the frame's
      // children: emp0, tile0, emp1 and so on.
      GameObject* marker = GameObject::create("emp" + std::to_string(c), frame->transform());
      marker->transform()->setLocalPosition(cellPosition(c));
      drawnTile("tile" + std::to_string(c), frame->transform(), cellPosition(c));
    }
    puzzleSegment<TileSlide>(root, "TileSlide");
  });
}

void importTileSwap(GameObject* root, const std::string& width, const std::string& height) {
  // The size is passed on as text, width first, and is not compared with the tree here. A test can
  // thus claim 2 x 4 for a tree of nine tiles.
  root->getComponent<TileSwap>()->import(ScriptableImportInfo{{width, height}});
}

void importTileRot(GameObject* root, const std::string& width, const std::string& height) {
  root->getComponent<TileRot>()->import(ScriptableImportInfo{{width, height}});
}

void importTileSlide(GameObject* root) { root->getComponent<TileSlide>()->import(ScriptableImportInfo{{"3", "3"}}); }

}  // namespace tile_templates
