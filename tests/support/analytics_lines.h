#pragma once
// The events the analytics service accepted in a test, read back from its file in the data
// directory, oldest first.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage.h"
#include "platform/analytics/analytics_service.h"

namespace testing_support {

inline std::vector<nlohmann::json> analyticsLines() {
  std::vector<nlohmann::json> lines;
  std::ifstream in(engine::Storage::dataDirectory() / engine::AnalyticsService::FILE_NAME);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The names of those events.
inline std::vector<std::string> analyticsNames() {
  std::vector<std::string> names;
  for (const nlohmann::json& line : analyticsLines()) names.push_back(line["name"]);
  return names;
}

}  // namespace testing_support
