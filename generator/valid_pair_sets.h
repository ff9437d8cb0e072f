#pragma once
// The three valid-pair sets the generator reads and nothing in the game writes, authored per
// theme in data/generator/<theme>.json (not under data/rooms/, which holds only room trees):
//
//   { "validQuestPickupPairs":      [["parent", "pickup", "pickup2"], ...],
//     "validParentsWithTwoPickups": ["parent", ...],
//     "validQuestNestedPairs":      [["outer", "inner", ""], ...] }
//
// A pair is its three ids, "" for no second pickup (a nested pair has none). Every set may be
// empty (no producer can then be attached); each must be there.
#include <filesystem>
#include <string>

#include "room/generation.h"

// <data root>/generator/<theme>.json
std::filesystem::path validPairSetsFile(const std::string& theme);

// Reads the file into the context's three sets, in file order. A missing or unreadable file, an
// unknown or missing field, an entry of the wrong form and an entry listed twice are logged,
// naming the file and the entry, and leave the context as it was: false.
bool loadValidPairSets(const std::filesystem::path& file, Generation& gen);
