#pragma once
// The walker's puzzle adapters kept in files of their own, each registered by its puzzle id in
// PuzzleAdapters' constructor.
#include <optional>

#include "match/room_walker.h"

std::optional<PuzzleMove> dotsWalkerMove(SegScriptable& puzzle);
