/*
 * Builds a laser board from its scene templates, then turns touch events and frame updates into
 * mirror moves, beam drawing and gem fades. A touch picks a mirror, frames drag it or snap it to a
 * cell, and after each such step board() copies the objects into a ReflectionBoard whose trace
 * says which pairs are lit and where the beams run. gridSpotsLocations is the shared record of
 * which mirror stands on which cell, so whatever moves a mirror for good must update it before the
 * beams are recomputed. init has to succeed first: until it sets ready_, update ignores every
 * event.
 */
#include "puzzles/place/reflection.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "framework/touch/touch_target.h"
#include "room/room_shared.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(Reflection)

using engine::GameObject;
using engine::Vector3;

namespace {

// Indexed by the number of the GemColor. The names also go into the beam groups' object names,
// where setLaserBeams reads them back to sort the groups.
const char* const kLaserColourNames[4] = {"Red", "Blue", "Purple", "Green"};

// Floating-point positions are compared by distance, since a stepped move need not land on
// bit-equal coordinates.
bool laserSamePosition(const Vector3& a, const Vector3& b) { return (a - b).magnitude() < Reflection::SAME; }

// Distance over all four channels, so two colours that differ only in alpha count as different.
bool laserSameColour(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return std::sqrt(dr * dr + dg * dg + db * db + da * da) < Reflection::SAME;
}

// Callers treat whatever is not Right or Left as vertical and measure it along y.
bool laserHorizontal(reflection::Direction d) { return d == reflection::Direction::Right || d == reflection::Direction::Left; }

// The side a beam travelling in the direction leaves by: 0 top, 1 right, 2 bottom, 3 left.
int laserSideOf(reflection::Direction d) {
  switch (d) {
    case reflection::Direction::Up: return 0;
    case reflection::Direction::Right: return 1;
    case reflection::Direction::Down: return 2;
    // Left ends up here, and so would Direction::None.
    default: return 3;
  }
}

}  // namespace

std::string Reflection::puzzleName() const {
  // The puzzle object is the segment's child; the segment's name is the one a theme gives it.
  return "Reflection " + (seg ? seg->gameObject()->name() : gameObject()->name());
}

// The board is the first child of this object; with no child the result is null, which
// boardProblem reports before prepareBoard uses it.
engine::Transform* Reflection::boardRoot() const {
  return transform()->childCount() > 0 ? transform()->getChild(0) : nullptr;
}

// Collects every lack into one text instead of stopping at the first, so a single log line names
// them all, for example "no gem base, no mirror". Both import and prepareBoard call it, and an
// empty string means the board can be built.
std::string Reflection::boardProblem() const {
  const auto count = [](const std::vector<engine::Ref<GameObject>>& list) {
    // A list can have the right length and still hold null references, so the live entries are
    // counted beside the size.
    return std::count_if(list.begin(), list.end(), [](const engine::Ref<GameObject>& go) { return go != nullptr; });
  };
  std::string missing;
  const auto need = [&](bool ok, const std::string& what) {
    if (!ok) missing += (missing.empty() ? "" : ", ") + what;
  };
  need(!!boardRoot(), "no board root");
  need(gridSpotsGOs.size() == ReflectionBoard::CELLS && count(gridSpotsGOs) == ReflectionBoard::CELLS,
       std::to_string(gridSpotsGOs.size()) + " cell markers, not 16");
  need(gemSpotsGOs.size() == ReflectionBoard::SPOTS && count(gemSpotsGOs) == ReflectionBoard::SPOTS,
       std::to_string(gemSpotsGOs.size()) + " spot markers, not 16");
  need(gemsSourceRawGOs.size() == 4 && count(gemsSourceRawGOs) == 4,
       std::to_string(gemsSourceRawGOs.size()) + " start gems, not 4");
  need(gemsTargetRawGOs.size() == 4 && count(gemsTargetRawGOs) == 4,
       std::to_string(gemsTargetRawGOs.size()) + " end gems, not 4");
  need(!!gemBaseGO, "no gem base");
  need(!!mirrorGO, "no mirror");
  need(!!laserBeamGO, "no beam segment");
  return missing;
}

// Takes the scene parts by name from the board root's children. Lists and references are emptied
// first, so a second import keeps nothing of the former one, and a missing root leaves them empty
// for boardProblem to report.
void Reflection::import(const ScriptableImportInfo&) {
  canBeReset = false;
  sphereCast = true;
  requiredDifficulyMin = 5;
  requiredDifficulyMax = 8;
  gridSpotsGOs.clear();
  gemSpotsGOs.clear();
  gemsSourceRawGOs.clear();
  gemsTargetRawGOs.clear();
  gemBaseGO = nullptr;
  mirrorGO = nullptr;
  laserBeamGO = nullptr;
  ready_ = false;
  if (engine::Transform* root = boardRoot()) {
    std::vector<GameObject*> cells, spots, sources, targets;
    for (int c = 0; c < root->childCount(); ++c) {
      GameObject* child = root->getChild(c)->gameObject();
      const std::string& name = child->name();
      const auto has = [&name](const char* part) { return name.find(part) != std::string::npos; };
      // The search is case-sensitive: the capital G keeps a "targetGem" from also matching "gem"
      // below and being listed as a start gem.
      if (has("targetGem")) {
        targets.push_back(child);
        child->setActive(false);
      }
      if (has("gem")) {
        sources.push_back(child);
        // Gems, base, mirror and beam serve as templates. They stay inactive, and the copies made
        // during init are switched on one by one.
        child->setActive(false);
      } else if (has("base")) {
        gemBaseGO = child;
        child->setActive(false);
      } else if (has("mirror")) {
        mirrorGO = child;
        child->setActive(false);
      } else if (has("tile")) {
        cells.push_back(child);
      } else if (has("laserSpot")) {
        // Must be tested before "laser", because a name with "laserSpot" contains both and would
        // otherwise be taken for the beam template.
        spots.push_back(child);
      } else if (has("laser")) {
        laserBeamGO = child;
        child->setActive(false);
      }
    }
    // The position in a list is the number the rest of the code uses: cell for tiles, spot for
    // laser spots, colour for gems. Children may stand in any order in the scene, so the lists are
    // sorted before they are stored.
    for (auto* list : {&cells, &spots, &sources, &targets}) Utility::sortArrayElementsByLastDigit(*list);
    gridSpotsGOs.assign(cells.begin(), cells.end());
    gemSpotsGOs.assign(spots.begin(), spots.end());
    gemsSourceRawGOs.assign(sources.begin(), sources.end());
    gemsTargetRawGOs.assign(targets.begin(), targets.end());
  }
  if (const std::string problem = boardProblem(); !problem.empty()) {
    engine::logError(puzzleName() + ": " + problem);
  }
}

// The order matters: hiding needs the placed mirrors, the beam groups need the placed start gems,
// and the first trace needs all of them. ready_ is set last, so a board that was refused never
// reacts to update.
void Reflection::init(ScriptableInitInfo& info) {
  if (!prepareBoard()) return;
  // The level index counts from the lowest difficulty: with a minimum of 5, difficulty 7 plays
  // level 2.
  levelGeneratorOrig(info, difficulty - info.minDifficulty);
  hideForMissingItems();
  setLaserBeams();
  recomputeBeams();
  ready_ = true;
}

// The check comes before any change, so a refused board leaves the earlier state untouched and
// creates no holders.
bool Reflection::prepareBoard() {
  if (const std::string problem = boardProblem(); !problem.empty()) {
    engine::logError(puzzleName() + ": " + problem + "; no board is built");
    return false;
  }
  iClosest = -1;
  iPoint = -1;
  iLine = -1;

  static constexpr float rgb[4][3] = {{0.647f, 0.114f, 0.157f}, {0.3f, 0.85f, 0.89f}, {0.5f, 0.12f, 0.8f}, {0.15f, 0.7f, 0.18f}};
  for (std::size_t c = 0; c < 4; ++c) {
    gemColorsRGB[c] = engine::Color(rgb[c][0], rgb[c][1], rgb[c][2], 1.0f);
    engine::Color lit = gemColorsRGB[c] * 1.7f;
    // Only the colour is to be brightened, so alpha is put back to 1 after the scaling. A channel
    // of 0.3 becomes 0.51.
    lit.a = 1.0f;
    gemLitColorsRGB[c] = lit;
  }
  gemsForColorChange.clear();
  // One marker stands for each side, in the order laserSideOf returns: side 2, the bottom, takes
  // marker 8. The factors on the next line follow the same order.
  for (std::size_t side = 0; side < 4; ++side) boundariesGem[side] = gemSpotsGOs[side * 4];
  boundariesDomain = {1.02f, 0.9988f, 0.98f, 1.0012f};

  gridSpotsLocations.fill(nullptr);
  gemSpotsLocations.fill(GemData{});
  placedMirrors.clear();

  engine::Transform* root = boardRoot();
  // Each holder takes the root's pose before it is parented with its world pose kept, so mirror
  // yaws and beam rotations local to a holder are measured against the board and not the world.
  for (GameObject** holder : {&laserSpace, &mirrorSpace}) {
    *holder = GameObject::create(holder == &laserSpace ? "laserSpace" : "mirrorSpace");
    (*holder)->transform()->setPosition(root->position());
    (*holder)->transform()->setRotation(root->rotation());
    (*holder)->transform()->setParent(root, true);
  }
  return true;
}

// An index outside the levels is logged and replaced by 0, so the room still gets a playable
// board.
void Reflection::levelGeneratorOrig(ScriptableInitInfo& info, int difficultyIndex) {
  if (difficultyIndex < 0 || difficultyIndex >= ReflectionBoard::LEVELS) {
    engine::logError(puzzleName() + ": no level " + std::to_string(difficultyIndex) + " (difficulty " +
                     std::to_string(difficulty) + "); level 0 is played");
    difficultyIndex = 0;
  }
  const ReflectionBoard::Fill fill = ReflectionBoard::drawFill(info.randomRange, difficultyIndex);
  const ReflectionBoard::Entry& entry =
      ReflectionBoard::levels()[static_cast<std::size_t>(difficultyIndex)][static_cast<std::size_t>(fill.entry)];
  gemTotalCount = static_cast<int>(entry.pairs.size());
  // One flag per gem pair, all unlit until the first trace replaces the list.
  solution.assign(entry.pairs.size(), false);
  for (std::size_t i = 0; i < entry.pairs.size(); ++i) placeNewGem(fill.colours[i], entry.pairs[i][0], entry.pairs[i][1]);
  // The starts list the cells of the +45 mirrors first: with 3 positive mirrors among 5 starts,
  // the turns are 45, 45, 45, -45, -45.
  for (std::size_t j = 0; j < fill.starts.size(); ++j) placeNewMirror(fill.starts[j], j < entry.positive.size() ? 45 : -45);
}

// Hides mirrors according to how many items are still missing. The objects stay registered on
// their cells, merely inactive, so frame can bring them back without placing anything.
void Reflection::hideForMissingItems() {
  // Also tells frame whether there is anything left to reveal.
  piecesShown = missingItems.empty();
  if (piecesShown) return;
  std::vector<int> candidates;
  for (int c = 0; c < ReflectionBoard::CELLS; ++c) {
    if (gridSpotsLocations[static_cast<std::size_t>(c)]) candidates.push_back(c);
  }
  for (const int c : ReflectionBoard::hiddenCells(candidates, static_cast<int>(missingItems.size()))) {
    gridSpotsLocations[static_cast<std::size_t>(c)]->setActive(false);
  }
}

// Places a start gem and its end gem as copies of the art for one colour, each with a base under
// the spot's marker. An occupied start spot makes the call do nothing.
void Reflection::placeNewGem(GemColor color, int indexGemStart, int indexGemEnd) {
  const auto colour = static_cast<std::size_t>(color);
  GemData& start = gemSpotsLocations[static_cast<std::size_t>(indexGemStart)];
  if (start.gemGO) return;
  const auto copyOnto = [this](const engine::Ref<GameObject>& art, int spot) {
    engine::Transform* marker = gemSpotsGOs[static_cast<std::size_t>(spot)]->transform();
    GameObject* copy = engine::instantiate(art.get(), marker->position(), marker->rotation(), marker);
    copy->setActive(true);
    GameObject* base = engine::instantiate(gemBaseGO.get(), marker->position(), marker->rotation(), marker);
    base->setActive(true);
    return copy;
  };
  start.gemGO = copyOnto(gemsSourceRawGOs[colour], indexGemStart);
  start.type = GemType::Beginning;
  start.color = color;
  start.entryDirection = Direction::None;
  // A start gem gets the lit colour once and keeps it; only end gems pass through gemColorChange.
  setColor(start.gemGO, gemLitColorsRGB[colour]);

  GemData& end = gemSpotsLocations[static_cast<std::size_t>(indexGemEnd)];
  if (end.gemGO) return;
  end.gemGO = copyOnto(gemsTargetRawGOs[colour], indexGemEnd);
  end.type = GemType::Ending;
  end.color = color;
  end.entryDirection = ReflectionBoard::entryDirection(indexGemEnd);
  // Both gems of a pair share one index into solution, taken from the running pair count.
  // gemColorChange uses it to look up whether the end gem is lit.
  start.solutionIndex = end.solutionIndex = gemColorCount;
  ++gemColorCount;
}

void Reflection::placeNewMirror(int index, int rotation) {
  // A cell holds one mirror at most; a second one for the same cell is dropped.
  if (gridSpotsLocations[static_cast<std::size_t>(index)]) return;
  engine::Transform* marker = gridSpotsGOs[static_cast<std::size_t>(index)]->transform();
  GameObject* copy = engine::instantiate(mirrorGO.get(), marker->position(), marker->rotation());
  // The turn is applied on top of the marker's rotation, about the mirror's own up axis. Parenting
  // afterwards keeps the world pose, so mirrorYaw can read the result as a local angle.
  copy->transform()->rotate(Vector3::up, static_cast<float>(rotation), engine::Space::Self);
  copy->transform()->setParent(mirrorSpace->transform(), true);
  copy->setActive(true);
  // The touch target sits on the very object stored in gridSpotsLocations, because touchDown finds
  // the cell by comparing the hit object with that array.
  TouchTarget::add(copy, TTAction::Interaction, seg, this, false);
  gridSpotsLocations[static_cast<std::size_t>(index)] = copy;
  placedMirrors.push_back(copy);
}

int Reflection::mirrorYaw(const GameObject& mirror) const {
  // Rounded, not cut: a composed turn reads 44.99997 as often as 45.
  const float yaw = mirror.transform()->localEulerAngles().y;
  const int whole = static_cast<int>(std::lround(yaw));
  // The remainder of a negative number is negative in C++, so 360 is added and the remainder taken
  // again: -45 gives 315, and 360 gives 0.
  return ((whole % 360) + 360) % 360;
}

// Takes a fresh snapshot on every call, so the rules work on plain values and nothing has to be
// kept in step between calls. Mirrors are listed in placement order, not by cell.
ReflectionBoard Reflection::board() const {
  ReflectionBoard b;
  for (std::size_t s = 0; s < gemSpotsLocations.size(); ++s) {
    const GemData& gem = gemSpotsLocations[s];
    b.spots[s] = ReflectionBoard::Spot{gem.gemGO != nullptr, gem.type, gem.color, gem.entryDirection, gem.solutionIndex};
  }
  for (GameObject* mirror : placedMirrors) {
    const auto at = std::find(gridSpotsLocations.begin(), gridSpotsLocations.end(), mirror);
    // A mirror that is registered on no cell is left out of the trace.
    if (at == gridSpotsLocations.end()) continue;
    // Hidden mirrors are passed on too, with their active flag, so the trace can tell them apart.
    b.mirrors.push_back(ReflectionBoard::Mirror{static_cast<int>(at - gridSpotsLocations.begin()), mirrorYaw(*mirror),
                                                mirror->activeSelf()});
  }
  // During a drag the mirror may be between two cells; the index, the line of travel and the
  // distance to the nearest point describe that to the trace.
  b.drag = ReflectionBoard::Drag{activeMirror.index, activeMirror.Coordinates2D, iDistance};
  b.pairCount = gemTotalCount;
  return b;
}

// Logic goes first because drawing picks the end gems' colours from solution; the other way round
// they would follow the previous trace.
void Reflection::recomputeBeams() {
  laserBeamsLogic();
  laserBeamsRender();
}

void Reflection::laserBeamsLogic() { solution = board().trace().lit; }

// Creates one group of segments per start gem, once, so drawing only moves, scales and toggles
// objects that already exist.
void Reflection::setLaserBeams() {
  for (int s = 0; s < ReflectionBoard::SPOTS; ++s) {
    const GemData& gem = gemSpotsLocations[static_cast<std::size_t>(s)];
    if (!gem.gemGO || gem.type != GemType::Beginning) continue;
    GameObject* group = GameObject::create(std::string("lasers_") + kLaserColourNames[static_cast<int>(gem.color)]);
    group->transform()->setPosition(laserSpace->transform()->position());
    group->transform()->setRotation(laserSpace->transform()->rotation());
    group->transform()->setParent(laserSpace->transform(), true);
    for (int i = 0; i < SEGMENTS_PER_BEAM; ++i) placeNewLaserBeam(gem.color, group, i);
  }
  // Group c becomes child c: passes over the children until one moves nothing.
  engine::Transform* holder = laserSpace->transform();
  for (bool moved = true; moved;) {
    moved = false;
    for (int i = 0; i < holder->childCount(); ++i) {
      engine::Transform* child = holder->getChild(i);
      const std::string& name = child->gameObject()->name();
      // "lasers_Blue" yields "Blue", which is index 1 and so the wanted sibling position.
      const std::string colour = name.substr(name.find('_') + 1);
      const auto at = std::find(std::begin(kLaserColourNames), std::end(kLaserColourNames), colour);
      const int want = static_cast<int>(at - std::begin(kLaserColourNames));
      if (at != std::end(kLaserColourNames) && child->getSiblingIndex() != want) {
        // getNextLaserBeam and drawBeam fetch a group as child number colour, while the groups
        // were created in spot order. Moving one child shifts others, hence the repeated passes.
        child->setSiblingIndex(want);
        moved = true;
      }
    }
  }
}

GameObject* Reflection::placeNewLaserBeam(GemColor color, GameObject* parent, int index) {
  GameObject* segment =
      engine::instantiate(laserBeamGO.get(), laserSpace->transform()->position(), engine::Quaternion::identity,
                          parent->transform());
  // Zero scale keeps a new segment invisible until drawBeam gives it a length.
  segment->transform()->setLocalScale(Vector3::zero);
  setColor(segment, gemColorsRGB[static_cast<std::size_t>(color)]);
  segment->setName("laser_" + std::to_string(index));
  return segment;
}

// Places segment number nextLaserIndex of a colour at a position, facing a direction, and switches
// it on. Its length is still that of the last use, so the caller must set the scale. Null means
// the group has no such segment.
GameObject* Reflection::getNextLaserBeam(GemColor color, Direction direction, const Vector3& position, int nextLaserIndex) {
  const int c = static_cast<int>(color);
  engine::Transform* group = laserSpace->transform()->getChild(c);
  if (!group || nextLaserIndex >= group->childCount()) return nullptr;
  GameObject* segment = group->getChild(nextLaserIndex)->gameObject();
  engine::Transform* t = segment->transform();
  // The direction's numeric value is used as a count of quarter turns, so renumbering the enum
  // would turn the drawn beams.
  t->setLocalRotation(engine::Quaternion::euler(0.0f, static_cast<float>(static_cast<int>(direction) * 90), 0.0f));
  // Each colour is shifted by a different amount along the segment's up axis, 0.005 for colour 0
  // up to 0.008 for colour 3, so beams of two colours that overlap do not lie in one plane.
  t->setPosition(position - t->up() * (0.005f + 0.001f * static_cast<float>(c)));
  segment->setActive(true);
  return segment;
}

void Reflection::stretch(GameObject* segment, float length) {
  engine::Transform* t = segment->transform();
  // The width has to be measured at scale 1, otherwise the previous frame's stretch would be part
  // of it. With a width of 0.02, a length of 0.1 gives a scale of 5.
  t->setLocalScale(Vector3::one);
  const engine::Renderer* renderer = segment->getComponent<engine::Renderer>();
  const float width = renderer ? renderer->bounds().size().x : 0.0f;
  // A segment with no renderer or no width gets length 0, which avoids a division by zero.
  t->setLocalScale(Vector3(width > 0.0f ? length / width : 0.0f, 1.0f, 1.0f));
}

float Reflection::lengthToSide(const Vector3& from, Direction direction, bool toEdge) const {
  const int side = laserSideOf(direction);
  const Vector3 b = boundariesGem[static_cast<std::size_t>(side)]->transform()->position();
  // The factor scales the marker's world coordinate, not the length. With a top marker at y 0.5
  // and a start at y 0.4, the length is 0.1 to the spots and 0.11 to the edge.
  const float factor = toEdge ? boundariesDomain[static_cast<std::size_t>(side)] : 1.0f;
  return laserHorizontal(direction) ? std::fabs(from.x - b.x * factor) : std::fabs(from.y - b.y * factor);
}

// Lays out a beam from its start gem, using one more segment than the mirrors it meets: with a
// single mirror, segment 0 runs to it, segment 1 leaves it, and segments 2 to 9 are switched off.
void Reflection::drawBeam(const ReflectionBoard::Beam& beam) {
  const GemData& gem = gemSpotsLocations[static_cast<std::size_t>(beam.spot)];
  const auto along = [](Direction d, const Vector3& a, const Vector3& b) {
    return laserHorizontal(d) ? std::fabs(a.x - b.x) : std::fabs(a.y - b.y);
  };
  const auto mirrorAt = [this](int cell) { return gridSpotsLocations[static_cast<std::size_t>(cell)]; };
  int n = 0;
  Direction d = ReflectionBoard::shootingDirection(beam.spot);
  Vector3 p = gem.gemGO->transform()->position();
  GameObject* segment = getNextLaserBeam(beam.color, d, p, n);
  if (beam.mirrors.empty()) {
    if (segment) {
      const int facing = ReflectionBoard::gemsOnTheSameLine()[static_cast<std::size_t>(beam.spot)];
      const bool gemFacing = gemSpotsLocations[static_cast<std::size_t>(facing)].gemGO != nullptr;
      // A beam that meets no mirror crosses the whole board, so a fixed scale is enough; it
      // depends only on whether a gem stands on the facing spot.
      segment->transform()->setLocalScale(
          Vector3(gemFacing ? LASER_SCALE_MEASURE_TO_GEM : LASER_SCALE_MEASURE_MAX, 1.0f, 1.0f));
    }
  } else {
    // One segment up to each mirror met, then the last one away from it; a beam stops being
    // drawn at its tenth segment.
    for (std::size_t k = 0; k < beam.mirrors.size() && segment; ++k) {
      GameObject* mirror = mirrorAt(beam.mirrors[k]);
      stretch(segment, along(d, p, mirror->transform()->position()));
      ++n;
      // The next segment starts at the mirror, so the position moves on only after the segment
      // leading there has been stretched.
      p = mirror->transform()->position();
      const Direction arriving = d;
      d = ReflectionBoard::reflect(arriving, mirrorYaw(*mirror));
      segment = n < SEGMENTS_PER_BEAM ? getNextLaserBeam(beam.color, d, p, n) : nullptr;
      if (!segment) break;
      // Another mirror follows, and the next pass stretches this segment up to it; only the last
      // segment runs on to the side.
      if (k + 1 < beam.mirrors.size()) continue;
      // The dragged mirror between points throws its reflection to the board's edge; otherwise
      // the beam ends at the line of spots when a gem stands on its exit spot.
      const bool toEdge =
          beam.endsAtDragged || !gemSpotsLocations[static_cast<std::size_t>(beam.exitSpot)].gemGO;
      stretch(segment, lengthToSide(p, d, toEdge));
    }
  }
  engine::Transform* group = laserSpace->transform()->getChild(static_cast<int>(beam.color));
  // Segments left over from a longer beam of an earlier frame would otherwise remain visible.
  for (int i = n + 1; group && i < std::min(group->childCount(), SEGMENTS_PER_BEAM); ++i) {
    group->getChild(i)->gameObject()->setActive(false);
  }
}

void Reflection::laserBeamsRender() {
  const ReflectionBoard::Trace trace = board().trace();
  std::size_t next = 0;
  for (int s = 0; s < ReflectionBoard::SPOTS; ++s) {
    const GemData& gem = gemSpotsLocations[static_cast<std::size_t>(s)];
    if (!gem.gemGO) continue;
    if (gem.type == GemType::Beginning) {
      // Beams are matched to start gems by order alone, so the trace must list them by ascending
      // spot number, as this loop meets them.
      if (next < trace.beams.size()) drawBeam(trace.beams[next++]);
    } else {
      gemColorChange(s, gem.color);
    }
  }
}

// Sets the colour an end gem should fade to and queues it; fadeGems does the actual change over
// the following frames.
void Reflection::gemColorChange(int indexGem, GemColor color) {
  GemData& gem = gemSpotsLocations[static_cast<std::size_t>(indexGem)];
  const auto c = static_cast<std::size_t>(color);
  const bool lit = gem.solutionIndex >= 0 && gem.solutionIndex < static_cast<int>(solution.size()) &&
                   solution[static_cast<std::size_t>(gem.solutionIndex)];
  const engine::Color& want = lit ? gemLitColorsRGB[c] : gemColorsRGB[c];
  // Rendering runs on every drag frame, so an unchanged target ends here and does not queue a gem
  // that has already finished.
  if (laserSameColour(gem.targetColor, want)) return;
  gem.targetColor = want;
  // A gem whose target flips in mid-fade is already queued. A second entry would fade it twice per
  // frame.
  if (std::find(gemsForColorChange.begin(), gemsForColorChange.end(), indexGem) == gemsForColorChange.end()) {
    gemsForColorChange.push_back(indexGem);
  }
}

void Reflection::fadeGems() {
  // The loop walks a copy because it erases finished gems from the original list.
  const std::vector<int> fading = gemsForColorChange;
  for (const int spot : fading) {
    const GemData& gem = gemSpotsLocations[static_cast<std::size_t>(spot)];
    const engine::Color current = getColor(gem.gemGO);
    // The check precedes the step, so a gem that reaches its colour in this frame leaves the list
    // in the next one.
    if (!laserSameColour(current, gem.targetColor)) {
      setColor(gem.gemGO, moveColorTo(current, gem.targetColor, FADE_SPEED * engine::Time::deltaTime()));
    } else {
      gemsForColorChange.erase(std::find(gemsForColorChange.begin(), gemsForColorChange.end(), spot));
    }
  }
}

// Works out which grid lines the mirror in hand may travel. It runs once per touch, which is
// enough because the other mirrors stay put during a drag.
void Reflection::updatePointLines() {
  pointLinesUpdated.clear();
  const auto closed = [this](int cell) {
    GameObject* mirror = gridSpotsLocations[static_cast<std::size_t>(cell)];
    // The mirror in hand is skipped, otherwise it would close every line that leaves its own cell.
    return mirror && mirror != activeMirror.mirrorGO && mirror->activeSelf();
  };
  for (const auto& line : ReflectionBoard::pointLinesInitial()) {
    // A closed line is overwritten with -1, -1 and not removed, so the open lines keep their index
    // in the list.
    pointLinesUpdated.push_back(closed(line[0]) || closed(line[1]) ? engine::Vector2Int(-1, -1)
                                                                   : engine::Vector2Int(line[0], line[1]));
  }
}

void Reflection::update(ScriptableUpdateInfo& info) {
  if (!ready_) return;  // init refused the board
  switch (info.e) {
    case ScriptableEvent::TouchDown:
      touchDown(info);
      break;
    case ScriptableEvent::TouchInterrupt:
      touchInterrupt();
      break;
    case ScriptableEvent::TouchUp:
      if (activeMirrorIsSelected) {
        // Letting go does not end the hold: the mirror stays active and snapStep brings it to the
        // nearest cell over the next frames.
        snapping = true;
        iPoint = iClosest;
      }
      break;
    case ScriptableEvent::Update:
      frame(info);
      break;
    default:
      break;
  }
}

// Starts a drag if the first hit is a mirror. Touches during a snap are ignored, because they
// would replace the active mirror before it is registered on its cell.
void Reflection::touchDown(const ScriptableUpdateInfo& info) {
  if (snapping || info.hits.empty() || !info.hits.front().collider) return;
  const GameObject* hit = info.hits.front().collider->gameObject();
  const auto at = std::find(gridSpotsLocations.begin(), gridSpotsLocations.end(), hit);
  // Empty cells hold null, so a null hit would be found on the first of them; the test for null
  // prevents that.
  if (!hit || at == gridSpotsLocations.end()) return;
  const int cell = static_cast<int>(at - gridSpotsLocations.begin());
  activeMirror.index = cell;
  activeMirror.mirrorGO = *at;
  activeMirror.Coordinates2D.reset();
  activeMirrorIsSelected = true;
  // startPoint stays fixed for the whole drag, while activeMirror.index follows the mirror from
  // cell to cell. touchInterrupt needs the fixed one to undo the drag.
  iPoint = startPoint = cell;
  iLine = -1;
  // Until the first drag frame the nearest point is the mirror's own cell.
  iClosest = startPoint;
  updatePointLines();
}

void Reflection::touchInterrupt() {
  if (!activeMirrorIsSelected) return;
  GameObject* mirror = activeMirror.mirrorGO;
  // Clear first, then set: if the mirror never left its cell both indices are equal, and the
  // reverse order would wipe its entry.
  gridSpotsLocations[static_cast<std::size_t>(activeMirror.index)] = nullptr;
  gridSpotsLocations[static_cast<std::size_t>(startPoint)] = mirror;
  mirror->transform()->setPosition(gridSpotsGOs[static_cast<std::size_t>(startPoint)]->transform()->position());
  clearActiveMirror();
  recomputeBeams();
}

void Reflection::clearActiveMirror() {
  activeMirror.index = -1;
  activeMirror.mirrorGO = nullptr;
  activeMirrorIsSelected = false;
  snapping = false;
}

// The old cell is emptied before the new one is filled, so registering the mirror on the cell it
// already has leaves it in place.
void Reflection::registerActiveMirror(int cell) {
  gridSpotsLocations[static_cast<std::size_t>(activeMirror.index)] = nullptr;
  gridSpotsLocations[static_cast<std::size_t>(cell)] = activeMirror.mirrorGO;
  activeMirror.index = cell;
}

void Reflection::frame(const ScriptableUpdateInfo& info) {
  // Runs once, when the last missing item is in and the puzzle is in focus. The beams are
  // recomputed because revealed mirrors now take part in the trace.
  if (inFocus && missingItems.empty() && !piecesShown) {
    for (GameObject* mirror : gridSpotsLocations) {
      if (mirror) mirror->setActive(true);
    }
    recomputeBeams();
    piecesShown = true;
  }
  if (snapping) {
    snapStep(info);
  } else if (activeMirrorIsSelected) {
    // Being lit is not enough: this branch is reached only with no mirror held or snapping, and
    // the empty queue means the fades have ended. A beam that merely sweeps over the last gem
    // during a drag does not finish the puzzle.
    dragStep(info);
  } else if (std::all_of(solution.begin(), solution.end(), [](bool lit) { return lit; }) && gemsForColorChange.empty()) {
    if (laserSound) {
      CorvelAudio::stop(laserSound);
      laserSound = nullptr;
    }
    finished = true;
  }
  fadeGems();
  if (!inFocus) {
    if (laserSound) {
      if (CorvelAudio::isPlaying(laserSound)) CorvelAudio::stop(laserSound);
      laserSound = nullptr;
    }
  } else if (!finished && !laserSound && info.audioLib) {
    // The loop starts on the first focused frame and again after focus returns, since losing focus
    // clears the reference.
    laserSound = CorvelAudio::play2D(info.audioLib->laserLoop, 0.0f);
  }
}

void Reflection::snapStep(const ScriptableUpdateInfo&) {
  engine::Transform* mirror = activeMirror.mirrorGO->transform();
  const Vector3 target = gridSpotsGOs[static_cast<std::size_t>(iClosest)]->transform()->position();
  if (!laserSamePosition(mirror->position(), target)) {
    mirror->setPosition(Vector3::moveTowards(mirror->position(), target, SNAP_SPEED * engine::Time::deltaTime()));
  } else {
    if (iClosest != activeMirror.index) registerActiveMirror(iClosest);
    clearActiveMirror();
    stopDragSound();
  }
  recomputeBeams();
}

void Reflection::dragStep(const ScriptableUpdateInfo& info) {
  // The room always sends a drag frame with its touch; without one nothing moves.
  if (!info.input) return;
  GameObject* mirror = activeMirror.mirrorGO;
  const engine::Vector2 delta = info.input->frameDeltaRel;
  // Finger movement becomes a world-space move on the board: a delta of 0.1, 0.1 gives -0.05 along
  // right and 0.0385 along forward.
  const Vector3 m = (transform()->right() * -delta.x + transform()->forward() * (DRAG_UP_SCALE * delta.y)) * DRAG_SCALE;
  iDistance = -1.0f;
  std::vector<GameObject*> points(gridSpotsGOs.begin(), gridSpotsGOs.end());
  Vector3 moved;
  // The marker list is in cell order, so the returned point is also a cell number. iPoint and
  // iLine carry the position on the grid from one frame to the next.
  iClosest = dragAlongFork(points, mirror, ReflectionBoard::linesFromPoints(), pointLinesUpdated, nullptr,
                           movementInSliderSpace(*mirror, m), iPoint, iLine, moved, iDistance, TURN_RADIUS);
  const int width = gridPointsHorizontal;
  // Filled here only on the first drag frame after a touch. Cell 6 on a board 4 wide is column 2,
  // row 1.
  if (!activeMirror.Coordinates2D) activeMirror.Coordinates2D = std::array<int, 2>{iClosest % width, iClosest / width};
  if (moved.magnitude() > 0.0f) {
    playDragSound(info);
  } else {
    stopDragSound();
  }
  // A still frame leaves Coordinates2D alone, so a mirror held between two cells keeps the line it
  // was travelling on.
  if (moved.magnitude() < SAME) {
    activeMirror.movement = 0;
  } else {
    // The axis on the board as it stands in the world: rows along x, columns along y.
    const Vector3 world = mirror->transform()->parent()->transformVector(moved);
    activeMirror.movement = std::fabs(world.x) > std::fabs(world.y) ? 1 : 2;
    // Between cells only one coordinate is certain. Near cell 6, a horizontal move gives -1, 1 and
    // a vertical move gives 2, -1.
    activeMirror.Coordinates2D = activeMirror.movement == 1 ? std::array<int, 2>{-1, iClosest / width}
                                                            : std::array<int, 2>{iClosest % width, -1};
    // Close enough to a point, the mirror counts as standing on that cell, so both coordinates are
    // known and it is registered there while still in hand.
    if (iDistance <= ReflectionBoard::AT_POINT) {
      activeMirror.Coordinates2D = std::array<int, 2>{iClosest % width, iClosest / width};
      registerActiveMirror(iClosest);
    }
  }
  recomputeBeams();
}

void Reflection::playDragSound(const ScriptableUpdateInfo& info) {
  // Called on every moving frame, so a sound that is still playing is left to run and not started
  // again.
  if (CorvelAudio::isPlaying(mirrorDragSound) || !info.audioLib) return;
  mirrorDragSound = CorvelAudio::play2D(info.audioLib->mazeDrag, 0.0f);
}

void Reflection::stopDragSound() {
  if (!mirrorDragSound || !CorvelAudio::isPlaying(mirrorDragSound)) return;
  CorvelAudio::stop(mirrorDragSound);
  mirrorDragSound = nullptr;
}

void Reflection::DEBUG_Solve() {
  if (laserSound) CorvelAudio::stop(laserSound);
  laserSound = nullptr;
}
