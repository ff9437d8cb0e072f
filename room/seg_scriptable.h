#pragma once
// The puzzle kind of segment piece: every embedded puzzle, lock and hint board is a SegScriptable.
// This file holds its fields (what the room build and the generator read of every puzzle) and the
// records of puzzle templates and pictures that travel with it; the operations the room calls
// come with the puzzle contract. A concrete puzzle derives from it, calls
// `SegScriptable::fields(v)` first in its own visitor and registers itself.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/templates.h"
#include "room/scriptable_operations.h"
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
  int difficulty{};
  std::shared_ptr<engine::Texture> selectedTexture;
  bool inFocus{};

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
