#pragma once
// The puzzle templates of data/templates/Puzzles, authored here as the bare trees an artist hands
// over (parts named and placed, their meshes, materials and timelines) with the property strings
// each puzzle's authoring step reads. The puzzle-templates program runs the authoring step
// (`import`) on every tree and writes what it leaves; a test checks that the files agree.
//
// Every puzzle template is one segment: the root holds the Segment and the puzzle, so the touch
// targets the authoring step adds know their owner. Hint boards are the board alone: the theme
// puts them on the furniture or item that shows them.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/game_object.h"
#include "room/pid.h"
#include "room/segment.h"

struct PuzzleTemplate {
  std::string name;  // "Puzzles/ArrowLock" is data/templates/Puzzles/ArrowLock.json
  std::vector<std::string> properties;  // handed to `import`
  std::function<engine::GameObject*()> buildBare;
};

std::vector<PuzzleTemplate> puzzleTemplates();

// The puzzle on the root beside its segment: owner of the touch targets its authoring step adds,
// enabled and shown (nothing in the segment disables or hides it).
template <class P>
P* puzzleSegment(engine::GameObject& root, const char* id) {
  auto* seg = root.addComponent<Segment>();
  auto* puzzle = root.addComponent<P>();
  puzzle->id = PID(id);
  puzzle->isPuzzle = true;
  puzzle->seg = seg;
  puzzle->counters = SegPieceCounters{0, 1, 0, 1, 0};
  seg->scriptable = puzzle;
  seg->pieces.emplace_back(puzzle);
  return puzzle;
}

// The bare connect-the-colours board of n x n cells (tests vary it before the authoring step).
engine::GameObject* bareColorConn(int n);

// The bare tree with its puzzle's authoring step run: what the template file holds.
engine::GameObject* buildImported(const PuzzleTemplate& entry);

// The file form of that tree (the tree is built and destroyed again).
nlohmann::json templateFile(const PuzzleTemplate& entry);
