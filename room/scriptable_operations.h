#pragma once
// The operations the puzzles share: dragging a part along a graph of rails or between two
// points, turning parts around a pivot with the finger, cells of the symbol atlas, a picture for
// the puzzle's difficulty, a seeded shuffle, and small colour and material helpers. Stateless
// apart from the atlas table; single precision in the written order, as both players' puzzles
// must move alike. SegScriptable inherits them, so puzzles call them as their own.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector2int.h"
#include "engine/math/vector3.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "room/scriptable_init_info.h"
#include "room/utility.h"

struct ScriptableOperations {
  static constexpr char TEX_SYMBOL_ARROW_LEFT = '[';
  static constexpr char TEX_SYMBOL_ARROW_UP = ']';
  static constexpr char TEX_SYMBOL_ARROW_RIGHT = '{';
  static constexpr char TEX_SYMBOL_ARROW_DOWN = '}';
  static constexpr char TEX_SYMBOL_SCRIBBLES = '\\';

  // Character -> (column, row) of the 10 x 5 symbol atlas.
  static const std::map<char, engine::Vector2Int>& atlasMap();

  // Moves `slider` along a graph of rails by the finger's movement. `points[r]` holds rail r's
  // two end points (-1 disables it), `lines[p]` the rails that touch point p (-1: none),
  // `layout` (may be null) the occupied points, which close the rails leading to them.
  // `iPoint` is the point the slider stands on (-1 on a rail), `iLine` the rail it is on (-1 on a
  // point). Returns the nearer end of the rail, or the incoming point when it does not move.
  static int dragAlongFork(const std::vector<engine::GameObject*>& grid, engine::GameObject* slider,
                           const std::vector<std::vector<int>>& lines, const std::vector<engine::Vector2Int>& points,
                           const std::vector<int>* layout, const engine::Vector3& localMovement, int& iPoint, int& iLine,
                           engine::Vector3& outMoved, float& distToPoint, float turnRadius);
  // A movement along world axes in the slider's parent space, where `dragAlongFork` measures, so a
  // puzzle on a turned wall follows the finger too.
  static engine::Vector3 movementInSliderSpace(const engine::GameObject& slider, const engine::Vector3& worldMovement);
  static bool closeEnough(float numberA, float numberB, float maxDifference);
  // Moves the object along the line through the two points by the part of the movement along it.
  static void dragBetweenPoints(engine::GameObject* moveObject, engine::GameObject* point1, engine::GameObject* point2,
                                const engine::Vector3& localMovement);
  // The same on world points, for an object whose parent is not the points' own: its world
  // position moves by the part of the world movement along the line.
  static void dragBetweenPoints(engine::GameObject* moveObject, const engine::Vector3& point1,
                                const engine::Vector3& point2, const engine::Vector3& movement);
  // Turns the object around the pivot in the world's x-y plane toward the finger, at most 720
  // degrees a second, outside a dead zone of 3 % of the shorter screen side.
  static void rotateAround(engine::GameObject* rotateGO, const engine::Vector3& pivotPoint,
                           const engine::Vector2& fingerPosition, const engine::Camera& currentCamera, float offset);
  // A ring of objects keeping its spacing while the touched one follows the finger.
  static void rotateAround(const std::vector<engine::GameObject*>& rotateGOArray, engine::GameObject* closestGO,
                           const engine::Vector3& pivotPoint, const engine::Vector2& fingerPosition,
                           const engine::Camera& currentCamera, float offset);
  // The finger's angle around the pivot less the object's, in the world's x-y plane as the camera
  // shows it, in degrees, not wrapped: the offset at which rotateAround keeps the object.
  static float getAngleBetweenGOAndTarget(engine::GameObject* rotateGO, const engine::Vector3& pivotPoint,
                                          const engine::Vector2& fingerPosition, const engine::Camera& currentCamera);
  // The atlas cell as a texture offset (column / 10, row / 5); std::out_of_range for a character
  // that is not in the atlas.
  static engine::Vector2 getTexOffsetForCodepoint(char codepoint);
  // Of the first character of the number's decimal text.
  static engine::Vector2 getTexOffsetForCodepoint(int number);
  static void dragAlongPlane(engine::Transform* transform, const engine::Vector3& normal, const engine::Camera& camera,
                             const engine::Vector2& screenPos);
  static engine::Color moveColorTo(const engine::Color& color1, const engine::Color& color2, float delta);
  // "#RRGGBB" or "RRGGBB", each pair divided by 256; std::invalid_argument for fewer than six
  // hexadecimal digits.
  static engine::Color colorFromHex(std::string_view hexCode);
  static engine::Color getColor(engine::GameObject* go);
  static void setColor(engine::GameObject* go, const engine::Color& color);
  static void setTexture(engine::GameObject* go, const std::shared_ptr<engine::Texture>& texture,
                         const std::shared_ptr<engine::Material>& targetMaterial = nullptr);
  // The centre of the points' bounding box; std::invalid_argument without points.
  static engine::Vector3 getCentroid(const std::vector<engine::Vector3>& points);
  // A picture for the difficulty, drawn through `info.randomRange` and taken out of the pool.
  // (SegScriptable::selectTexture stores it as the puzzle's picture.)
  static std::shared_ptr<engine::Texture> pickTexture(ScriptableInitInfo& info, int difficulty, int minD, int maxD);
  template <class Array>
  static Array& shuffleArray(Array& array, int seed) {
    return Utility::shuffleArray(array, seed);
  }
};
