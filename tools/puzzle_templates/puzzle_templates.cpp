#include "tools/puzzle_templates/puzzle_templates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "engine/math/mathf.h"
#include "engine/object/builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_file.h"
#include "framework/animation/animated_transform.h"
#include "puzzles/grid/color_conn.h"
#include "puzzles/grid/dots.h"
#include "puzzles/grid/fill_grid.h"
#include "puzzles/grid/knight_move.h"
#include "puzzles/grid/maze.h"
#include "puzzles/grid/multi_move.h"
#include "puzzles/picture/arrow_lock.h"
#include "puzzles/picture/circle_rot.h"
#include "puzzles/picture/comb_lock.h"
#include "puzzles/picture/conn_buttons.h"
#include "puzzles/picture/math_swap.h"
#include "puzzles/picture/disk_rot.h"
#include "puzzles/picture/jigsaw.h"
#include "puzzles/picture/memory.h"
#include "puzzles/picture/seq_lock.h"
#include "puzzles/picture/simon.h"
#include "puzzles/picture/slide_puzzle.h"
#include "puzzles/place/tetromino.h"
#include "puzzles/place/unblock_puzzle.h"
#include "puzzles/place/reflection.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

std::string number(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Assets are shared by name across every file read, so a mesh's name says its box.
std::shared_ptr<engine::Mesh> boxMesh(Vector3 size) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->setName("Box " + number(size.x) + " " + number(size.y) + " " + number(size.z));
  mesh->setBounds(engine::Bounds(Vector3::zero, size));
  return mesh;
}

std::shared_ptr<engine::Material> material(const std::string& name, engine::Color color = engine::Color::white) {
  auto made = std::make_shared<engine::Material>();
  made->setName(name);
  made->setColor(color);
  return made;
}

GameObject* empty(const std::string& name, Transform* parent, Vector3 at = {}) {
  GameObject* go = GameObject::create(name, parent);
  go->transform()->setLocalPosition(at);
  return go;
}

// A puzzle on a holder that lies with its up axis away from the viewer (the plane its parts are
// dragged in), beside the root's segment; the puzzle's place name is its id.
template <class P>
P* lyingPuzzleSegment(GameObject& root, const std::string& holderName, const char* id) {
  auto* seg = root.addComponent<Segment>();
  GameObject* holder = empty(holderName, root.transform());
  holder->transform()->setLocalRotation(Quaternion::lookRotation(Vector3::up, Vector3::forward));
  auto* puzzle = holder->addComponent<P>();
  puzzle->id = PID(id);
  puzzle->pname = PName{id};
  puzzle->isPuzzle = true;
  puzzle->seg = seg;
  puzzle->counters = SegPieceCounters{0, 1, 0, 1, 0};
  seg->scriptable = puzzle;
  seg->pieces.emplace_back(puzzle);
  return puzzle;
}

// A drawn box part: a mesh of `size` and its materials in slot order.
GameObject* shape(const std::string& name, Transform* parent, Vector3 at, Vector3 size,
                  std::vector<std::shared_ptr<engine::Material>> materials) {
  GameObject* go = empty(name, parent, at);
  go->addComponent<engine::MeshFilter>()->sharedMesh = boxMesh(size);
  go->addComponent<engine::MeshRenderer>()->setSharedMaterials(std::move(materials));
  return go;
}

Frame frame(float time, Vector3 position, Quaternion rotation = Quaternion::identity) {
  return Frame{position, rotation, Vector3::one, time};
}

// A timeline of progress 0 to 1 over these keyframes.
AnimatedTransform* animate(GameObject* go, std::vector<Frame> frames, std::int32_t durationMs = 0) {
  auto* anim = go->addComponent<AnimatedTransform>();
  anim->timeline = std::make_shared<Timeline>();
  anim->timeline->frames = std::move(frames);
  anim->timeline->duration = 1.0f;
  anim->duration = durationMs;
  return anim;
}

// A full turn about `axis` in `steps` even keyframes, ending where it began.
AnimatedTransform* animateTurn(GameObject* go, Vector3 axis, int steps, std::int32_t durationMs = 0) {
  std::vector<Frame> frames;
  const Vector3 at = go->transform()->localPosition();
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    frames.push_back(frame(t, at, Quaternion::angleAxis(360.0f * t, axis)));
  }
  return animate(go, std::move(frames), durationMs);
}

void setHotspots(AnimatedTransform& anim, HotspotType type, int count) {
  anim.hotspotType = type;
  anim.hotspotCount = count;
  anim.hotspots.clear();
  for (int i = 0; i <= count; ++i) anim.hotspots.push_back(static_cast<float>(i) / static_cast<float>(count));
}

template <class Board>
Board* hintBoard(GameObject& root, const char* lockId) {
  auto* board = root.addComponent<Board>();
  board->id = PID(lockId);
  return board;
}

// A row of atlas tiles facing the camera, one glyph each.
void glyphRow(Transform* parent, const std::string& prefix, int count, const std::string& materialName) {
  const auto glyph = material(materialName);
  for (int i = 0; i < count; ++i) {
    const float x = 0.06f * (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f);
    shape(prefix + std::to_string(i + 1), parent, {x, 0, 0}, {0.05f, 0.05f, 0.005f}, {glyph});
  }
}

// The joystick: four direction lamps around a knob that rides a plus-shaped track in the lock's
// x-z plane (up is +z, right is +x), on a base.
GameObject* arrowLock() {
  return engine::buildTree("ArrowLock", [](GameObject& root) {
    puzzleSegment<ArrowLock>(root, "ArrowLock");
    shape("Base", root.transform(), {0, -0.03f, 0}, {0.2f, 0.04f, 0.2f}, {material("ArrowLock/Base")});
    const auto lamp = material("ArrowLock/Arrow");
    const Vector3 lamps[4] = {{0, 0, 0.07f}, {0.07f, 0, 0}, {0, 0, -0.07f}, {-0.07f, 0, 0}};
    for (int code = 0; code < 4; ++code) {
      shape("arrow" + std::to_string(code + 1), root.transform(), lamps[code], {0.03f, 0.01f, 0.03f}, {lamp});
    }
    shape("arrowMover", root.transform(), {}, {0.04f, 0.02f, 0.04f}, {material("ArrowLock/Mover")});
  });
}

GameObject* arrowHint() {
  return engine::buildTree("ArrowHint", [](GameObject& root) {
    hintBoard<ArrowHint>(root, "ArrowLock");
    glyphRow(root.transform(), "Symbol", 4, "ArrowHint/Symbol");
  });
}

// Four dials of six sides in a frame, each turned about x by a vertical swipe.
GameObject* combLock() {
  return engine::buildTree("CombLock", [](GameObject& root) {
    puzzleSegment<CombLock>(root, "CombLock");
    shape("Frame", root.transform(), {0, 0, 0.04f}, {0.5f, 0.14f, 0.02f}, {material("CombLock/Frame")});
    const auto dial = material("CombLock/Button");
    for (int i = 0; i < 4; ++i) {
      GameObject* button = shape("Button" + std::to_string(i + 1), root.transform(),
                                 {0.12f * (static_cast<float>(i) - 1.5f), 0, 0}, {0.1f, 0.1f, 0.1f}, {dial});
      AnimatedTransform* anim = animateTurn(button, Vector3::right, 6, 600);
      anim->loop = true;
      anim->dragType = DragType::RotateVertical;
      anim->dragRotDirection = 1;
      setHotspots(*anim, HotspotType::Loop, 6);
    }
  });
}

GameObject* combHint() {
  return engine::buildTree("CombHint", [](GameObject& root) {
    hintBoard<CombHint>(root, "CombLock");
    glyphRow(root.transform(), "Digit", 4, "CombHint/Digit");
  });
}

// A slider of `notches` intervals sliding up its slot from the bottom notch.
AnimatedTransform* slider(const std::string& name, Transform* parent, float x, int notches,
                          const std::shared_ptr<engine::Material>& knob) {
  GameObject* go = shape(name, parent, {x, -0.06f, 0}, {0.04f, 0.02f, 0.03f}, {knob});
  AnimatedTransform* anim = animate(go, {frame(0, {x, -0.06f, 0}), frame(1, {x, 0.06f, 0})}, 500);
  anim->dragType = DragType::Movement;
  setHotspots(*anim, HotspotType::Clamp, notches);
  return anim;
}

constexpr int kSliderNotches = 4;

// Four sliders and, on its base, the lever that opens the lock once they match.
GameObject* seqLock() {
  return engine::buildTree("SeqLock", [](GameObject& root) {
    puzzleSegment<SeqLock>(root, "SeqLock");
    const auto knob = material("SeqLock/Slider");
    for (int i = 0; i < 4; ++i) {
      slider("slider" + std::to_string(i + 1), root.transform(), 0.08f * (static_cast<float>(i) - 1.5f),
             kSliderNotches, knob);
    }
    GameObject* base = shape("base", root.transform(), {0.22f, -0.06f, 0}, {0.05f, 0.03f, 0.05f},
                             {material("SeqLock/Base")});
    GameObject* lever = shape("Lever", base->transform(), {0, 0.05f, 0}, {0.02f, 0.1f, 0.02f},
                              {material("SeqLock/Lever")});
    AnimatedTransform* pull = animate(lever, {frame(0, {0, 0.05f, 0}),
                                              frame(1, {0, 0.05f, 0}, Quaternion::angleAxis(-80.0f, Vector3::right))},
                                      400);
    pull->dragType = DragType::RotateVertical;
    pull->dragRotDirection = -1;
  });
}

GameObject* seqHint() {
  return engine::buildTree("SeqHint", [](GameObject& root) {
    hintBoard<SeqHint>(root, "SeqLock");
    const auto knob = material("SeqHint/Slider");
    for (int i = 0; i < 4; ++i) {
      slider("Slider" + std::to_string(i + 1), root.transform(), 0.08f * (static_cast<float>(i) - 1.5f),
             kSliderNotches, knob);
    }
  });
}

constexpr int kPatternSize = 5;

Vector3 gridCell(int cell, int n, float spacing) {
  const float middle = static_cast<float>(n - 1) / 2.0f;
  return {(static_cast<float>(cell % n) - middle) * spacing, (middle - static_cast<float>(cell / n)) * spacing, 0};
}

// 5 x 5 push buttons, row by row from the top left; a press sinks a button into the panel.
GameObject* connButtons() {
  return engine::buildTree("ConnButtons", [](GameObject& root) {
    puzzleSegment<ConnButtons>(root, "ConnButtons");
    GameObject* grid = empty("Buttons", root.transform());
    const auto cap = material("ConnButtons/Button");
    for (int c = 0; c < kPatternSize * kPatternSize; ++c) {
      const Vector3 at = gridCell(c, kPatternSize, 0.06f);
      GameObject* button = shape("Button" + std::to_string(c + 1), grid->transform(), at, {0.05f, 0.05f, 0.02f}, {cap});
      animate(button, {frame(0, at), frame(1, at + Vector3(0, 0, 0.01f))}, 250);
    }
  });
}

GameObject* connButtonsHint() {
  return engine::buildTree("ConnButtonsHint", [](GameObject& root) {
    hintBoard<ConnButtonsHint>(root, "ConnButtons");
    GameObject* tiles = empty("Tiles", root.transform());
    const auto lit = material("ConnButtonsHint/Tile");
    for (int c = 0; c < kPatternSize * kPatternSize; ++c) {
      shape("Tile" + std::to_string(c + 1), tiles->transform(), gridCell(c, kPatternSize, 0.03f),
            {0.025f, 0.025f, 0.005f}, {lit});
    }
  });
}

constexpr float kMazeSpacing = 0.05f;

// Cell anchors one spacing apart (+x per column, +y per row), the token, the goal, a corner post
// and a wall standing between horizontal neighbours.
GameObject* maze(int n) {
  return engine::buildTree("Maze", [n](GameObject& root) {
    puzzleSegment<Maze>(root, "Maze");
    GameObject* parts = empty("maze", root.transform());
    for (int p = 0; p < n * n; ++p) {
      empty("mazeEmp" + std::to_string(p), parts->transform(),
            {static_cast<float>(p % n) * kMazeSpacing, static_cast<float>(p / n) * kMazeSpacing, 0});
    }
    shape("Goal", parts->transform(), {0, 0, 0.004f}, {0.03f, 0.03f, 0.002f}, {material("Maze/Goal")});
    shape("Token", parts->transform(), {0, 0, -0.01f}, {0.03f, 0.03f, 0.02f}, {material("Maze/Token")});
    shape("Fill", parts->transform(), {}, {0.008f, 0.008f, 0.02f}, {material("Maze/Wall")});
    shape("wall", parts->transform(), {}, {0.006f, kMazeSpacing, 0.02f}, {material("Maze/Wall")});
  });
}

constexpr float kKnightSpacing = 0.06f;

// The six tile templates (the marker turning on its own loop) and the cell anchors, row by row
// from the top left.
GameObject* knightMove(int n) {
  return engine::buildTree("KnightMove", [n](GameObject& root) {
    puzzleSegment<KnightMove>(root, "KnightMove");
    GameObject* parts = empty("board", root.transform());
    const Vector3 tile{0.055f, 0.055f, 0.005f};
    shape("goal", parts->transform(), {}, tile, {material("KnightMove/Goal")});
    shape("blockBlack", parts->transform(), {}, tile, {material("KnightMove/BlockBlack")});
    shape("blockWhite", parts->transform(), {}, tile, {material("KnightMove/BlockWhite")});
    shape("current", parts->transform(), {0, 0, -0.01f}, {0.04f, 0.04f, 0.04f}, {material("KnightMove/Knight")});
    GameObject* marker = shape("clickable", parts->transform(), {0, 0, -0.006f}, {0.04f, 0.04f, 0.005f},
                               {material("KnightMove/Marker")});
    animateTurn(marker, Vector3::forward, 4, 2000)->loop = true;
    shape("lamp", parts->transform(), {0, 0, -0.003f}, {0.03f, 0.03f, 0.005f}, {material("KnightMove/Lamp")});
    for (int c = 0; c < n * n; ++c) {
      empty("emp" + std::to_string(c), parts->transform(), gridCell(c, n, kKnightSpacing));
    }
  });
}

// Tiles row by row from the top left, each flipping about y (dark at 0, lit at 0.5) with the
// picture on its "puzzle" material, and the blocker.
GameObject* fillGrid(int n) {
  return engine::buildTree("FillGrid", [n](GameObject& root) {
    puzzleSegment<FillGrid>(root, "FillGrid");
    GameObject* parts = empty("board", root.transform());
    const auto back = material("FillGrid/Back", engine::Color(0.2f, 0.2f, 0.2f));
    const auto picture = material("FillGrid/puzzle");
    for (int c = 0; c < n * n; ++c) {
      GameObject* tile = shape("tile" + std::to_string(c), parts->transform(), gridCell(c, n, 0.06f),
                               {0.055f, 0.055f, 0.005f}, {back, picture});
      animateTurn(tile, Vector3::up, 4, 400);
    }
    shape("blocker", parts->transform(), {0, 0, 0.01f}, {0.06f, 0.06f, 0.005f}, {material("FillGrid/Blocker")});
  });
}

constexpr float kSlideCell = 0.05f;

// 6 x 6 cell markers (columns towards -x, rows towards -y), three tokens and their goals, the corner
// and wall templates, and the four direction buttons below the board, each pressed in and out.
GameObject* slidePuzzle() {
  return engine::buildTree("SlidePuzzle", [](GameObject& root) {
    puzzleSegment<SlidePuzzle>(root, "SlidePuzzle");
    GameObject* emp = empty("emp", root.transform());
    for (int c = 0; c < 36; ++c) {
      empty("mazeEmp" + std::to_string(c), emp->transform(),
            {-(static_cast<float>(c % 6) - 2.5f) * kSlideCell, -(static_cast<float>(c / 6) - 2.5f) * kSlideCell, 0});
    }
    const engine::Color colours[3] = {{0.85f, 0.25f, 0.2f}, {0.25f, 0.55f, 0.85f}, {0.3f, 0.75f, 0.3f}};
    for (int i = 0; i < 3; ++i) {
      const std::string index = std::to_string(i);
      shape("token" + index, emp->transform(), {0, 0, -0.01f}, {0.035f, 0.035f, 0.02f},
            {material("SlidePuzzle/Token" + index, colours[i])});
      shape("goal" + index, emp->transform(), {0, 0, 0.004f}, {0.04f, 0.04f, 0.002f},
            {material("SlidePuzzle/Goal" + index, colours[i])});
    }
    const auto wall = material("SlidePuzzle/Wall");
    shape("wallFill", emp->transform(), {0, 0.2f, 0}, {0.008f, 0.008f, 0.02f}, {wall});
    shape("wall", emp->transform(), {0, 0.2f, 0}, {0.006f, kSlideCell, 0.02f}, {wall});
    const char* names[4] = {"buttonUp", "buttonDown", "buttonLeft", "buttonRight"};
    const auto cap = material("SlidePuzzle/Button");
    for (int d = 0; d < 4; ++d) {
      const Vector3 at{(static_cast<float>(d) - 1.5f) * 0.06f, -0.2f, -0.01f};
      GameObject* button = shape(names[d], root.transform(), at, {0.05f, 0.03f, 0.02f}, {cap});
      animate(button, {frame(0, at), frame(0.5f, at + Vector3(0, 0, 0.008f)), frame(1, at)}, 250);
    }
  });
}

constexpr float kMultiMoveCell = 0.05f;

// The tilt board: the cells "mazeEmp0" ... row by row from the Up-Left corner (Up towards +y,
// Left towards -x) at a spacing a token crosses in a sixth of a second, the token, goal and
// blocker templates beside it, and a direction button on each side with its press timeline.
GameObject* multiMove() {
  return engine::buildTree("MultiMove", [](GameObject& root) {
    puzzleSegment<MultiMove>(root, "MultiMove");
    const char* names[4] = {"buttonUp", "buttonDown", "buttonLeft", "buttonRight"};
    const Vector3 sides[4] = {{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
    const auto cap = material("MultiMove/Button");
    for (int d = 0; d < 4; ++d) {
      const Vector3 at = sides[d] * (3.8f * kMultiMoveCell) + Vector3(0, 0, -0.01f);
      const Vector3 size = d < 2 ? Vector3(0.08f, 0.025f, 0.02f) : Vector3(0.025f, 0.08f, 0.02f);
      GameObject* button = shape(names[d], root.transform(), at, size, {cap});
      animate(button, {frame(0, at), frame(0.5f, at + Vector3(0, 0, 0.008f)), frame(1, at)}, 250);
    }
    GameObject* emp = empty("emp", root.transform());
    for (int c = 0; c < 36; ++c) {
      empty("mazeEmp" + std::to_string(c), emp->transform(),
            {(static_cast<float>(c % 6) - 2.5f) * kMultiMoveCell, -(static_cast<float>(c / 6) - 2.5f) * kMultiMoveCell, 0});
    }
    const Vector3 beside{0, 0, 0.2f};
    shape("token", emp->transform(), beside, {0.035f, 0.035f, 0.02f}, {material("MultiMove/Token")});
    shape("goal", emp->transform(), beside, {0.04f, 0.04f, 0.002f}, {material("MultiMove/Goal")});
    shape("blocker", emp->transform(), beside, {0.045f, 0.045f, 0.02f}, {material("MultiMove/Blocker")});
    shape("board", root.transform(), {0, 0, 0.015f}, {6 * kMultiMoveCell + 0.02f, 6 * kMultiMoveCell + 0.02f, 0.01f},
          {material("MultiMove/Board")});
  });
}

constexpr float kMathSwapStep = 0.05f;

// The arithmetic grid in the world's x-y plane: the 5 x 5 layout of numbers and signs with an
// equals sign and a result anchor after each row (towards +x) and below each column, at one step
// apart. The board holds cells "tile0"-"8" and sign places "operator0"-"11" in reading order,
// anchors "row0"-"2" and "column0"-"2" with their signs "equalsR0"-"2" and "equalsD0"-"2", and
// the templates beside it: the signs, the tiles (a face in front as first child, where digits go),
// the result tile whose own material fades, and one digit of the symbol atlas.
GameObject* mathSwap() {
  return engine::buildTree("MathSwap", [](GameObject& root) {
    puzzleSegment<MathSwap>(root, "MathSwap");
    Transform* board = empty("board", root.transform())->transform();
    // Layout column i and row j (0 to 6) as a local position, the grid's middle at (3, 3).
    const auto at = [](int i, int j) {
      return Vector3((static_cast<float>(i) - 3.0f) * kMathSwapStep, (3.0f - static_cast<float>(j)) * kMathSwapStep, 0);
    };
    for (int c = 0; c < MathSwapBoard::CELLS; ++c) empty("tile" + std::to_string(c), board, at(2 * (c % 3), 2 * (c / 3)));
    // Reading order: two places in a row of numbers, then three below them.
    int place = 0;
    for (int j = 0; j < 5; ++j) {
      for (int i = j % 2 == 0 ? 1 : 0; i < 5; i += 2) empty("operator" + std::to_string(place++), board, at(i, j));
    }
    const auto sign = material("MathSwap/Sign");
    for (int k = 0; k < 3; ++k) {
      shape("equalsR" + std::to_string(k), board, at(5, 2 * k), {0.03f, 0.02f, 0.004f}, {sign});
      empty("row" + std::to_string(k), board, at(6, 2 * k));
      shape("equalsD" + std::to_string(k), board, at(2 * k, 5), {0.02f, 0.03f, 0.004f}, {sign});
      empty("column" + std::to_string(k), board, at(2 * k, 6));
    }
    const Vector3 beside{0, 0, 0.2f};
    shape("minus", board, beside, {0.03f, 0.008f, 0.004f}, {sign});
    shape("plus", board, beside, {0.03f, 0.03f, 0.004f}, {sign});
    const Vector3 tileSize{0.045f, 0.045f, 0.02f};
    const Vector3 face{0, 0, -0.011f};
    empty("face", shape("numberTile", board, beside, tileSize, {material("MathSwap/Tile")})->transform(), face);
    empty("face", shape("staticTile", board, beside, tileSize, {material("MathSwap/StaticTile")})->transform(), face);
    empty("face", shape("resultTile", board, beside, tileSize, {material("MathSwap/Result")})->transform(), face);
    shape("digit", board, beside, {0.02f, 0.03f, 0.001f}, {material("MathSwap/Symbols")});
    shape("plate", root.transform(), {0, 0, 0.015f}, {8 * kMathSwapStep, 8 * kMathSwapStep, 0.01f},
          {material("MathSwap/Board")});
  });
}

constexpr float kColorConnCell = 0.06f;

// The connect-the-colours board: the tile template (turning a full round about y, its back shown
// half way) with a front and a back face per colour word, a start and an end marker per colour,
// and the cell markers "emp00" ... row by row from the top left. Faces and cell markers stand as
// their modelling tool leaves them, turned -90 degrees about x from slabs lying flat.
GameObject* colorConn(int n) {
  return engine::buildTree("ColorConn", [n](GameObject& root) {
    puzzleSegment<ColorConn>(root, ("ColorConn" + std::to_string(n)).c_str());
    GameObject* parts = empty("board", root.transform());
    const Quaternion upright = Quaternion::euler(-90.0f, 0.0f, 0.0f);
    const char* words[8] = {"Red", "Green", "Yellow", "Blue", "Purple", "Pink", "Navy", "Empty"};
    const engine::Color colours[8] = {{0.85f, 0.2f, 0.2f}, {0.25f, 0.7f, 0.3f}, {0.95f, 0.85f, 0.2f},
                                      {0.2f, 0.45f, 0.9f}, {0.6f, 0.3f, 0.8f},  {0.95f, 0.5f, 0.7f},
                                      {0.15f, 0.2f, 0.45f}, {0.8f, 0.8f, 0.8f}};
    const Vector3 slab{0.055f, 0.004f, 0.055f};
    GameObject* tile = empty("tile", parts->transform());
    for (int side = 0; side < 2; ++side) {
      for (int c = 0; c < 8; ++c) {
        GameObject* face = shape((side == 0 ? "forward" : "back") + std::string(words[c]), tile->transform(),
                                 {0, 0, side == 0 ? -0.003f : 0.003f}, slab,
                                 {material(std::string("ColorConn/") + words[c], colours[c])});
        face->transform()->setLocalRotation(upright);
      }
    }
    animateTurn(tile, Vector3::up, 4, 400);
    for (int c = 0; c < 7; ++c) {
      const auto marker = material(std::string("ColorConn/Point") + words[c], colours[c]);
      for (int end = 1; end <= 2; ++end) {
        shape("point" + std::string(words[c]) + std::to_string(end), parts->transform(), {}, {0.03f, 0.03f, 0.02f},
              {marker});
      }
    }
    for (int c = 0; c < n * n; ++c) {
      const std::string number = (c < 10 ? "0" : "") + std::to_string(c);
      GameObject* cell = empty("emp" + number, parts->transform(), gridCell(c, n, kColorConnCell));
      cell->transform()->setLocalRotation(upright);
    }
  });
}

constexpr float kDotsCell = 0.06f;

// The colour-chain board: cells "tile00" ... "tile24" row by row, row 4 lowest (gems fall along
// -y) and columns along -x (towards the viewer's right for a camera looking along -z), then the
// five gem templates of colours 1 to 5 and the link. The gems lie flat as modelled: their copies
// stand up, turned -90 degrees about x, so a gem's local x runs along the rows and its local y
// towards the viewer. The link's bar runs one cell from its pivot along local -x, so the play's
// turns about the gem's local y (0 degrees to the next column, 180 back, 270 to the next row, 90
// back) point it at the neighbour it joins.
GameObject* dots() {
  return engine::buildTree("Dots", [](GameObject& root) {
    puzzleSegment<Dots>(root, "Dots");
    GameObject* parts = empty("board", root.transform());
    for (int c = 0; c < DotsBoard::CELLS; ++c) {
      const std::string number = (c < 10 ? "0" : "") + std::to_string(c);
      empty("tile" + number, parts->transform(),
            {-(static_cast<float>(c % 5) - 2.0f) * kDotsCell, (2.0f - static_cast<float>(c / 5)) * kDotsCell, 0});
    }
    const char* words[Dots::GEMS_COUNT] = {"Blue", "Cyan", "Red", "Green", "Purple"};
    const engine::Color colours[Dots::GEMS_COUNT] = {
        {0.2f, 0.35f, 0.9f}, {0.2f, 0.8f, 0.85f}, {0.85f, 0.2f, 0.2f}, {0.25f, 0.75f, 0.3f}, {0.6f, 0.3f, 0.8f}};
    for (int k = 0; k < Dots::GEMS_COUNT; ++k) {
      shape("gem" + std::to_string(k + 1), parts->transform(), {static_cast<float>(k - 2) * kDotsCell, -0.2f, 0},
            {0.05f, 0.02f, 0.05f}, {material(std::string("Dots/Gem") + words[k], colours[k])});
    }
    GameObject* line = empty("line", parts->transform(), {0, -0.26f, 0});
    shape("bar", line->transform(), {-kDotsCell / 2.0f, 0, 0}, {kDotsCell, 0.008f, 0.008f}, {material("Dots/Link")});
  });
}

constexpr float kTetrominoCell = 0.12f;

// A flat mesh of one square per cell of the piece, at its offsets: the piece's touch collider, so
// a touch between the arms of an L misses it.
std::shared_ptr<engine::Mesh> tetrominoMesh(int kind, const Tetromino::Cells& cells) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->setName("Tetromino/Piece" + std::to_string(kind) + " cells");
  std::vector<int> triangles;
  const float half = kTetrominoCell / 2.0f;
  for (const engine::Vector2Int& cell : cells) {
    const float x = static_cast<float>(cell.x) * kTetrominoCell;
    const float y = static_cast<float>(cell.y) * kTetrominoCell;
    const int first = static_cast<int>(mesh->vertices.size());
    for (const auto& corner : {Vector3(-half, -half, 0), Vector3(-half, half, 0), Vector3(half, half, 0),
                               Vector3(half, -half, 0)}) {
      mesh->vertices.push_back(Vector3(x, y, 0) + corner);
      mesh->normals.push_back(Vector3(0, 0, -1));
    }
    triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  mesh->subMeshes.push_back(std::move(triangles));
  return mesh;
}

// The tetromino board of 6 x 6 cells: below the element holder the cell markers "cell00" ...
// "cell35" with columns along +x and rows along +y (a piece's quarter turn about z then shows the
// turn of its cells), seven holders beside the board, unrotated against it, and the piece group
// with the seven piece templates in kind order and the filler. A piece template's first child is
// its anchor cell, one cube per cell at the cell's offset. The board plate stands beside the
// element holder: everything below it that is neither holder nor piece group is a cell marker.
GameObject* tetromino() {
  return engine::buildTree("Tetromino", [](GameObject& root) {
    puzzleSegment<Tetris>(root, "Tetromino");
    GameObject* parts = empty("elements", root.transform());
    constexpr int side = 6;
    const auto cellAt = [](int row, int column) {
      return Vector3((static_cast<float>(column) - 2.5f) * kTetrominoCell, (static_cast<float>(row) - 2.5f) * kTetrominoCell, 0);
    };
    for (int c = 0; c < side * side; ++c) {
      const std::string number = (c < 10 ? "0" : "") + std::to_string(c);
      empty("cell" + number, parts->transform(), cellAt(c / side, c % side));
    }
    for (int h = 0; h < 7; ++h) {
      empty("holder" + std::to_string(h), parts->transform(),
            {0.5f + 0.25f * static_cast<float>(h % 2), 0.27f - 0.18f * static_cast<float>(h / 2), 0});
    }
    GameObject* group = empty("tetrominoes", parts->transform(), {0, -0.6f, 0});
    const Vector3 cube(kTetrominoCell - 0.01f, kTetrominoCell - 0.01f, 0.04f);
    const auto& pieces = TetrominoBoard::baseTetrominoes();
    for (int k = 0; k < TetrominoBoard::TETRO_VARIANTS_COUNT; ++k) {
      GameObject* piece = empty("tetromino" + std::to_string(k), group->transform(),
                                {(static_cast<float>(k) - 3.0f) * 0.5f, 0, 0});
      const Tetromino::Cells& cells = pieces[static_cast<std::size_t>(k)].coordinates;
      piece->addComponent<engine::MeshFilter>()->sharedMesh = tetrominoMesh(k, cells);
      const auto look = material("Tetromino/Piece" + std::to_string(k));
      for (std::size_t i = 0; i < cells.size(); ++i) {
        shape("cube" + std::to_string(i), piece->transform(),
              {static_cast<float>(cells[i].x) * kTetrominoCell, static_cast<float>(cells[i].y) * kTetrominoCell, 0}, cube,
              {look});
      }
    }
    shape("Empty", group->transform(), {2.0f, 0, 0}, cube, {material("Tetromino/Filler")});
    shape("board", root.transform(), {0, 0, 0.03f}, {side * kTetrominoCell + 0.02f, side * kTetrominoCell + 0.02f, 0.02f},
          {material("Tetromino/Board")});
  });
}

constexpr float kUnblockCell = 0.08f;

// A block template of `cells` cells lying along a row: its pivot on the centre of its first cell,
// its body over the following cells (towards the tray's -x).
GameObject* unblockBlock(const std::string& name, Transform* parent, int cells, const std::string& look) {
  const float length = static_cast<float>(cells) * kUnblockCell;
  GameObject* block = empty(name, parent, {0, 0, 0});
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->setName("UnblockPuzzle/Block" + std::to_string(cells));
  mesh->setBounds(engine::Bounds(Vector3(-(length - kUnblockCell) / 2.0f, 0, 0),
                                 Vector3(length - 0.008f, 0.03f, kUnblockCell - 0.008f)));
  block->addComponent<engine::MeshFilter>()->sharedMesh = mesh;
  block->addComponent<engine::MeshRenderer>()->setSharedMaterials({material(look)});
  return block;
}

// The block-sliding board of 6 x 6 cells. The segment's root holds the tray, the puzzle itself,
// which lies with its up axis away from the viewer and its forward axis up the screen, as the
// drag reads the finger: a finger moving right slides along the tray's -x, one moving up along
// its +z. So columns run along -x and rows along -z: cell "cell<row * 6 + column>" shows where a
// board is read, row 0 at the top, column 0 on the left; the exit is the left end of row 2. The
// three templates lie along row 0, pivot on cell 0; a quarter turn of -90 degrees about the
// tray's up axis lays a copy along its column, towards higher rows.
GameObject* unblockPuzzle() {
  return engine::buildTree("UnblockPuzzle", [](GameObject& root) {
    auto* puzzle = lyingPuzzleSegment<UnblockPuzzle>(root, "Tray", "UnblockPuzzle");
    GameObject* tray = puzzle->gameObject();
    GameObject* holder = empty("board", tray->transform());
    constexpr int side = UnblockBoard::SIDE;
    const auto cellAt = [](int cell) {
      return Vector3(-(static_cast<float>(cell % side) - 2.5f) * kUnblockCell, 0,
                     -(static_cast<float>(cell / side) - 2.5f) * kUnblockCell);
    };
    for (int c = 0; c < side * side; ++c) empty("cell" + std::to_string(c), holder->transform(), cellAt(c));
    for (GameObject* block : {unblockBlock("mainPiece", holder->transform(), 2, "UnblockPuzzle/Main"),
                              unblockBlock("2piece", holder->transform(), 2, "UnblockPuzzle/Block"),
                              unblockBlock("3piece", holder->transform(), 3, "UnblockPuzzle/Block")}) {
      block->transform()->setLocalPosition(cellAt(0));
    }
    // The board's plate, behind the blocks.
    shape("plate", tray->transform(), {0, 0.03f, 0}, {side * kUnblockCell + 0.02f, 0.02f, side * kUnblockCell + 0.02f},
          {material("UnblockPuzzle/Board")});
  });
}

constexpr float kReflectionCell = 0.06f;
// The spot lines stand 14.5 segment widths apart and the board's edges 16.5 widths from the
// facing spot line, as the beam scales read them.
constexpr float kReflectionBeamWidth = 0.02f;
constexpr float kReflectionSpots = Reflection::LASER_SCALE_MEASURE_TO_GEM * kReflectionBeamWidth / 2.0f;

// The laser board of 4 x 4 cells standing in the world's x-y plane. The puzzle object lies with
// its forward axis up the screen and its up axis away from the viewer, as the drag reads the
// finger; its board root (unturned against it) holds the parts with its local x along the world's
// -x, its local y away from the viewer and its local z up, so a yaw about the local y turns a
// mirror or a beam in the board's plane. Cells "tile<row * 4 + column>" run along rows towards
// the world's +x, row 0 on top; spots "laserSpot<k>" go clockwise from the top-left corner. The
// beam segment runs from its pivot along its local -x (yaw 0 points it right) and is as wide as
// it is long, so its world-x width reads alike at every quarter turn.
GameObject* laserPuzzle() {
  return engine::buildTree("Reflection", [](GameObject& root) {
    auto* puzzle = lyingPuzzleSegment<Reflection>(root, "Laser", "Reflection");
    GameObject* holder = puzzle->gameObject();
    Transform* board = empty("board", holder->transform())->transform();
    // World (x, y) on the board as the root's local position.
    const auto at = [](float x, float y) { return Vector3(-x, 0, y); };
    const char* words[4] = {"Red", "Blue", "Purple", "Green"};
    const engine::Color colours[4] = {{0.647f, 0.114f, 0.157f}, {0.3f, 0.85f, 0.89f}, {0.5f, 0.12f, 0.8f},
                                      {0.15f, 0.7f, 0.18f}};
    for (int c = 0; c < 4; ++c) {
      shape("targetGem" + std::to_string(c), board, at(0, -0.3f), {0.03f, 0.02f, 0.03f},
            {material(std::string("Reflection/Target") + words[c], colours[c])});
      shape("gem" + std::to_string(c), board, at(0, -0.3f), {0.03f, 0.03f, 0.03f},
            {material(std::string("Reflection/Gem") + words[c], colours[c])});
    }
    shape("base", board, at(0, -0.3f), {0.04f, 0.01f, 0.04f}, {material("Reflection/Base")});
    shape("mirror", board, at(0, -0.3f), {0.05f, 0.02f, 0.008f}, {material("Reflection/Mirror")});
    const auto offset = [](int k) { return (static_cast<float>(k) - 1.5f) * kReflectionCell; };
    for (int c = 0; c < ReflectionBoard::CELLS; ++c) {
      empty("tile" + std::to_string(c), board, at(offset(c % 4), -offset(c / 4)));
    }
    for (int k = 0; k < 4; ++k) {
      empty("laserSpot" + std::to_string(k), board, at(offset(k), kReflectionSpots));
      empty("laserSpot" + std::to_string(4 + k), board, at(kReflectionSpots, -offset(k)));
      empty("laserSpot" + std::to_string(8 + k), board, at(offset(3 - k), -kReflectionSpots));
      empty("laserSpot" + std::to_string(12 + k), board, at(-kReflectionSpots, -offset(3 - k)));
    }
    GameObject* laser = empty("laser", board, at(0, -0.3f));
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setName("Reflection/Beam");
    mesh->setBounds(engine::Bounds(Vector3(-kReflectionBeamWidth / 2.0f, 0, 0),
                                   Vector3(kReflectionBeamWidth, 0.002f, kReflectionBeamWidth)));
    laser->addComponent<engine::MeshFilter>()->sharedMesh = mesh;
    laser->addComponent<engine::MeshRenderer>()->setSharedMaterials({material("Reflection/Beam")});
    shape("plate", holder->transform(), {0, 0.02f, 0}, {0.4f, 0.01f, 0.4f}, {material("Reflection/Board")});
  });
}

constexpr float kDiskRingWidth = 0.06f;
constexpr float kDiskHole = 0.05f;
constexpr int kDiskSegments = 48;

// A flat ring of the disc between two radii, facing -z, with the disc's own texture coordinates
// (the whole picture spans the outermost ring's rim): the ring's touch shape too, so a touch on
// one band never reaches another.
std::shared_ptr<engine::Mesh> diskRingMesh(int ring) {
  const float inner = kDiskHole + static_cast<float>(ring) * kDiskRingWidth;
  const float outer = inner + kDiskRingWidth;
  const float rim = kDiskHole + static_cast<float>(DiskRot::RING_COUNT) * kDiskRingWidth;
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->setName("DiskRot/Ring" + std::to_string(ring + 1));
  std::vector<int> triangles;
  for (int s = 0; s <= kDiskSegments; ++s) {
    const float a = 2.0f * engine::Mathf::PI * static_cast<float>(s) / static_cast<float>(kDiskSegments);
    for (const float radius : {inner, outer}) {
      const Vector3 at(std::cos(a) * radius, std::sin(a) * radius, 0);
      mesh->vertices.push_back(at);
      mesh->normals.push_back(Vector3(0, 0, -1));
      mesh->uv.push_back(engine::Vector2(0.5f + at.x / (2.0f * rim), 0.5f + at.y / (2.0f * rim)));
    }
    if (s == 0) continue;
    const int i = 2 * s;
    triangles.insert(triangles.end(), {i - 2, i, i + 1, i - 2, i + 1, i - 1});
  }
  mesh->subMeshes.push_back(std::move(triangles));
  return mesh;
}

// The ring-rotation disc: under the holder the three rings, innermost "ring1" to outermost
// "ring3", each turning a full round about the disc's axis (z) as the finger circles the common
// centre; the disc's backing on the puzzle itself carries the whole picture on its "puzzle1"
// material.
GameObject* diskRot() {
  return engine::buildTree("DiskRot", [](GameObject& root) {
    puzzleSegment<DiskRot>(root, "DiskRot");
    const float rim = kDiskHole + static_cast<float>(DiskRot::RING_COUNT) * kDiskRingWidth;
    root.addComponent<engine::MeshFilter>()->sharedMesh = boxMesh({2.0f * rim + 0.02f, 2.0f * rim + 0.02f, 0.01f});
    root.addComponent<engine::MeshRenderer>()->setSharedMaterials({material("DiskRot/Frame"), material("DiskRot/puzzle1")});
    GameObject* holder = empty("rings", root.transform(), {0, 0, -0.01f});
    for (int r = 0; r < DiskRot::RING_COUNT; ++r) {
      GameObject* ring = empty("ring" + std::to_string(r + 1), holder->transform());
      ring->addComponent<engine::MeshFilter>()->sharedMesh = diskRingMesh(r);
      ring->addComponent<engine::MeshRenderer>()->setSharedMaterials({material("DiskRot/Ring")});
      AnimatedTransform* turn = animateTurn(ring, Vector3::forward, 8, 1000);
      turn->loop = true;
      turn->dragType = DragType::RotateCircular;
      turn->dragRotDirection = 1;
      turn->dragRotDegrees = 360;
    }
  });
}

constexpr float kMemoryCell = 0.07f;

// The memory board: 4 x 3 face-down tiles "tile0" ... "tile11" row by row from the top left, each
// turning about y (face down at 0, its face with the symbol child turned to the viewer at 0.5; the
// second half of the timeline is never used); the two tiles of each block share a symbol.
GameObject* memoryBoard() {
  return engine::buildTree("Memory", [](GameObject& root) {
    puzzleSegment<Memory>(root, "Memory");
    constexpr int columns = 4, rows = 3;
    const auto back = material("Memory/Back");
    for (int t = 0; t < columns * rows; ++t) {
      const Vector3 at{(static_cast<float>(t % columns) - 1.5f) * kMemoryCell,
                       (1.0f - static_cast<float>(t / columns)) * kMemoryCell, 0};
      GameObject* tile = shape("tile" + std::to_string(t), root.transform(), at, {0.06f, 0.06f, 0.005f}, {back});
      shape("symbol" + std::to_string(t), tile->transform(), {0, 0, 0.003f}, {0.04f, 0.04f, 0.001f},
            {material("Memory/Symbol" + std::to_string(t / 2))});
      animateTurn(tile, Vector3::up, 4, 600);
    }
    shape("board", root.transform(), {0, 0, 0.02f}, {columns * kMemoryCell + 0.02f, rows * kMemoryCell + 0.02f, 0.01f},
          {material("Memory/Board")});
  });
}

// The repeat-the-sequence board: the play button on the left, the four numbered buttons in a
// row, each pressed in and back by its timeline, and above them three lamps, each in its slot.
// Nothing else stands under the root: every other child would be taken for a lamp.
GameObject* simonBoard() {
  return engine::buildTree("Simon", [](GameObject& root) {
    puzzleSegment<Simon>(root, "Simon");
    const auto press = [](GameObject* button, Vector3 at) {
      animate(button, {frame(0, at), frame(1, at + Vector3(0, 0, 0.01f))}, 300);
    };
    const Vector3 play{-0.2f, -0.04f, 0};
    press(shape("playButton", root.transform(), play, {0.05f, 0.05f, 0.02f}, {material("Simon/Play")}), play);
    const auto cap = material("Simon/Button");
    for (int b = 0; b < 4; ++b) {
      const Vector3 at{(static_cast<float>(b) - 1.0f) * 0.08f, -0.04f, 0};
      press(shape("button" + std::to_string(b), root.transform(), at, {0.06f, 0.06f, 0.02f}, {cap}), at);
    }
    for (int l = 0; l < 3; ++l) {
      const Vector3 at{(static_cast<float>(l) - 1.0f) * 0.08f, 0.06f, 0};
      shape("slot" + std::to_string(l), root.transform(), at + Vector3(0, 0, 0.01f), {0.04f, 0.04f, 0.01f},
            {material("Simon/Slot")});
      shape("lamp" + std::to_string(l), root.transform(), at, {0.025f, 0.025f, 0.01f}, {material("Simon/Lamp")});
    }
  });
}

constexpr float kJigsawCell = 0.05f;

// The jigsaw: a board of 2 x 5 pieces "tile0" ... "tile9" (row by row from the top left) over
// their places "place0" ... "place9", and the ten holders "holder0" ... "holder9" beside the
// board, five on either side, each turned its own way in the board's plane. The puzzle object
// lies with its up axis away from the viewer, the normal of the plane a piece is dragged in; its
// board (unturned against it) holds the parts with its local x along the world's -x and its
// local z up the screen.
GameObject* jigsaw() {
  return engine::buildTree("Jigsaw", [](GameObject& root) {
    auto* puzzle = lyingPuzzleSegment<Jigsaw>(root, "Jigsaw", "Jigsaw");
    GameObject* holder = puzzle->gameObject();
    Transform* board = empty("board", holder->transform())->transform();
    // World (x, y) on the board as the board's local position.
    const auto at = [](float x, float y) { return Vector3(-x, 0, y); };
    const auto picture = material("Jigsaw/puzzle");
    for (int t = 0; t < 10; ++t) {
      const float x = (static_cast<float>(t % 5) - 2.0f) * kJigsawCell;
      const float y = (0.5f - static_cast<float>(t / 5)) * kJigsawCell;
      empty("place" + std::to_string(t), board, at(x, y));
      shape("tile" + std::to_string(t), board, at(x, y), {kJigsawCell, 0.004f, kJigsawCell}, {picture});
    }
    const auto rest = material("Jigsaw/Holder");
    for (int h = 0; h < Jigsaw::HOLDER_COUNT; ++h) {
      const float x = (h < 5 ? -1.0f : 1.0f) * 0.2f;
      const float y = (2.0f - static_cast<float>(h % 5)) * 0.04f;
      GameObject* stand = shape("holder" + std::to_string(h), board, at(x, y), {0.035f, 0.002f, 0.035f}, {rest});
      stand->transform()->setLocalRotation(Quaternion::angleAxis(static_cast<float>(20 + 35 * h), Vector3::up));
    }
    shape("plate", holder->transform(), {0, 0.01f, 0}, {5 * kJigsawCell + 0.02f, 0.01f, 2 * kJigsawCell + 0.02f},
          {material("Jigsaw/Board")});
  });
}

constexpr float kCircleRadius = 0.12f;
constexpr int kCircleSlots = 6;
constexpr int kCircleSegments = 36;

// A flat disc facing -z that catches the touches on a circle, a little wider than its gems.
std::shared_ptr<engine::Mesh> circleDiscMesh() {
  const float radius = kCircleRadius + 0.02f;
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->setName("CircleRot/Disc");
  mesh->vertices.push_back(Vector3::zero);
  mesh->normals.push_back(Vector3(0, 0, -1));
  std::vector<int> triangles;
  for (int s = 0; s < kCircleSegments; ++s) {
    const float a = 2.0f * engine::Mathf::PI * static_cast<float>(s) / static_cast<float>(kCircleSegments);
    mesh->vertices.push_back(Vector3(std::cos(a) * radius, std::sin(a) * radius, 0));
    mesh->normals.push_back(Vector3(0, 0, -1));
    triangles.insert(triangles.end(), {0, 1 + s, 1 + (s + 1) % kCircleSegments});
  }
  mesh->subMeshes.push_back(std::move(triangles));
  return mesh;
}

// The gem circles: three circles "circle1" ... "circle3" of six slots in a row, each centre on the
// next circle, so neighbours cross twice and the outer two touch at the middle one's centre line;
// slot s of a circle stands (s - 1) x 60 degrees counter-clockwise from its right. A gem's name
// lists its slots; the blue gems stand on the targets, so the scene as authored is solved.
GameObject* circleRot() {
  return engine::buildTree("CircleRot", [](GameObject& root) {
    puzzleSegment<CircleRot>(root, "CircleRot");
    GameObject* board = empty("board", root.transform());
    const auto disc = circleDiscMesh();
    const auto discLook = material("CircleRot/Disc");
    struct Place {
      Vector3 at;
      std::string codes;
    };
    std::vector<Place> places;
    for (int c = 0; c < 3; ++c) {
      const Vector3 centre((static_cast<float>(c) - 1.0f) * kCircleRadius, 0, 0);
      GameObject* circle = empty("circle" + std::to_string(c + 1), board->transform(), centre + Vector3(0, 0, 0.01f));
      circle->addComponent<engine::MeshFilter>()->sharedMesh = disc;
      circle->addComponent<engine::MeshRenderer>()->setSharedMaterials({discLook});
      for (int s = 0; s < kCircleSlots; ++s) {
        const float a = 2.0f * engine::Mathf::PI * static_cast<float>(s) / static_cast<float>(kCircleSlots);
        const Vector3 at = centre + Vector3(std::cos(a), std::sin(a), 0) * kCircleRadius;
        const std::string code = "C" + std::to_string(c + 1) + std::to_string(s + 1);
        const auto same = std::find_if(places.begin(), places.end(),
                                       [&](const Place& p) { return Vector3::distance(p.at, at) < 0.001f; });
        if (same == places.end()) {
          places.push_back({at, code});
        } else {
          same->codes += code;
        }
      }
    }
    const std::vector<std::string> blue{"C14", "C12C23", "C21", "C36"};
    const auto plain = material("CircleRot/Gem");
    const auto bright = material("CircleRot/GemBlue");
    for (const Place& p : places) {
      const bool isBlue = std::find(blue.begin(), blue.end(), p.codes) != blue.end();
      shape((isBlue ? "gemBlue" : "gem") + p.codes, board->transform(), p.at, {0.025f, 0.025f, 0.01f},
            {isBlue ? bright : plain});
    }
  });
}

std::vector<std::string> square(int n) { return {std::to_string(n), std::to_string(n)}; }

}  // namespace

std::vector<PuzzleTemplate> puzzleTemplates() {
  std::vector<PuzzleTemplate> entries = {
      {"Puzzles/ArrowLock", {}, arrowLock},
      {"Puzzles/ArrowHint", {}, arrowHint},
      {"Puzzles/CombLock", {}, combLock},
      {"Puzzles/CombHint", {}, combHint},
      {"Puzzles/SeqLock", {}, seqLock},
      {"Puzzles/SeqHint", {}, seqHint},
      {"Puzzles/ConnButtons", square(kPatternSize), connButtons},
      {"Puzzles/ConnButtonsHint", square(kPatternSize), connButtonsHint},
      {"Puzzles/Maze6x6", square(6), [] { return maze(6); }},
      {"Puzzles/SlidePuzzle", square(6), slidePuzzle},
      {"Puzzles/Dots", square(5), dots},
      {"Puzzles/Tetromino", square(6), tetromino},
      {"Puzzles/UnblockPuzzle", square(6), unblockPuzzle},
      {"Puzzles/MultiMove", square(6), multiMove},
      {"Puzzles/Reflection", {}, laserPuzzle},
      {"Puzzles/MathSwap", square(3), mathSwap},
      {"Puzzles/DiskRot", {}, diskRot},
      {"Puzzles/Memory", {"4", "3"}, memoryBoard},
      {"Puzzles/Simon", {}, simonBoard},
      {"Puzzles/Jigsaw", {"2", "5"}, jigsaw},
      {"Puzzles/CircleRot", {}, circleRot},
  };
  for (int n : {4, 5, 6}) {
    entries.push_back({"Puzzles/KnightMove" + std::to_string(n) + "x" + std::to_string(n), square(n),
                       [n] { return knightMove(n); }});
  }
  for (int n : {4, 5}) {
    entries.push_back({"Puzzles/FillGrid" + std::to_string(n) + "x" + std::to_string(n), square(n),
                       [n] { return fillGrid(n); }});
  }
  for (int n : {5, 6, 7}) {
    entries.push_back({"Puzzles/ColorConn" + std::to_string(n) + "x" + std::to_string(n), square(n),
                       [n] { return colorConn(n); }});
  }
  return entries;
}

GameObject* bareColorConn(int n) { return colorConn(n); }

GameObject* buildImported(const PuzzleTemplate& entry) {
  GameObject* root = entry.buildBare();
  // The puzzle stands on the root, or (a board turned against its segment) below it.
  root->getComponentInChildren<SegScriptable>(true)->import(ScriptableImportInfo{entry.properties});
  return root;
}

nlohmann::json templateFile(const PuzzleTemplate& entry) {
  GameObject* root = buildImported(entry);
  nlohmann::json file = engine::writeObjectTree({root});
  engine::destroyImmediate(root);
  return file;
}
