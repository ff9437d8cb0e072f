// The colour-chain play: chains dragged through gems, clears with their falling gems, the solved
// test and the undo.
#include <cstdlib>

#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "puzzles/grid/dots.h"
#include "room/room_shared.h"
#include "room/seg_scriptable.h"

namespace {

constexpr float kDotsPoofSeconds = 0.9f;
constexpr float kDotsFallSpeed = 0.6f;  // world units per second

// Blue, with value 1, uses slot 0. Empty would wrap around to a huge index, so callers must pass a
// gem's colour.
std::size_t dotsSlot(GemColor color) { return static_cast<std::size_t>(color) - 1; }

}  // namespace

bool Dots::pointIsAlreadyInConnectedList(int X, int Y) const {
  for (const GridPoint* point : connectedPoints) {
    if (point->X == X && point->Y == Y) return true;
  }
  return false;
}

bool Dots::isPointNeighbour(int X, int Y, GemColor color) const {
  if (connectedPoints.empty()) return false;
  const GridPoint& last = *connectedPoints.back();
  return std::abs(X - last.X) + std::abs(Y - last.Y) == 1 && color == last.color;
}

void Dots::instantiateNewLine() {
  if (connectedPoints.size() < 2 || !lineRaw) return;
  const GridPoint& p = *connectedPoints[connectedPoints.size() - 2];
  const GridPoint& q = *connectedPoints.back();
  if (!p.gemGO) return;
  // The angle follows from where q lies relative to p: 0 for the next column, 180 for the previous
  // one, 270 for the row below and 90 for the row above.
  float angle = 0.0f;  // q one column further
  if (q.Y == p.Y - 1) angle = 180.0f;
  if (q.X == p.X + 1) angle = 270.0f;
  if (q.X == p.X - 1) angle = 90.0f;
  engine::Transform* gem = p.gemGO->transform();
  // The link is a child of the earlier gem and turned relative to it, so it is destroyed together
  // with that gem.
  engine::GameObject* link =
      engine::instantiate(lineRaw.get(), gem->position(),
                          gem->rotation() * engine::Quaternion::angleAxis(angle, engine::Vector3::up), gem);
  link->setActive(true);
  linesOnGrid.emplace_back(link);
}

// Leaves the gems' colours alone. A caller whose gems stay on the board must call unhighlightChain
// first, because the list it walks is emptied here.
void Dots::stopConnectingDots() {
  connectedPoints.clear();
  // A link whose gem a clear destroyed went with it.
  for (const engine::Ref<engine::GameObject>& link : linesOnGrid) {
    if (link) engine::destroy(link.get());
  }
  linesOnGrid.clear();
  connecting = false;
}

DotsBoard Dots::board() const {
  DotsBoard colours;
  for (std::size_t r = 0; r < gridPoints.size() && r < DotsBoard::SIDE; ++r) {
    for (std::size_t c = 0; c < gridPoints[r].size() && c < DotsBoard::SIDE; ++c) colours.cells[r][c] = gridPoints[r][c].color;
  }
  return colours;
}

Dots::GridPoint* Dots::touchedPoint(const ScriptableUpdateInfo& info) {
  // Only the first hit counts, so anything in front of a gem hides it from the touch.
  if (info.hits.empty() || !info.hits.front().collider) return nullptr;
  const engine::Transform* hit = info.hits.front().collider->transform();
  for (std::vector<GridPoint>& row : gridPoints) {
    for (GridPoint& point : row) {
      if (point.gemGO && point.gemGO->transform() == hit) return &point;
    }
  }
  return nullptr;
}

void Dots::playChainSound(ScriptableUpdateInfo& info, float spacing) const {
  if (info.audioLib) CorvelAudio::play2D(info.audioLib->connectTheDots, spacing);
}

void Dots::unhighlightChain() {
  for (GridPoint* point : connectedPoints) {
    // The Empty test also protects dotsSlot, which has no slot for that colour.
    if (point->gemGO && point->color != GemColor::Empty) setColor(point->gemGO.get(), colorNormal[dotsSlot(point->color)]);
  }
}

void Dots::beginChain(ScriptableUpdateInfo& info) {
  // frame holds this flag while gems are on their way down.
  if (animating) return;
  GridPoint* point = touchedPoint(info);
  if (!point) return;
  connectedPoints = {point};
  setColor(point->gemGO.get(), colorHighlight[dotsSlot(point->color)]);
  linesOnGrid.clear();
  connecting = true;
  playChainSound(info, soundSpacing);
}

void Dots::extendOrShortenChain(ScriptableUpdateInfo& info) {
  if (!connecting || info.hits.empty()) return;
  GridPoint* point = touchedPoint(info);
  if (!point) return;
  if (!pointIsAlreadyInConnectedList(point->X, point->Y)) {
    // A gem of another colour, or one that does not touch the chain's end, is ignored and the
    // chain stays as it was.
    if (!isPointNeighbour(point->X, point->Y, point->color)) return;
    connectedPoints.push_back(point);
    setColor(point->gemGO.get(), colorHighlight[dotsSlot(point->color)]);
    // Must follow the push, since the link is drawn between the last two cells of the chain.
    instantiateNewLine();
    playChainSound(info, soundSpacing);
    return;
  }
  // The finger went back one step; a cell further back changes nothing.
  if (connectedPoints.size() < 2 || connectedPoints[connectedPoints.size() - 2] != point) return;
  GridPoint* last = connectedPoints.back();
  // Done before the pop, while the cell leaving the chain is still known as its last.
  if (last->gemGO) setColor(last->gemGO.get(), colorNormal[dotsSlot(last->color)]);
  connectedPoints.pop_back();
  if (!linesOnGrid.empty()) {
    // The link hangs on the gem that stays in the chain, so it has to be destroyed explicitly.
    if (linesOnGrid.back()) engine::destroy(linesOnGrid.back().get());
    linesOnGrid.pop_back();
  }
  playChainSound(info, soundSpacing);
}

void Dots::releaseChain(ScriptableUpdateInfo& info) {
  if (!connecting) return;
  if (static_cast<int>(connectedPoints.size()) < MIN_CONNECTION_NUMBER) {
    unhighlightChain();
    stopConnectingDots();
    return;
  }
  // The order matters: clearChain needs the list of chained cells and empties their colours,
  // letGemsFall works from those emptied colours, and only then may the list be dropped.
  clearChain(info);
  letGemsFall();
  stopConnectingDots();
}

void Dots::clearChain(ScriptableUpdateInfo& info) {
  if (info.audioLib) CorvelAudio::play2D(info.audioLib->connectTheDotsPoof, 0.0f);
  // Taken before any colour is emptied, so the undo returns to the board as it stood before this
  // clear.
  ColorGrid snapshot(gridPoints.size());
  for (std::size_t r = 0; r < gridPoints.size(); ++r) {
    for (const GridPoint& point : gridPoints[r]) snapshot[r].push_back(point.color);
  }
  // At the limit of five the oldest board makes room: a sixth clear drops the board kept by the
  // first. Undoing past the five kept then goes straight to the starting board.
  if (static_cast<int>(gridPointsUndo.size()) >= UNDO_CAPACITY) gridPointsUndo.erase(gridPointsUndo.begin());
  gridPointsUndo.push_back(std::move(snapshot));

  engine::GameObject* poofTemplate = info.prefabs ? info.prefabs->particleSmallPoof.get() : nullptr;
  for (GridPoint* point : connectedPoints) {
    point->color = GemColor::Empty;
    if (!point->gemGO) continue;
    if (poofTemplate) {
      engine::GameObject* poof = engine::instantiate(poofTemplate, mainHolder->transform());
      // The poof and the gem are both children of mainHolder, so the local position can be copied
      // directly.
      poof->transform()->setLocalPosition(point->gemGO->transform()->localPosition());
      engine::destroy(poof, kDotsPoofSeconds);
    }
    engine::destroy(point->gemGO.get());
    point->gemGO = nullptr;
  }
}

void Dots::letGemsFall() {
  DotsBoard colours = board();
  // The colours were emptied already: the board's clear of no cells is its gravity alone.
  for (const DotsFall& fall : colours.clear({})) {
    GridPoint& from = gridPoints[static_cast<std::size_t>(fall.from.row)][static_cast<std::size_t>(fall.from.column)];
    GridPoint& to = gridPoints[static_cast<std::size_t>(fall.to.row)][static_cast<std::size_t>(fall.to.column)];
    // The grid is updated at once while the object stays where it is; frame then moves it to its
    // new cell. The falls must be applied in the order given, as a later one may land on a cell
    // that an earlier one has left.
    to.gemGO = from.gemGO;
    to.color = from.color;
    from.gemGO = nullptr;
    from.color = GemColor::Empty;
    // Stores the address of a grid cell, which stays valid only because the grid is not resized
    // during play.
    animationList.push_back(&to);
  }
}

void Dots::frame() {
  if (inFocus && missingItems.empty() && !piecesShown) {
    for (std::vector<GridPoint>& row : gridPoints) {
      for (GridPoint& point : row) {
        if (point.gemGO) point.gemGO->setActive(true);
      }
    }
    piecesShown = true;
  }
  if (animationList.empty()) {
    animating = false;
    bool bottomEmpty = true;
    // After a fall no gem stands above a gap, so an empty bottom row means an empty board. A
    // hidden gem still counts, since its reference is set. The test runs only when nothing is left
    // to fall.
    for (const GridPoint& point : gridPoints.back()) bottomEmpty = bottomEmpty && !point.gemGO;
    if (bottomEmpty) finished = true;
    return;
  }
  animating = true;
  // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 0.02
  // seconds moves a gem 0.012 units.
  const float step = engine::Time::deltaTime() * kDotsFallSpeed;
  std::vector<GridPoint*> falling;
  for (GridPoint* point : animationList) {
    // A cell whose gem is gone has nothing left to move.
    if (!point->gemGO) continue;
    engine::Transform* gem = point->gemGO->transform();
    const engine::Vector3 target = point->pointGO->transform()->position();
    gem->setPosition(engine::Vector3::moveTowards(gem->position(), target, step));
    // Compares for exact equality, so it relies on moveTowards ending on the target itself; a gem
    // that has arrived drops out of the list.
    if (gem->position() != target) falling.push_back(point);
  }
  animationList = std::move(falling);
}

void Dots::update(ScriptableUpdateInfo& info) {
  if (gridPoints.empty()) return;  // never laid out
  switch (info.e) {
    case ScriptableEvent::TouchDown: beginChain(info); break;
    case ScriptableEvent::TouchMove: extendOrShortenChain(info); break;
    case ScriptableEvent::TouchUp: releaseChain(info); break;
    case ScriptableEvent::TouchInterrupt:
      // An interrupted touch clears nothing. The colours are restored first, while the chain still
      // lists its gems.
      unhighlightChain();
      stopConnectingDots();
      break;
    case ScriptableEvent::Update: frame(); break;
  }
}

void Dots::reset() {
  if (gridPoints.empty()) return;  // never laid out
  // A chain under another finger ends first: its release would clear cells of replaced gems.
  if (connecting) stopConnectingDots();
  ColorGrid colours = initialGrid;
  if (!gridPointsUndo.empty()) {
    // The kept board is taken off the list, so each press goes one clear further back. Once the
    // list is empty, every press gives the starting colours again.
    colours = std::move(gridPointsUndo.back());
    gridPointsUndo.pop_back();
  }
  for (std::size_t r = 0; r < gridPoints.size() && r < colours.size(); ++r) {
    for (std::size_t c = 0; c < gridPoints[r].size() && c < colours[r].size(); ++c) {
      GridPoint& point = gridPoints[r][c];
      // Every gem is replaced, including those whose colour does not change, so none is left at a
      // position halfway through a fall.
      if (point.gemGO) engine::destroy(point.gemGO.get());
      point.gemGO = nullptr;
      point.color = colours[r][c];
    }
  }
  for (std::vector<GridPoint>& row : gridPoints) {
    for (GridPoint& point : row) {
      // New gems are created at their cells. An entry still in animationList therefore finds its
      // gem already on target, or no gem, and the next frame drops it.
      if (point.color != GemColor::Empty) placeGem(point, point.color);
    }
  }
}
