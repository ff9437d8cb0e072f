#pragma once
// A copy of the game's goods catalogue whose new accounts have solved the tutorial, so that the
// start-up scene takes them to the menu (no tutorial can be finished headless).
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"

namespace testing_support {

inline std::filesystem::path writeGoodsPastTutorial(const TempDir& dir) {
  std::ifstream in(std::string(QUORVIA_DATA_ROOT) + "/backend/goods.json");
  nlohmann::json goods = nlohmann::json::parse(in);
  goods["newAccount"]["scriptData"]["solvedTutorial"] = true;
  const std::filesystem::path copy = dir / "goods-past-tutorial.json";
  std::ofstream(copy) << goods.dump(1);
  return copy;
}

}  // namespace testing_support
