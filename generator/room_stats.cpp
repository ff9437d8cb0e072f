// The generator's first stage: which puzzles the room gets (and, in a batch of rooms, at most one
// interaction) within the puzzle time budget, one per category, and how many item pickups and
// empty slots fill the rest of its time. Its draws open the run's draw sequence, so their order
// and count are fixed here to the draw, and all time arithmetic is single precision as written.
//
// Broken input ends the run before any draw where it can be seen up front: no `times` (every time
// look-up falls back to its first entry), a table without the room difficulty's entry, a pickup or
// slot time not above 0, a count map key or candidate without a cap. A puzzle that the category
// map lacks ends it where it is looked up ("Can't find puzzle " and the id).
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/log.h"
#include "generator/stats_checks.h"
#include "generator/stats_selection.h"
#include "match/room.h"

namespace {

// The shortest text that reads back as the same float.
std::string shortestFloatText(float value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// One candidate: a copy of a puzzle weight of the room difficulty, its weight overwritten as
// puzzles are chosen.
struct Candidate {
  PID id;
  int difficulty{};
  float value{};
  PuzzleKey key() const { return PuzzleKey{id, difficulty}; }
};

class StatsSelection {
 public:
  StatsSelection(const RoomGenParams& genParams, const PuzzleStats& puzzleStats, const PuzzleCounts* puzzleCounts,
                 const PuzzleCounts* maxPuzzleCounts, const PuzzleCategoryMap& categories, const RoomStatsDraws& draws)
      : genParams_(genParams),
        stats_(puzzleStats),
        counts_(puzzleCounts && maxPuzzleCounts ? puzzleCounts : nullptr),
        caps_(puzzleCounts && maxPuzzleCounts ? maxPuzzleCounts : nullptr),
        categories_(categories),
        draws_(draws) {}

  RoomStats run() {
    const int d = genParams_.difficulty;
    checkInputs(d);
    RoomStats result;
    budget_ = genParams_.puzzleTime;
    minLeft_ = genParams_.minTime;
    maxLeft_ = genParams_.maxTime;

    std::vector<PuzzleKey> capped;
    std::vector<PuzzleKey> neverUsed;
    if (counts_) {
      for (const auto& [key, count] : *counts_) {
        if (count >= capOf(key)) capped.push_back(key);
      }
      std::vector<InteractionProbability> interactions =
          difficultyEntry(stats_.interactionProbabilities, d, "interactionProbabilities").list;
      auto isInteractionId = [&](const PID& id) {
        return std::any_of(interactions.begin(), interactions.end(),
                           [&](const InteractionProbability& i) { return i.id == id.value(); });
      };
      for (const auto& [key, cap] : *caps_) {
        if (!counts_->contains(key) && !isInteractionId(key.id)) neverUsed.push_back(key);
      }
      GenUtils::shuffle(draws_.randomRange, interactions);
      for (const InteractionProbability& i : interactions) {
        const PuzzleKey key{PID(i.id), 0};
        auto found = counts_->find(key);
        if (found == counts_->end() || found->second < capOf(key)) {
          neverUsed.push_back(key);
          break;
        }
      }
    }

    for (const PuzzleProbability& p : difficultyEntry(stats_.probabilities, d, "probabilities").list) {
      candidates_.push_back(Candidate{PID(p.id), p.difficulty, p.value});
    }
    std::vector<PuzzleKey> available;
    for (const Candidate& c : candidates_) {
      if (std::find(capped.begin(), capped.end(), c.key()) == capped.end()) available.push_back(c.key());
    }
    int allocationTotal = 0;
    for (const Candidate& c : candidates_) allocationTotal += allocationFor(c.difficulty);
    for (const Candidate& c : candidates_) {
      const float time = puzzleTime(c.id, c.difficulty);
      if (time > genParams_.puzzleTime) {
        engine::logError(puzzleKeyText(c.key()) + " has longer time(" + shortestFloatText(time) +
                         ") than puzzle time(" + shortestFloatText(genParams_.puzzleTime) +
                         ") for room with difficulty " + std::to_string(d));
      }
    }

    while (!candidates_.empty()) {
      const PuzzleKey key = pick(static_cast<int>(result.puzzles.size()), neverUsed, available);
      result.puzzles.push_back(PuzzleWithDiff{key.id, key.difficulty});
      const PCategory category = categoryOf(key.id);

      // No second puzzle of the category.
      for (std::size_t i = candidates_.size(); i-- > 0;) {
        const Candidate& c = candidates_[i];
        if (!(categoryOf(c.id) == category)) continue;
        auto listed = std::find(available.begin(), available.end(), c.key());
        if (listed != available.end()) available.erase(listed);
        allocationTotal -= allocationFor(c.difficulty);
        candidates_.erase(candidates_.begin() + static_cast<std::ptrdiff_t>(i));
      }
      std::erase_if(neverUsed, [&](const PuzzleKey& k) { return categoryOf(k.id) == category; });

      // 0 / 0 when every allocation left is 0: the weights become undefined and the ratio below stops.
      for (Candidate& c : candidates_) {
        c.value = 100.0f * (static_cast<float>(allocationFor(c.difficulty)) / static_cast<float>(allocationTotal));
      }
      const float time = puzzleTime(key.id, key.difficulty);
      result.usedPuzzleTime += time;
      budget_ -= time;
      minLeft_ -= time;
      maxLeft_ -= time;
      if (budget_ < 0) break;
      if (!(nextExpectedPuzzleTime() / budget_ < 1.25f)) break;
    }

    const double p = draws_.randomPercent();
    const float roomTime = minLeft_ + static_cast<float>(p * static_cast<double>(maxLeft_ - minLeft_));
    result.itemCount =
        truncatedToInt((0.4f * roomTime) / stats_.itemPickupTime, "itemCount (0.4 x room time / itemPickupTime)");
    result.emptySlotCount =
        truncatedToInt((roomTime * 0.6f) / stats_.emptySlotTime, "emptySlotCount (room time x 0.6 / emptySlotTime)");
    result.usedTotalTime = 0.6f * roomTime + (0.4f * roomTime + (genParams_.maxTime - maxLeft_));
    return result;
  }

 private:
  int draw(int min, int max) { return draws_.randomRange(min, max); }

  // The next pick: a key never used in the batch first, now and then; else one of the available
  // list, now and then; else a uniform candidate, of which at most 25 over-used ones are rejected.
  PuzzleKey pick(int chosen, const std::vector<PuzzleKey>& neverUsed, const std::vector<PuzzleKey>& available) {
    if (!neverUsed.empty() && (chosen == 0 || draw(0, 2 * chosen) == 0)) {
      return neverUsed[static_cast<std::size_t>(draw(0, static_cast<int>(neverUsed.size())))];
    }
    int rejections = 0;
    for (;;) {
      if (!available.empty()) {
        const int m = static_cast<int>(available.size());
        if (chosen == 0) return available[static_cast<std::size_t>(draw(0, m))];
        const int u = draw(0, 2);
        if (draw(0, chosen + u) == 0) return available[static_cast<std::size_t>(draw(0, m))];
      }
      const Candidate& c = candidates_[static_cast<std::size_t>(draw(0, static_cast<int>(candidates_.size())))];
      if (counts_ && rejections <= 24 && isOverUsed(c.key())) {
        ++rejections;
        continue;
      }
      return c.key();
    }
  }

  bool isOverUsed(const PuzzleKey& key) const {
    auto found = counts_->find(key);
    return found != counts_->end() &&
           static_cast<std::int64_t>(found->second) >= static_cast<std::int64_t>(capOf(key)) + 2;
  }

  void checkInputs(int d) const {
    if (stats_.times.empty()) throw GeneratorError("PuzzleStats.times is empty");
    difficultyEntry(stats_.probabilities, d, "probabilities");
    difficultyEntry(stats_.allocations, d, "allocations");
    if (!(stats_.itemPickupTime > 0)) throw GeneratorError("PuzzleStats.itemPickupTime is not above 0");
    if (!(stats_.emptySlotTime > 0)) throw GeneratorError("PuzzleStats.emptySlotTime is not above 0");
    if (!counts_) return;
    const InteractionProbabilities& interactions =
        difficultyEntry(stats_.interactionProbabilities, d, "interactionProbabilities");
    for (const InteractionProbability& i : interactions.list) capOf(PuzzleKey{PID(i.id), 0});
    for (const auto& [key, count] : *counts_) capOf(key);
    for (const PuzzleProbability& p : difficultyEntry(stats_.probabilities, d, "probabilities").list) {
      capOf(PuzzleKey{PID(p.id), p.difficulty});
    }
  }

  int capOf(const PuzzleKey& key) const {
    auto found = caps_->find(key);
    if (found == caps_->end()) throw GeneratorError("maxPuzzleCounts has no cap for " + puzzleKeyText(key));
    return found->second;
  }

  // The last allocation of the room difficulty for the puzzle difficulty; 0 when none.
  int allocationFor(int puzzleDifficulty) const {
    int value = 0;
    for (const PuzzleAllocation& a : difficultyEntry(stats_.allocations, genParams_.difficulty, "allocations").list) {
      if (a.difficulty == puzzleDifficulty) value = a.value;
    }
    return value;
  }

  // The first time of the id and difficulty that is not negative, else the first time of all.
  float puzzleTime(const PID& id, int difficulty) const {
    for (const PuzzleTime& t : stats_.times) {
      if (t.id == id.value() && t.difficulty == difficulty && t.value >= 0) return t.value;
    }
    return stats_.times.front().value;
  }

  const PCategory& categoryOf(const PID& id) const {
    const std::vector<PID>& ids = categories_.puzzles;
    const auto at = static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    if (at == ids.size()) throw GeneratorError("Can't find puzzle " + id.value());
    if (at >= categories_.categories.size()) {
      throw GeneratorError("puzzleCategoryMap lists no category for " + id.value());
    }
    return categories_.categories[at];
  }

  // The remaining candidates' times, each by its weight.
  float nextExpectedPuzzleTime() const {
    float sum = 0;
    for (const Candidate& c : candidates_) sum += puzzleTime(c.id, c.difficulty) * (c.value / 100.0f);
    return sum;
  }

  const RoomGenParams& genParams_;
  const PuzzleStats& stats_;
  const PuzzleCounts* counts_;  // both maps, or neither
  const PuzzleCounts* caps_;
  const PuzzleCategoryMap& categories_;
  const RoomStatsDraws& draws_;
  std::vector<Candidate> candidates_;
  float budget_{};
  float minLeft_{};
  float maxLeft_{};
};

}  // namespace

std::optional<RoomStats> createRoomStats(const RoomGenParams& genParams, const PuzzleStats& puzzleStats,
                                         const PuzzleCounts* puzzleCounts, const PuzzleCounts* maxPuzzleCounts,
                                         const PuzzleCategoryMap& puzzleCategoryMap, const RoomStatsDraws& draws) {
  try {
    return StatsSelection(genParams, puzzleStats, puzzleCounts, maxPuzzleCounts, puzzleCategoryMap, draws).run();
  } catch (const GeneratorError& error) {
    engine::logError(error.what());
    return std::nullopt;
  }
}

std::optional<RoomStats> Room::createRoomStats(const RoomGenParams& genParams, const PuzzleStats& puzzleStats,
                                               const PuzzleCounts* puzzleCounts, const PuzzleCounts* maxPuzzleCounts) {
  if (!gen) {
    engine::logError("createRoomStats: no room is being generated");
    return std::nullopt;
  }
  return ::createRoomStats(genParams, puzzleStats, puzzleCounts, maxPuzzleCounts, roomCollection.puzzleCategoryMap,
                           RoomStatsDraws{randomRangeBinding(), [this] { return randomPercent(); }});
}
