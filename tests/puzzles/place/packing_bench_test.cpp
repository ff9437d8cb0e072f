// The packing bench run in its own scene, its log read as it is written: the column count, every
// cover numbered in turn with its nine rows, the whole log's digest against the independent model
// (tests/puzzles/place/packing_reference.py), and the solver's counters on the same problem.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/host.h"
#include "engine/log.h"
#include "engine/scene/scene.h"
#include "match/room_digest.h"
#include "puzzles/place/exact_cover.h"
#include "puzzles/place/polyomino.h"

namespace {

// Printed by packing_reference.py.
constexpr std::uint64_t kPackingLogDigest = 0x0e91b77ffa82269eULL;
constexpr std::uint64_t kPackingSearchNodes = 438043;
constexpr std::uint64_t kPackingLinkUpdates = 26845388;
const std::vector<int> kFirstPackingCover{0, 69, 82, 171, 255, 386, 393, 426, 454};

constexpr int kPieces = 9;
constexpr int kCells = 36;
// Rows per entry of the piece list: I, I, J, J, L, L, O, O, O.
constexpr std::array<int, kPieces> kRowsPerEntry{36, 36, 80, 80, 80, 80, 25, 25, 25};

std::vector<std::vector<int>> packingMatrix() {
  const std::vector<PolyominoGeneration::Polyomino> shapes = PolyominoGeneration::createTetrominoes();
  return PolyominoGeneration::createPackingMatrix(PolyominoGeneration::createPieceList(shapes),
                                                  SetsCreation::createNewBoard(6, 6));
}

// A packing as the board's cells, each marked with the first cell of the piece over it, so
// covers that only swap copies of one shape give the same packing.
using Packing = std::array<std::uint8_t, kCells>;

// Reads the bench's log line by line as it arrives and keeps only the text (for the digest),
// the counts, the packings and the first thing wrong.
class PackingLogReader {
 public:
  explicit PackingLogReader(const std::vector<std::vector<int>>& matrix) : matrix_(matrix) {
    int first = 0;
    for (int p = 0; p < kPieces; ++p) {
      firstRow_[static_cast<std::size_t>(p)] = first;
      first += kRowsPerEntry[static_cast<std::size_t>(p)];
    }
    firstRow_[kPieces] = first;
    text_.reserve(4u << 20);
  }

  void line(engine::LogLevel level, std::string_view line) {
    ++lines_;
    text_.append(line);
    text_.push_back('\n');
    if (level != engine::LogLevel::Info) return fail("a message above Info: ", line);
    if (lines_ == 1) {
      if (line != "45") fail("the first line is not the column count: ", line);
      return;
    }
    constexpr std::string_view kSolution = "Solution: ";
    if (line.starts_with(kSolution)) {
      endCover();
      if (number(line.substr(kSolution.size())) != covers_ + 1) fail("covers out of turn: ", line);
      ++covers_;
      rows_.clear();
      return;
    }
    const std::optional<int> row = number(line);
    if (!row || covers_ == 0) return fail("a stray line: ", line);
    rows_.push_back(*row);
  }

  // Checks the last cover; call once the run is over.
  void finish() { endCover(); }

  long long lines() const { return lines_; }
  long long covers() const { return covers_; }
  const std::string& text() const { return text_; }
  const std::string& problem() const { return problem_; }
  const std::map<Packing, int>& packings() const { return packings_; }

 private:
  static std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
  }

  void fail(std::string_view what, std::string_view line) {
    if (problem_.empty()) problem_ = std::string(what) + std::string(line) + " (line " + std::to_string(lines_) + ")";
  }

  // Nine rows ascending, the k-th one a placement of entry k, covering every cell once.
  void endCover() {
    if (covers_ == 0) return;
    if (rows_.size() != kPieces) return fail("a cover without nine rows, cover ", std::to_string(covers_));
    std::array<int, kCells> covered{};
    Packing packing{};
    for (std::size_t k = 0; k < rows_.size(); ++k) {
      const int row = rows_[k];
      if (row < firstRow_[k] || row >= firstRow_[k + 1]) {
        return fail("a row outside its entry's range, cover ", std::to_string(covers_));
      }
      const std::vector<int>& columns = matrix_[static_cast<std::size_t>(row)];
      int firstCell = -1;
      for (int cell = 0; cell < kCells; ++cell) {
        if (columns[static_cast<std::size_t>(kPieces + cell)] == 0) continue;
        if (firstCell < 0) firstCell = cell;
        ++covered[static_cast<std::size_t>(cell)];
        packing[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(firstCell);
      }
    }
    for (const int count : covered) {
      if (count != 1) return fail("a cell not covered once, cover ", std::to_string(covers_));
    }
    ++packings_[packing];
  }

  const std::vector<std::vector<int>>& matrix_;
  std::array<int, kPieces + 1> firstRow_{};
  long long lines_ = 0;
  long long covers_ = 0;
  std::vector<int> rows_;
  std::string text_;
  std::string problem_;
  std::map<Packing, int> packings_;
};

TEST(PackingBench, LogsEveryCoverOfTheNinePiecesThroughItsScene) {
  const std::vector<std::vector<int>> matrix = packingMatrix();
  PackingLogReader reader(matrix);
  struct SinkInstalled {
    explicit SinkInstalled(PackingLogReader& reader) {
      engine::setLogSink([&reader](engine::LogLevel level, const std::string& message) { reader.line(level, message); });
    }
    ~SinkInstalled() { engine::setLogSink({}); }
  };
  std::optional<SinkInstalled> sink(std::in_place, reader);

  ASSERT_TRUE(engine::SceneManager::loadScene("PackingBench"));
  auto* bench = engine::findObjectOfType<PolyominoGeneration>();
  ASSERT_NE(bench, nullptr);
  // Loading runs nothing; the first frame's start runs the whole bench.
  EXPECT_EQ(reader.lines(), 0);
  EXPECT_TRUE(bench->shapes().empty());
  engine::Host::step(1);
  const long long afterStart = reader.lines();
  engine::Host::step(1);
  EXPECT_EQ(reader.lines(), afterStart) << "the per-frame hook logs nothing";
  sink.reset();
  reader.finish();

  EXPECT_EQ(reader.problem(), "");
  EXPECT_TRUE(reader.text().starts_with("45\nSolution: 1\n0\n69\n82\n171\n255\n386\n393\n426\n454\nSolution: 2\n"));
  EXPECT_TRUE(reader.text().ends_with("\n442\n"));
  EXPECT_EQ(reader.covers(), 69120);
  EXPECT_EQ(reader.lines(), 691201);
  EXPECT_EQ(RoomDigest::fnv1a64(reader.text()), kPackingLogDigest);
  // 1,440 packings, each found once for every way of swapping the copies of a shape (2 x 2 x 2 x 6).
  EXPECT_EQ(reader.packings().size(), 1440u);
  for (const auto& [packing, times] : reader.packings()) ASSERT_EQ(times, 48);

  // Only the shapes stay.
  ASSERT_EQ(bench->shapes().size(), 7u);
  std::string names;
  for (const PolyominoGeneration::Polyomino& shape : bench->shapes()) names += shape.name;
  EXPECT_EQ(names, "IJLOSTZ");
}

TEST(PackingBench, SolverCountersOnThePackingProblem) {
  ExactCover solver = ExactCover::fromMatrix(packingMatrix());
  std::vector<int> first;
  long long covers = 0;
  while (const std::optional<std::span<const int>> cover = solver.next()) {
    if (covers++ == 0) first.assign(cover->begin(), cover->end());
  }
  EXPECT_EQ(covers, 69120);
  EXPECT_EQ(first, kFirstPackingCover);
  EXPECT_EQ(solver.searchNodes(), kPackingSearchNodes);
  EXPECT_EQ(solver.linkUpdates(), kPackingLinkUpdates);
}

}  // namespace
