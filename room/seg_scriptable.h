#pragma once
// The puzzle contract: every embedded puzzle, lock and hint board is a SegScriptable. The room never
// knows which puzzle it drives: it initialises each instance once (`init`), hands it touch and
// per-frame events (`update`, through Room::scriptableDispatchEvent), calls `reset` for the reset
// button, and treats it as solved the moment `finished` turns on inside `update`. A concrete
// puzzle implements the five operations (an empty body is valid), derives its fields visitor from
// `SegScriptable::fields(v)` and registers itself.
//
// Puzzle rules live apart from this glue: a `<name>_board` record holds the moves, the win test and
// the level generator (drawing only through the RandomRange handed to `init`), free of objects and
// touches; the SegScriptable turns touches into moves and the board into transforms and sounds.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/templates.h"
#include "room/scriptable_init_info.h"
#include "room/scriptable_operations.h"
#include "room/scriptable_records.h"
#include "room/segment.h"

class SegScriptable : public SegPiece, public ScriptableOperations {
 public:
  PID id;  // keys its difficulty range, hint boards and item heap
  std::uint8_t genId{};
  PCategory category;
  bool isPuzzle{};  // a puzzle proper, not a hint board
  bool canBeReset{};
  bool isDiscarded{};
  bool sphereCast{};
  bool needsTexture{};
  int requiredDifficulyMin{};
  int requiredDifficulyMax{};
  engine::Ref<SegScriptable> hintFor;   // on a hint board: its puzzle
  engine::Ref<SegScriptable> hintedBy;  // on a puzzle: its hint board in the room
  std::vector<engine::Ref<SegItem>> missingItems;
  int difficulty{};  // stored by the room just before `init`
  std::shared_ptr<engine::Texture> selectedTexture;
  bool inFocus{};  // zoomed on by the camera, or shown as the modal penalty puzzle
  // Run time, not scene data (so every copy starts without it): the room has called `init`. A
  // puzzle the build never initialised gets no events at all.
  bool initialized{};

  template <class V>
  void fields(V& v) {
    SegPiece::fields(v);
    v("id", id);
    v("genId", genId);
    v("category", category);
    v("isPuzzle", isPuzzle);
    v("canBeReset", canBeReset);
    v("isDiscarded", isDiscarded);
    v("sphereCast", sphereCast);
    v("needsTexture", needsTexture);
    v("requiredDifficulyMin", requiredDifficulyMin);
    v("requiredDifficulyMax", requiredDifficulyMax);
    v("hintFor", hintFor);
    v("hintedBy", hintedBy);
    v("missingItems", missingItems);
    v("difficulty", difficulty);
    v("selectedTexture", selectedTexture);
    v("inFocus", inFocus);
  }

  // Authoring tools only: reads the authored property strings, collects the puzzle's parts and
  // sets the authored flags; what it sets is stored with the scene.
  virtual void import(const ScriptableImportInfo& info) = 0;
  // Once per instance, by the room: prepares the level for `difficulty` and the info's range,
  // drawing every random number through `info.randomRange` in an order fixed by the puzzle's own
  // data, so both players' rooms come out alike.
  virtual void init(ScriptableInitInfo& info) = 0;
  // Every delivered event (touches while the player is zoomed on the puzzle, Update every frame
  // until finished). Reports success only by setting `finished`. `info` is the room's one record,
  // refilled for every event: never kept past the call.
  virtual void update(ScriptableUpdateInfo& info) = 0;
  // The reset button: back to the start of the same level.
  virtual void reset() = 0;
  // Development tools only: puts the puzzle into its solved state as the puzzle's own rules say.
  // Not a solver.
  virtual void DEBUG_Solve() = 0;

  // Stores a picture for the difficulty in `selectedTexture`, taking it out of the room's pool.
  void selectTexture(ScriptableInitInfo& info, int difficulty, int minD, int maxD) {
    selectedTexture = pickTexture(info, difficulty, minD, maxD);
  }

 protected:
  // Only concrete puzzles are made.
  SegScriptable() = default;
};

// A hint board and the item parts that carry it.
struct ScriptableHint {
  engine::Ref<SegScriptable> scriptable;
  std::vector<engine::Ref<SegItem>> parts;

  template <class V>
  void fields(V& v) {
    v("scriptable", scriptable);
    v("parts", parts);
  }
};

// Particle templates for puzzle effects.
struct ScriptablePrefabs {
  engine::TemplateRef particleEffect1;
  engine::TemplateRef particleElectricity;
  engine::TemplateRef particleSmallPoof;
  engine::TemplateRef particlePickpocket;

  template <class V>
  void fields(V& v) {
    v("particleEffect1", particleEffect1);
    v("particleElectricity", particleElectricity);
    v("particleSmallPoof", particleSmallPoof);
    v("particlePickpocket", particlePickpocket);
  }
};

struct ScriptableGraphicDifficulty {
  float grade{};  // the picture pool is sorted by it, ascending
  bool manual{};
  std::shared_ptr<engine::Texture> textureWithBorder;

  template <class V>
  void fields(V& v) {
    v("grade", grade);
    v("manual", manual);
    v("textureWithBorder", textureWithBorder);
  }
};

// The picture pool of the picture puzzles, with a difficulty entry per picture.
struct ScriptableGraphics {
  std::vector<std::shared_ptr<engine::Texture>> svgTextures;
  std::vector<ScriptableGraphicDifficulty> difficulties;

  template <class V>
  void fields(V& v) {
    v("svgTextures", svgTextures);
    v("difficulties", difficulties);
  }
};
