#pragma once
// The laser-and-mirror puzzle as the room hosts it: a 4 x 4 board of cell markers with 16 gem
// spot markers around it. Start gems shoot beams of their colour into the board, mirrors turn
// them, and an end gem lights while the beam of its colour reaches it; the player drags mirrors
// along the grid's lines from cell to cell, and the puzzle is solved once every end gem is lit,
// no mirror is in hand and every gem has finished fading. The rules and the built-in levels are
// ReflectionBoard's; this glue keeps the mirror objects and the board in step, moves the dragged
// mirror with the finger, draws the beams as stretched segments every frame, fades the end gems
// and plays the laser and drag sounds.
//
// The entry, the colours and the mirrors' first cells are drawn from the room's seeded source, so
// both players get one board; which mirrors wait hidden for the missing items is not shared.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2int.h"
#include "engine/math/vector3.h"
#include "framework/audio/corvel_audio.h"
#include "puzzles/place/reflection_board.h"
#include "puzzles/place/reflection_solver.h"
#include "room/room_content.h"

class Reflection : public SegScriptable {
 public:
  using Direction = reflection::Direction;
  using GemColor = reflection::GemColor;
  using GemType = reflection::GemType;

  // Length scales of a beam crossing the whole board from a start gem: to the far edge, and to
  // the facing line of spots.
  static constexpr float LASER_SCALE_MEASURE_MAX = 16.5f;
  static constexpr float LASER_SCALE_MEASURE_TO_GEM = 14.5f;
  static constexpr int SEGMENTS_PER_BEAM = 10;
  static constexpr float SNAP_SPEED = 0.3f;
  static constexpr float FADE_SPEED = 2.0f;
  static constexpr float TURN_RADIUS = 0.001f;
  // The finger's movement on screen, as a fraction of the screen, to the drag on the board.
  static constexpr float DRAG_SCALE = 0.5f;
  static constexpr float DRAG_UP_SCALE = 0.77f;
  // Positions and colours closer than this are equal.
  static constexpr float SAME = 0.00001f;

  // What stands on one gem spot.
  struct GemData {
    GemType type = GemType::Beginning;
    GemColor color = GemColor::Red;
    engine::Color targetColor;
    Direction entryDirection = Direction::None;
    int solutionIndex = 0;
    engine::GameObject* gemGO = nullptr;
  };
  // The mirror in hand.
  struct ActiveMirror {
    int index = -1;
    int movement = 0;  // of the last frame: 0 none, 1 horizontal, 2 vertical
    std::optional<std::array<int, 2>> Coordinates2D;  // (column, row), -1 along the travel
    engine::GameObject* mirrorGO = nullptr;
  };

  // Scene data, set by the authoring step.
  std::vector<engine::Ref<engine::GameObject>> gridSpotsGOs;      // cell markers, by cell
  std::vector<engine::Ref<engine::GameObject>> gemSpotsGOs;       // spot markers, by spot
  std::vector<engine::Ref<engine::GameObject>> gemsSourceRawGOs;  // start gem art, by colour
  std::vector<engine::Ref<engine::GameObject>> gemsTargetRawGOs;  // end gem art, by colour
  engine::Ref<engine::GameObject> gemBaseGO;
  engine::Ref<engine::GameObject> mirrorGO;
  engine::Ref<engine::GameObject> laserBeamGO;

  // The board's size, wherever a row or a column is computed.
  int gridSize = ReflectionBoard::GRID;
  int gridPointsHorizontal = ReflectionBoard::GRID;
  int gridPointsVertical = ReflectionBoard::GRID;

  // Made by `init`.
  std::array<engine::Color, 4> gemColorsRGB{};
  std::array<engine::Color, 4> gemLitColorsRGB{};
  std::array<GemData, ReflectionBoard::SPOTS> gemSpotsLocations{};
  std::array<engine::GameObject*, ReflectionBoard::CELLS> gridSpotsLocations{};
  std::vector<engine::GameObject*> placedMirrors;  // every mirror, in placement order
  std::vector<int> gemsForColorChange;
  engine::GameObject* laserSpace = nullptr;
  engine::GameObject* mirrorSpace = nullptr;
  std::vector<engine::Vector2Int> pointLinesUpdated;
  std::array<engine::GameObject*, 4> boundariesGem{};  // spot markers 0, 4, 8, 12
  std::array<float, 4> boundariesDomain{1.02f, 0.9988f, 0.98f, 1.0012f};  // top, right, bottom, left

  // Drag state.
  ActiveMirror activeMirror;
  bool activeMirrorIsSelected = false;
  bool snapping = false;
  int startPoint = -1;
  int iPoint = -1;
  int iLine = -1;
  int iClosest = -1;
  float iDistance = -1.0f;

  // Level state.
  int gemTotalCount = 0;
  int gemColorCount = 0;
  std::vector<bool> solution;
  bool piecesShown = false;

  CorvelSoundRef laserSound;
  CorvelSoundRef mirrorDragSound;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("gridSpotsGOs", gridSpotsGOs);
    v("gemSpotsGOs", gemSpotsGOs);
    v("gemsSourceRawGOs", gemsSourceRawGOs);
    v("gemsTargetRawGOs", gemsTargetRawGOs);
    v("gemBaseGO", gemBaseGO);
    v("mirrorGO", mirrorGO);
    v("laserBeamGO", laserBeamGO);
  }

  // Sorts the board root's children into the parts below; refuses, with an error, a board that
  // lacks any of them.
  void import(const ScriptableImportInfo& info) override;
  // The holders, the level of the difficulty with its mirrors hidden for the missing items, the
  // beam segments and the first beams. A board `import` would refuse builds nothing, draws nothing.
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  // The puzzle cannot be reset.
  void reset() override {}
  // Stops the laser loop; nothing else changes.
  void DEBUG_Solve() override;

  // For the level sources, during `init`: a start gem and its end gem of one colour on two spots;
  // a mirror on a cell, turned by `rotation` degrees (45 or -45).
  void placeNewGem(GemColor color, int indexGemStart, int indexGemEnd);
  void placeNewMirror(int index, int rotation);
  // The first steps of `init`: colours, geometry, empty spots and cells, the beam and mirror
  // holders; false, with an error, for a board `import` would refuse.
  bool prepareBoard();
  // Fills the board with an entry of the built-in level.
  void levelGeneratorOrig(ScriptableInitInfo& info, int difficultyIndex);
  // Authoring only (the game plays the built-in levels): up to 32 attempts of the level generator,
  // the first level accepted put on the board, solved; false, with nothing placed, when none is.
  bool generate(ScriptableInitInfo& info);
  // A generated level on the board: pair p in colour p, every mirror on its cell.
  void placeLevel(const reflection::Solution& level);
  // What the last `generate` took: its attempts, the states its searches copied, their deepest
  // nesting.
  struct GeneratorStats {
    int tries = 0;
    long statesCreated = 0;
    int deepestResolverDepth = 0;
  };
  GeneratorStats lastGeneratorStats;

  // The board as the beams see it, from the objects.
  ReflectionBoard board() const;
  // A mirror's yaw against the mirror holder, in whole degrees (0 to 359).
  int mirrorYaw(const engine::GameObject& mirror) const;
  // Beam logic and drawing, in that order.
  void recomputeBeams();
  void laserBeamsLogic();
  void laserBeamsRender();

  // "Reflection <segment's name>", as errors name the puzzle.
  std::string puzzleName() const;

 private:
  // What keeps the scene parts from holding a level (empty when nothing does).
  std::string boardProblem() const;
  engine::Transform* boardRoot() const;
  void setLaserBeams();
  engine::GameObject* placeNewLaserBeam(GemColor color, engine::GameObject* parent, int index);
  engine::GameObject* getNextLaserBeam(GemColor color, Direction direction, const engine::Vector3& position,
                                       int nextLaserIndex);
  // Sets the segment's length along its axis, from its width at scale 1.
  static void stretch(engine::GameObject* segment, float length);
  // The length from `from` to the side's line of spots, or on to the board's edge.
  float lengthToSide(const engine::Vector3& from, Direction direction, bool toEdge) const;
  void drawBeam(const ReflectionBoard::Beam& beam);
  void gemColorChange(int indexGem, GemColor color);
  void fadeGems();
  void updatePointLines();
  void hideForMissingItems();
  void touchDown(const ScriptableUpdateInfo& info);
  void touchInterrupt();
  void frame(const ScriptableUpdateInfo& info);
  void snapStep(const ScriptableUpdateInfo& info);
  void dragStep(const ScriptableUpdateInfo& info);
  // Moves the dragged mirror's registration to the cell.
  void registerActiveMirror(int cell);
  void clearActiveMirror();
  void playDragSound(const ScriptableUpdateInfo& info);
  void stopDragSound();
  // Import or init found the board whole.
  bool ready_ = false;
};
ENGINE_DECLARE_COMPONENT(Reflection)
