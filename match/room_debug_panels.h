#pragma once
// The room's two debug panels, drawn in the interface pass: the generator panel (the quest-node
// graph of a generator run, columns by level, and its compartments below) and the puzzle
// selector (one button per puzzle of the collection, in a scroll view).
#include <optional>
#include <vector>

#include "engine/math/vector2.h"
#include "generator/compartment.h"
#include "generator/quest_node_display.h"
#include "room/pid.h"

// Places the tree's nodes on the screen once (then `graphDataCollected`): one column per level,
// the nodes of a level spread evenly down their column. The nodes are ordered by level from 0.
void layOutQuestTree(DisplayQuestTree& tree);
void drawGeneratorPanel(DisplayQuestTree& tree, const CompartmentList& compartments);
// The puzzle clicked in this pass, if any.
std::optional<PID> drawPuzzleSelector(const std::vector<PID>& puzzles, engine::Vector2& scrollPosition);
