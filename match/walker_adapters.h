#pragma once
// The room walker's puzzle adapters kept in files of their own, each registered by the
// PuzzleAdapters constructor.
#include <optional>

#include "match/room_walker.h"

std::optional<PuzzleMove> unblockPuzzleMove(SegScriptable& puzzle);
std::optional<PuzzleMove> dotsWalkerMove(SegScriptable& puzzle);
