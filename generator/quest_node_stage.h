#pragma once
// What the quest stages share: the generation context they need and the guard at their entry
// points, where broken input (a GeneratorError) is logged and gives no node list.
#include <optional>
#include <string>

#include "engine/log.h"
#include "generator/generator_error.h"
#include "generator/quest_node.h"
#include "match/room.h"

inline Generation& questGeneration(Room& room, const char* stage) {
  if (!room.gen) throw GeneratorError(std::string(stage) + ": no room is being generated");
  return *room.gen;
}

template <class Build>
std::optional<QuestNodeList> guardedQuestStage(Build&& build) {
  try {
    return build();
  } catch (const GeneratorError& error) {
    engine::logError(error.what());
    return std::nullopt;
  }
}
