// The walker's gem-circle adapter: the first of solve()'s turns, dragged round the circle's
// centre on the screen by the angle between the turned gem's slot and the slot it goes to,
// pressed on the circle where the two nearest gems are both its own (so the puzzle picks that
// circle); once the gems have glided into their slots, the next turn.
#include "match/walker_adapters.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/math/mathf.h"
#include "puzzles/picture/circle_rot.h"

namespace {

bool circleRotListed(const std::vector<int>& circle, int gem) { return std::find(circle.begin(), circle.end(), gem) != circle.end(); }

// The circle the puzzle picks for a touch at the world point: the first holding the two gems
// nearest to it.
int circleRotPicked(const CircleRot& puzzle, const engine::Vector3& point) {
  std::vector<int> ranked(puzzle.gemsRaw.size());
  std::iota(ranked.begin(), ranked.end(), 0);
  std::stable_sort(ranked.begin(), ranked.end(), [&](int a, int b) {
    return engine::Vector3::distance(puzzle.gem(a)->transform()->position(), point) <
           engine::Vector3::distance(puzzle.gem(b)->transform()->position(), point);
  });
  if (ranked.size() < 2) return -1;
  for (int c = 0; c < puzzle.board.circleCount(); ++c) {
    const std::vector<int>& circle = puzzle.board.gemCircles[static_cast<std::size_t>(c)];
    if (circleRotListed(circle, ranked[0]) && circleRotListed(circle, ranked[1])) return c;
  }
  return -1;
}

float circleRotScreenAngle(const engine::Vector2& centre, const engine::Vector2& point) {
  return std::atan2(point.y - centre.y, point.x - centre.x) * engine::Mathf::Rad2Deg;
}

}  // namespace

std::optional<PuzzleMove> circleRotMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<CircleRot&>(scriptable);
  if (puzzle.gemPositions.empty()) return std::nullopt;
  const std::vector<CircleRotBoard::Turn> turns = puzzle.solve();
  if (turns.empty()) return std::nullopt;
  const int remaining = static_cast<int>(turns.size());
  if (puzzle.activeCircleIndex >= 0 || puzzle.snappingCircleIndex >= 0) return PuzzleMove{nullptr, remaining};
  const CircleRotBoard::Turn turn = turns.front();
  const auto c = static_cast<std::size_t>(turn.circle);
  const std::vector<engine::Vector3>& slots = puzzle.gemPositions[c];
  const int n = static_cast<int>(slots.size());
  const engine::Vector3 pivot = puzzle.pivotPositions[c];
  // A point a third of the way from a slot to a neighbour, a little inside the circle.
  std::optional<engine::Vector3> pressWorld;
  int from = 0;
  for (int k = 0; k < n && !pressWorld; ++k) {
    for (const int side : {1, -1}) {
      const engine::Vector3 a = slots[static_cast<std::size_t>(k)] - pivot;
      const engine::Vector3 b = slots[static_cast<std::size_t>((k + n + side) % n)] - pivot;
      const engine::Vector3 point = pivot + (a + (b - a) / 3.0f) * 0.95f;
      if (circleRotPicked(puzzle, point) == turn.circle) {
        pressWorld = point;
        from = k;
        break;
      }
    }
  }
  if (!pressWorld) return std::nullopt;
  const std::optional<engine::Vector2> centre = walker_adapters::screenPoint(pivot);
  const std::optional<engine::Vector2> press = walker_adapters::screenPoint(*pressWorld);
  const std::optional<engine::Vector2> slotFrom = walker_adapters::screenPoint(slots[static_cast<std::size_t>(from)]);
  const std::optional<engine::Vector2> slotTo =
      walker_adapters::screenPoint(slots[static_cast<std::size_t>((from + n + turn.shift) % n)]);
  if (!centre || !press || !slotFrom || !slotTo) return std::nullopt;
  float sweep = circleRotScreenAngle(*centre, *slotTo) - circleRotScreenAngle(*centre, *slotFrom);
  if (sweep > 180.0f) sweep -= 360.0f;
  if (sweep < -180.0f) sweep += 360.0f;
  const engine::Vector2 arm = *press - *centre;
  const float radius = arm.magnitude();
  const float start = circleRotScreenAngle(*centre, *press);
  constexpr float kStepDegrees = 10.0f;
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kStepDegrees)));
  PuzzleMove move{puzzle.colliderCircles[c].get(), remaining};
  move.pressAt = *press;
  for (int s = 1; s <= steps; ++s) {
    const float angle = (start + sweep * static_cast<float>(s) / static_cast<float>(steps)) * engine::Mathf::Deg2Rad;
    move.path.push_back(*centre + engine::Vector2(std::cos(angle), std::sin(angle)) * radius);
  }
  // Held at the end until the gems have caught up with the finger.
  move.path.push_back(move.path.back());
  return move;
}
