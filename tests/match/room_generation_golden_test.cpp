// Generated rooms against their goldens: each case of the generation case file gives its golden
// tree byte for byte, its golden draw log and the golden digest of the room a match builds from
// it; the logs replay on a bare seeded source, so no draw of a run bypasses the room's source; and
// the generator's sources keep hash containers and library sorts off the seeded paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "match/room_digest_generation.h"
#include "tests/support/random_range_recorder.h"

namespace {

const std::filesystem::path kGenerationCases = QUORVIA_FIXTURES "/room_generation/cases.txt";
const std::filesystem::path kSourceRoot = QUORVIA_FIXTURES "/../..";

std::vector<GenerationCase> generationCases() {
  std::string error;
  std::optional<std::vector<GenerationCase>> cases = readGenerationCases(kGenerationCases, error);
  if (!cases) ADD_FAILURE() << error;
  return cases ? *cases : std::vector<GenerationCase>{};
}

std::string readGolden(const std::string& name, const std::string& extension) {
  std::ifstream in(generationGoldenFolder(kGenerationCases) / (name + extension), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Nothing when the texts agree, else the first line that differs in each.
std::optional<std::string> firstDifferingLine(const std::string& golden, const std::string& now) {
  if (golden == now) return std::nullopt;
  std::istringstream a(golden), b(now);
  std::string lineA, lineB;
  for (int number = 1;; ++number) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA) lineA = "(end)";
    if (!moreB) lineB = "(end)";
    if (lineA != lineB || !moreA || !moreB) {
      return "line " + std::to_string(number) + ": golden \"" + lineA + "\", now \"" + lineB + "\"";
    }
  }
}

class GenerationGolden : public testing::TestWithParam<std::string> {};

TEST_P(GenerationGolden, TreeDrawsAndRoomAreTheGoldens) {
  const std::vector<GenerationCase> cases = generationCases();
  const auto c = std::find_if(cases.begin(), cases.end(), [](const GenerationCase& g) { return g.name == GetParam(); });
  ASSERT_NE(c, cases.end());
  std::string error;
  const std::optional<GenerationResult> result = runGenerationCase(*c, error);
  ASSERT_TRUE(result) << error;
  const std::string golden = readGolden(c->name, ".tree");
  EXPECT_EQ(std::string(result->tree.begin(), result->tree.end()), golden)
      << c->name << ".tree differs (" << result->tree.size() << " bytes now, " << golden.size() << " golden)";
  if (const std::optional<std::string> line = firstDifferingLine(readGolden(c->name, ".draws"), result->drawsText)) {
    ADD_FAILURE() << c->name << ".draws, " << *line;
  }
  if (const std::optional<std::string> line = firstDifferingLine(readGolden(c->name, ".digest"), result->digestText)) {
    ADD_FAILURE() << c->name << ".digest, " << *line;
  }
}

std::vector<std::string> generationCaseNames() {
  std::vector<std::string> names;
  for (const GenerationCase& c : generationCases()) names.push_back(c.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Cases, GenerationGolden, testing::ValuesIn(generationCaseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

// Each golden log on a fresh source at the case's seed: the logged ranges give the logged
// results and the percent draws the logged bits, draw for draw.
TEST(GenerationDrawLog, EveryGoldenLogReplaysOnABareSource) {
  for (const GenerationCase& c : generationCases()) {
    testing_support::RecordingRandomRange source(c.seed);
    std::istringstream log(readGolden(c.name, ".draws"));
    std::string kind;
    int number = 0;
    bool ended = false;
    while (log >> kind) {
      ++number;
      if (kind == "fnv1a64") {
        ended = true;
        break;
      }
      if (kind == "range") {
        int min = 0, max = 0, result = 0;
        ASSERT_TRUE(log >> min >> max >> result) << c.name << " draw " << number;
        ASSERT_EQ(source(min, max), result) << c.name << " draw " << number << " (" << min << ", " << max << ")";
      } else {
        ASSERT_EQ(kind, "percent") << c.name << " draw " << number;
        std::uint64_t bits = 0;
        ASSERT_TRUE(log >> std::hex >> bits >> std::dec) << c.name << " draw " << number;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(CorvelUtils::Srand::nextDouble(source.srand())), bits)
            << c.name << " draw " << number;
      }
    }
    EXPECT_TRUE(ended) << c.name << ": the log has no hash line";
    EXPECT_GT(number, 1) << c.name;
  }
}

// A line of code in generator/ naming a hash container or a library sort needs an "order-free:"
// comment on it or right above a run of such lines, saying why no order reaches a draw.
TEST(GeneratorSources, NoUnmarkedHashContainerOrLibrarySort) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceRoot / "generator")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    bool covered = false;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::size_t comment = line.find("//");
      const std::string code = line.substr(0, comment);
      const bool marker = comment != std::string::npos && line.find("order-free:", comment) != std::string::npos;
      const bool flagged = code.find("#include") == std::string::npos &&
                           (code.find("unordered_") != std::string::npos || code.find("std::sort") != std::string::npos ||
                            code.find("std::stable_sort") != std::string::npos ||
                            code.find("std::shuffle") != std::string::npos);
      if (flagged && !marker && !covered) {
        ADD_FAILURE() << entry.path().filename().string() << ":" << number << ": " << line;
      }
      covered = marker || (covered && flagged);
    }
  }
  EXPECT_GT(files, 10);
}

}  // namespace
