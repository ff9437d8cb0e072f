/*
 * Sets up a carved maze from scene objects and lets a finger drag the token through it. import
 * collects the anchors and templates, init carves the board and copies walls from its record, and
 * update then runs on touch events and frames. Anchors, grid entries and network points share one
 * numbering, x + y * width, so an index from the drag can be used for each of them. iClosest links
 * the frames: the drag sets it, and the next frame settles the token there.
 */
#include "puzzles/grid/maze.h"

#include <charconv>
#include <string>

#include "engine/object/instantiate.h"
#include "engine/time.h"
#include "framework/touch/touch_target.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(Maze)

using engine::Vector3;

namespace {

// An authored size: a decimal number, 0 for anything else (then refused as unsupported).
int parseMazeSize(const std::vector<std::string>& properties, std::size_t index) {
  if (index >= properties.size()) return 0;
  const std::string& text = properties[index];
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be used up, so "12a" gives 0, as do "-3" and a number too large for an
  // int.
  return error == std::errc{} && end == text.data() + text.size() && value > 0 ? value : 0;
}

bool nameMentions(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

}  // namespace

void Maze::import(const ScriptableImportInfo& info) {
  sphereCast = true;
  canBeReset = false;
  isDiscarded = true;
  width = parseMazeSize(info.properties, 0);
  height = parseMazeSize(info.properties, 1);
  if (!MazeBoard::supports(width, height)) {
    MazeBoard::logUnsupported(width, height);
    empties.clear();
    return;
  }
  // One empty slot per cell: surplus anchors are ignored below, and a missing one leaves a null
  // that complete() refuses.
  empties.assign(static_cast<std::size_t>(width * height), {});
  if (transform()->childCount() == 0) return;
  engine::Transform* parts = transform()->getChild(0);
  std::size_t anchors = 0;
  for (int i = 0; i < parts->childCount(); ++i) {
    engine::GameObject* child = parts->getChild(i)->gameObject();
    const std::string& name = child->name();
    // The tests run in this order and are case-sensitive. A child that matches none of the names
    // is taken as the wall, and with several matches for a template the last one stays.
    if (nameMentions(name, "mazeEmp")) {
      if (anchors < empties.size()) empties[anchors++] = child;
    } else if (nameMentions(name, "Goal")) {
      rawGoal = child;
    } else if (nameMentions(name, "Token")) {
      rawToken = child;
    } else if (nameMentions(name, "Fill")) {
      rawFill = child;
    } else {
      rawWall = child;
    }
  }
  if (rawToken) TouchTarget::add(rawToken, TTAction::Interaction, seg, this, false);
  // Later code indexes the anchors by cell number, so they have to be in that order from here on.
  Utility::sortArrayElementsByLastDigit(empties);
}

// The scene data may be partial after import, so init asks here before it dereferences an anchor
// or template.
bool Maze::complete() const {
  if (!MazeBoard::supports(width, height) || empties.size() != static_cast<std::size_t>(width * height)) return false;
  for (const auto& anchor : empties) {
    if (!anchor) return false;
  }
  return rawToken && rawWall && rawGoal && rawFill;
}

void Maze::init(ScriptableInitInfo& info) {
  // Under two cells there is no goal apart from the start: refused before any draw.
  if (!complete()) {
    MazeBoard::logUnsupported(width, height);
    return;
  }
  board.generate(info.randomRange, width, height);
  // Needs the record that generate has just filled, and reads the anchors' positions for the
  // copies.
  mazePuzzleBuildWalls(board.currentSet);
  // -1 means the token is on no line yet; it rests on a point.
  iLine = -1;
  iPoint = iClosest = startPosition = board.startPoint();
  movement = Vector3::zero;
  rawToken->transform()->setPosition(empties[0]->transform()->position());
  rawGoal->transform()->setPosition(empties[static_cast<std::size_t>(board.goalPoint())]->transform()->position());
  // Just the copies belong to the maze, so the templates are hidden once the copies are made.
  rawWall->setActive(false);
  rawFill->setActive(false);
}

// An inner wall lies between two cells that both record it. Taking the north flag where y > 0 and
// the west flag where x > 0 places it once and leaves out the outer border.
void Maze::mazePuzzleBuildWalls(const MazeBoard::Record& currentSet) {
  const int w = currentSet.back()[2];
  const int h = currentSet.back()[3];
  const auto anchor = [&](int x, int y) { return empties[static_cast<std::size_t>(x + y * w)]->transform()->position(); };
  const engine::Quaternion wallRotation = rawWall->transform()->rotation();
  const auto place = [&](engine::GameObject* original, const Vector3& position, const engine::Quaternion& rotation) {
    engine::GameObject* copy = engine::instantiate(original, position, rotation);
    copy->transform()->setParent(transform(), true);
    // Set after the parenting, because a local scale is relative to the parent.
    copy->transform()->setLocalScale(Vector3::one);
  };
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      const Vector3 p = anchor(x, y);
      // The record runs down columns while the anchors run along rows: in a 3 x 2 maze, cell (1,
      // 0) is record entry 2 but anchor 1.
      const std::vector<int>& walls = currentSet[static_cast<std::size_t>(x * h + y)];
      if (y > 0) {
        const Vector3 m = (p + anchor(x, y - 1)) / 2.0f;
        // m.y - p.y is half the spacing in y and is used as half the spacing in x, so this relies
        // on square cells. If it is 0.1, the filler sits at m.x - 0.1. A 3 x 2 maze gets 2 * 1 = 2
        // fillers.
        if (x < w - 1) place(rawFill, Vector3(m.x - (m.y - p.y), m.y, m.z), wallRotation);
        if (walls[0]) place(rawWall, m, wallRotation * engine::Quaternion::angleAxis(90.0f, Vector3::forward));
      }
      if (x > 0 && walls[3]) place(rawWall, (p + anchor(x - 1, y)) / 2.0f, wallRotation);
    }
  }
}

void Maze::update(ScriptableUpdateInfo& info) {
  if (board.currentSet.empty()) return;  // never built
  switch (info.e) {
    case ScriptableEvent::TouchDown: tokenActive = true; return;
    case ScriptableEvent::TouchInterrupt:
      // The token goes back to the cell it last settled in, which need not be the maze's first
      // cell.
      rawToken->transform()->setPosition(empties[static_cast<std::size_t>(startPosition)]->transform()->position());
      tokenActive = false;
      iClosest = iPoint = startPosition;
      // Off the line it was on: a drag that finds no line at the resting point would otherwise
      // slide the token along the old one, through walls.
      iLine = -1;
      return;
    case ScriptableEvent::TouchUp: tokenActive = false; return;
    case ScriptableEvent::TouchMove: return;
    case ScriptableEvent::Update: break;
  }
  engine::Transform* token = rawToken->transform();
  const Vector3 closest = empties[static_cast<std::size_t>(iClosest)]->transform()->position();
  const float d = Vector3::distance(token->position(), closest);
  // Settling waits for the finger to lift, or it would pull against the drag. At 0.3 units a
  // second a 60 Hz frame moves 0.005, so a token within 0.01 is centred in about two frames.
  if (d > 0.0f && d < TOKEN_FINISH_DISTANCE && !tokenActive) {
    // Only a turn pulls the token onto its centre; a straight corridor leaves it.
    if (board.isTurn(iClosest)) {
      token->setPosition(Vector3::moveTowards(token->position(), closest, TOKEN_SETTLE_SPEED * engine::Time::deltaTime()));
    }
    // Also updated in a straight corridor, so an interrupted touch returns the token to the
    // nearest cell it was released at.
    startPosition = iClosest;
  }
  if (info.input && tokenActive) {
    const engine::Vector2 delta = info.input->frameDeltaRel;
    movement = (transform()->right() * -delta.x + transform()->up() * (0.77f * delta.y)) * 0.75f;
    std::vector<engine::GameObject*> grid;
    grid.reserve(empties.size());
    for (const auto& anchor : empties) grid.push_back(anchor.get());
    Vector3 moved;
    float distance = 0.0f;
    // The grid is passed in anchor order because point_lines and line_points hold those same
    // numbers.
    iClosest = dragAlongFork(grid, rawToken, board.point_lines, board.line_points, nullptr,
                             movementInSliderSpace(*rawToken, movement), iPoint, iLine, moved, distance,
                             TOKEN_TURN_RADIUS);
  }
  // Tested on frame updates, held or not, since the touch events return earlier.
  if (Vector3::distance(token->position(), rawGoal->transform()->position()) < TOKEN_FINISH_DISTANCE) finished = true;
}

// Sets finished itself, without waiting for the distance test in update, and does so even when the
// token or goal is absent.
void Maze::DEBUG_Solve() {
  if (rawToken && rawGoal) rawToken->transform()->setPosition(rawGoal->transform()->position());
  finished = true;
}
