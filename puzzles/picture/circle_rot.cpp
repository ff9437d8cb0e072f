/*
 * Runs the gem-circle puzzle on screen: it finds the discs and gems, scrambles them, and turns
 * touches into changes of the board's lists and of the gems' transforms. A drag goes through pick,
 * which chooses the circle, then frame, which turns its gems, then release, which changes the
 * lists, then frame again, which glides the gems to their slots. The lists in `board` change only
 * in init and release, so during a drag or glide the transforms differ from them. At most one of
 * activeCircleIndex and snappingCircleIndex is set, and the solved test waits until both are -1.
 */
#include "puzzles/picture/circle_rot.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <string>

#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "framework/touch/touch_target.h"
#include "room/room_shared.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(CircleRot)

const engine::Color CircleRot::GEM_HIGHLIGHT_COLOR(1.35f, 1.35f, 1.35f, 1.0f);

namespace {

std::string circleLowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool circleListed(const std::vector<int>& circle, int gem) {
  return std::find(circle.begin(), circle.end(), gem) != circle.end();
}

}  // namespace

void CircleRot::import(const ScriptableImportInfo&) {
  sphereCast = false;
  canBeReset = false;
  isDiscarded = true;
  colliderCircles.clear();
  gemsRaw.clear();
  const std::string name = gameObject()->name();
  if (transform()->childCount() == 0) {
    engine::logError("CircleRot " + name + ": the board is missing");
    return;
  }
  engine::Transform* holder = transform()->getChild(0);
  std::vector<engine::GameObject*> discs;
  std::vector<engine::GameObject*> gems;
  for (int c = 0; c < holder->childCount(); ++c) {
    engine::GameObject* child = holder->getChild(c)->gameObject();
    const std::string part = circleLowered(child->name());
    // The lowered name only sorts the parts, with "circle" tested before "gem"; parseName gets the
    // name as written, because its codes start at an upper-case C.
    if (part.find("circle") != std::string::npos) {
      if (auto* renderer = child->getComponent<engine::MeshRenderer>()) renderer->setEnabled(false);
      TouchTarget::add(child, TTAction::Interaction, seg, this, true);
      discs.push_back(child);
    } else if (part.find("gem") != std::string::npos) {
      // Every gem name carries its slots: a code that does not read leaves the layout unknown.
      if (!CircleRotBoard::parseName(child->name())) {
        engine::logError("CircleRot " + name + ": the gem " + child->name() +
                         " has a slot code that is not two digits 1 to 9; the puzzle has no gems");
        gems.clear();
        break;
      }
      TouchTarget::add(child, TTAction::Interaction, seg, this, false);
      gems.push_back(child);
    }
  }
  // Only the discs are sorted. A gem's place in gemsRaw is its number in the board's lists, so the
  // gems must keep the order in which init reads their names.
  Utility::sortArrayElementsByLastDigit(discs);
  colliderCircles.assign(discs.begin(), discs.end());
  gemsRaw.assign(gems.begin(), gems.end());
}

void CircleRot::init(ScriptableInitInfo& info) {
  const std::string name = gameObject()->name();
  std::vector<CircleRotBoard::GemName> names;
  for (const auto& g : gemsRaw) {
    const auto parsed = g ? CircleRotBoard::parseName(g->name()) : std::nullopt;
    if (!parsed) {
      engine::logError("CircleRot " + name + ": a gem is missing or misnamed; the puzzle is left as it stands");
      return;
    }
    names.push_back(*parsed);
  }
  CircleRotBoard layout;
  layout.processGems(names);
  // Refused before any draw: a slot no gem names cannot be moved or glided to.
  if (names.empty() || layout.hasHoles()) {
    engine::logError("CircleRot " + name + ": every slot of every circle needs one gem; the puzzle is left as it stands");
    return;
  }
  // With no target, or no gem that is not blue, every arrangement is solved and the scramble
  // would repeat for ever.
  if (!layout.canBeUnsolved()) {
    engine::logError("CircleRot " + name + ": the layout is solved however its gems lie; the puzzle is left as it stands");
    return;
  }
  // The layout is built aside and moved in only after every check, so a refused scene leaves the
  // board as it was.
  board = std::move(layout);
  finished = false;
  gemPositions.clear();
  pivotPositions.clear();
  // Slots are read before the scramble, while each gem still stands in the slot its name gives;
  // afterwards the lists and transforms would no longer pair up. A crossing gem gives the same
  // point to both circles, so placing one circle after another agrees at the crossing.
  for (const std::vector<int>& circle : board.gemCircles) {
    std::vector<engine::Vector3>& slots = gemPositions.emplace_back();
    for (const int g : circle) slots.push_back(gem(g)->transform()->position());
    pivotPositions.push_back(getCentroid(slots));
  }
  board.randomizeGems(info.randomRange);
  for (int c = 0; c < board.circleCount(); ++c) placeGems(c);
  activeCircleIndex = -1;
  snappingCircleIndex = -1;
  closestGem = -1;
  initialHitpointOffset = 0.0f;
  dragSound = nullptr;
}

std::vector<engine::GameObject*> CircleRot::circleGems(int circle) const {
  std::vector<engine::GameObject*> gems;
  for (const int g : board.gemCircles[static_cast<std::size_t>(circle)]) gems.push_back(gem(g));
  return gems;
}

// Jumps the gems to their listed slots without a glide, for the fresh scramble and for a drag that
// is called off.
void CircleRot::placeGems(int circle) {
  const std::vector<int>& slots = board.gemCircles[static_cast<std::size_t>(circle)];
  for (std::size_t s = 0; s < slots.size(); ++s) {
    gem(slots[s])->transform()->setPosition(gemPositions[static_cast<std::size_t>(circle)][s]);
  }
}

void CircleRot::update(ScriptableUpdateInfo& info) {
  if (gemPositions.empty()) return;  // init refused the layout
  switch (info.e) {
    case ScriptableEvent::TouchDown: return;
    case ScriptableEvent::TouchMove: pick(info); return;
    case ScriptableEvent::TouchInterrupt: interrupt(); return;
    case ScriptableEvent::TouchUp: release(); return;
    case ScriptableEvent::Update: frame(info); return;
  }
}

void CircleRot::pick(const ScriptableUpdateInfo& info) {
  if (!info.input) return;
  const ExTouch& touch = *info.input;
  if (touch.frameDelta.magnitude() > 0.0f) {
    if (!dragSound && info.audioLib) dragSound = CorvelAudio::play2D(info.audioLib->circleRot, 0.0f);
  } else if (dragSound && CorvelAudio::isPlaying(dragSound)) {
    stopDragSound();
  }
  // No new circle is picked during a glide: its gems are still between slots, and their distances
  // to the finger would not match the lists.
  if (touch.delta.magnitude() < PICK_PIXELS || activeCircleIndex != -1 || snappingCircleIndex != -1) return;
  if (info.hits.empty() || !info.camera) return;
  const engine::Vector3 point = info.hits.front().point;
  std::vector<int> ranked(gemsRaw.size());
  std::iota(ranked.begin(), ranked.end(), 0);
  // The nearest gem alone may sit on a crossing and belong to two circles, so the second nearest
  // decides: the first circle that lists both is taken. The sort is stable, so gems equally far
  // keep their scene order.
  std::stable_sort(ranked.begin(), ranked.end(), [&](int a, int b) {
    return engine::Vector3::distance(gem(a)->transform()->position(), point) <
           engine::Vector3::distance(gem(b)->transform()->position(), point);
  });
  if (ranked.size() < 2) return;
  for (int c = 0; c < board.circleCount(); ++c) {
    const std::vector<int>& circle = board.gemCircles[static_cast<std::size_t>(c)];
    if (!circleListed(circle, ranked[0]) || !circleListed(circle, ranked[1])) continue;
    activeCircleIndex = c;
    closestGem = ranked[0];
    initialHitpointOffset =
        getAngleBetweenGOAndTarget(gem(closestGem), pivotPositions[static_cast<std::size_t>(c)], touch.pos, *info.camera);
    return;
  }
}

// Measures the turn by the grabbed gem: the slot it holds in the lists against the slot nearest to
// where it was dragged. The whole circle then shifts by that difference.
void CircleRot::release() {
  if (activeCircleIndex < 0) return;
  const auto a = static_cast<std::size_t>(activeCircleIndex);
  const std::vector<int>& circle = board.gemCircles[a];
  const engine::Vector3 at = gem(closestGem)->transform()->position();
  const int own = static_cast<int>(std::find(circle.begin(), circle.end(), closestGem) - circle.begin());
  int nearest = own;
  float best = 100.0f;
  for (std::size_t s = 0; s < gemPositions[a].size(); ++s) {
    const float d = engine::Vector3::distance(gemPositions[a][s], at);
    if (d < best) {
      best = d;
      nearest = static_cast<int>(s);
    }
  }
  // The difference may run the long way round: on a circle of 6, from slot 5 to slot 0 it is -5,
  // which the board wraps to the same result as +1.
  board.release(activeCircleIndex, nearest - own);
  initialHitpointOffset = 0.0f;
  snappingCircleIndex = activeCircleIndex;
  activeCircleIndex = -1;
}

// The lists were not touched during the drag, so placing by them undoes it. A glide already under
// way is left to go on.
void CircleRot::interrupt() {
  for (const auto& g : gemsRaw) setColor(g.get(), engine::Color::white);
  if (activeCircleIndex >= 0) placeGems(activeCircleIndex);
  activeCircleIndex = -1;
  initialHitpointOffset = 0.0f;
}

void CircleRot::frame(const ScriptableUpdateInfo& info) {
  const std::vector<int>* active =
      activeCircleIndex >= 0 ? &board.gemCircles[static_cast<std::size_t>(activeCircleIndex)] : nullptr;
  for (int c = 0; c < board.circleCount(); ++c) {
    const engine::Color target = c == activeCircleIndex ? GEM_HIGHLIGHT_COLOR : engine::Color::white;
    for (const int g : board.gemCircles[static_cast<std::size_t>(c)]) {
      // A gem on the dragged circle takes that circle's highlight.
      if (active && c != activeCircleIndex && circleListed(*active, g)) continue;
      // Skipping the crossing gems above matters here: otherwise the dragged circle would raise
      // such a gem's colour and its neighbour lower it in the same frame. From 1 to 1.35 at 0.02 a
      // frame the fade takes 18 frames.
      setColor(gem(g), moveColorTo(getColor(gem(g)), target, GEM_HIGHLIGHT_SPEED));
    }
  }
  if (activeCircleIndex < 0) {
    stopDragSound();
    if (snappingCircleIndex < 0) {
      // Tested only at rest, so a right arrangement counts once its gems have arrived, though
      // release already changed the lists.
      finished = board.checkIfPuzzleSolved();
      return;
    }
    const auto s = static_cast<std::size_t>(snappingCircleIndex);
    // At 60 frames a second a step is 0.3 / 60 = 0.005 units, five times SNAP_EPSILON.
    const float step = engine::Time::deltaTime() * GEM_SNAPPING_SPEED;
    bool arrived = true;
    const std::vector<int>& slots = board.gemCircles[s];
    for (std::size_t k = 0; k < slots.size(); ++k) {
      engine::Transform* t = gem(slots[k])->transform();
      if (engine::Vector3::distance(t->position(), gemPositions[s][k]) > SNAP_EPSILON) {
        t->setPosition(engine::Vector3::moveTowards(t->position(), gemPositions[s][k], step));
      }
      // Measured again after the move, so the glide can end in the frame the last gem arrives; one
      // gem still on its way keeps the circle closed to a new drag.
      if (engine::Vector3::distance(t->position(), gemPositions[s][k]) > SNAP_EPSILON) arrived = false;
    }
    if (arrived) snappingCircleIndex = -1;
    return;
  }
  if (!info.input || !info.camera) return;
  rotateAround(circleGems(activeCircleIndex), gem(closestGem), pivotPositions[static_cast<std::size_t>(activeCircleIndex)],
               info.input->pos, *info.camera, initialHitpointOffset);
}

void CircleRot::stopDragSound() {
  if (!dragSound || !CorvelAudio::isPlaying(dragSound)) return;
  CorvelAudio::stop(dragSound);
  dragSound = nullptr;
}
