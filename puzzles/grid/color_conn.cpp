/*
 * Connects the scene's connect-the-colours board to `ColorConnPlay`, which holds the rules.
 * `import` builds one tile per cell marker, `init` then lays out a level on those tiles, and
 * `update` passes touches to the rules, flips tiles and rocks empty faces. The rules change a
 * tile's colour through a sink that ends in `setOtherSideTileColor`; this sets a target angle, and
 * later Update events turn the tile towards it. A board that fails an import check is left empty,
 * and `init` refuses it.
 */
#include "puzzles/grid/color_conn.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "framework/touch/touch_target.h"
#include "room/room_shared.h"

ENGINE_DEFINE_COMPONENT(ColorConn)

namespace {

using engine::GameObject;

constexpr int kColors = ColorConnPlay::COLORS;
constexpr std::size_t kPairs = 7;
// As the last slot of a side, Empty is face 7 on the front and 15 on the back.
constexpr int kEmpty = static_cast<int>(CC_TileColor::Empty);
// The order has to match `CC_TileColor`, because a word's position here is used as its colour
// slot.
constexpr std::array<std::string_view, 8> kColorWords = {"Red", "Green", "Yellow", "Blue",
                                                         "Purple", "Pink", "Navy", "Empty"};

// The part of an object's name before its first full stop.
std::string_view stem(const std::string& name) {
  const std::string_view whole = name;
  return whole.substr(0, whole.find('.'));
}

// An absent property, trailing characters or a number too large for an int all give 0: "7" reads
// as 7, "7x" as 0. `import` refuses a size of 0.
int parseInt(const std::vector<std::string>& properties, std::size_t index) {
  if (index >= properties.size()) return 0;
  const std::string& text = properties[index];
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

// The slot of the first marker colour word the name contains, or -1.
int markerSlot(std::string_view name) {
  for (int c = 0; c < kColors; ++c) {
    if (name.find(kColorWords[static_cast<std::size_t>(c)]) != std::string_view::npos) return c;
  }
  return -1;
}

// A face child: side x 8 + the slot its colour word begins, or -1 for any other child.
int faceIndex(const std::string& name) {
  const std::string_view whole = name;
  const bool front = whole.starts_with("forward");
  // The `min` matters for names shorter than four characters, where `substr` would otherwise
  // throw. "forwardGreen" gives face 1 and "backGreen" 8 + 1 = 9.
  const std::string_view rest = front ? whole.substr(7) : whole.substr(std::min<std::size_t>(4, whole.size()));
  for (std::size_t c = 0; c < kColorWords.size(); ++c) {
    if (rest.starts_with(kColorWords[c])) return (front ? 0 : CC_Tile::SIDE_FACES) + static_cast<int>(c);
  }
  return -1;
}

std::vector<engine::Ref<GameObject>> facesOf(const GameObject& tile) {
  // The list has its full 16 slots from the start, so a face the tile lacks shows up as a null
  // entry.
  std::vector<engine::Ref<GameObject>> faces(CC_Tile::FACES);
  for (int i = 0; i < tile.transform()->childCount(); ++i) {
    GameObject* child = tile.transform()->getChild(i)->gameObject();
    const int face = faceIndex(child->name());
    if (face >= 0) faces[static_cast<std::size_t>(face)] = child;
  }
  return faces;
}

// The cell number in a marker's last two characters, or -1.
int cellNumber(std::string_view name) {
  if (name.size() < 2) return -1;
  const std::string_view digits = name.substr(name.size() - 2);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // "emp07" gives 7, while "emp7" gives -1 because 'p' is one of the last two characters.
  return error == std::errc{} && end == digits.data() + digits.size() ? value : -1;
}

// Flips the tiles and plays the room's open-close sound.
class GlueSink : public ColorConnSink {
 public:
  // A null library makes the sink silent, which `init` uses while it lays out the level.
  explicit GlueSink(const RoomAudioLib* audioLib) : audioLib_(audioLib) {}

  void setOtherSideTileColor(CC_Tile& tile, CC_TileColor color, bool instant) override {
    ColorConn::setOtherSideTileColor(tile, color, instant);
  }
  void playOpenClose(float spacing) override {
    if (audioLib_) CorvelAudio::play2D(audioLib_->fillGridOpenClose, spacing);
  }

 private:
  const RoomAudioLib* audioLib_;
};

}  // namespace

void ColorConn::import(const ScriptableImportInfo& info) {
  canBeReset = false;
  sphereCast = true;
  pointPropsStart.assign(kColors, {});
  pointPropsEnd.assign(kColors, {});
  board.clear();
  const std::string name = gameObject()->name();
  if (transform()->childCount() == 0) {
    engine::logError("ColorConn " + name + ": the board container is missing");
    return;
  }
  engine::Transform* container = transform()->getChild(0);
  GameObject* tileTemplate = nullptr;
  // Markers are collected before any tile is made, since the copies are added under the same
  // container this loop walks.
  std::vector<GameObject*> cells;
  for (int i = 0; i < container->childCount(); ++i) {
    GameObject* child = container->getChild(i)->gameObject();
    const std::string_view part = stem(child->name());
    if (part.starts_with("tile")) {
      tileTemplate = child;
    } else if (part.starts_with("point")) {
      const int slot = markerSlot(part);
      if (slot < 0) continue;
      // A '1' in the name marks the start endpoint. Only the stem is searched, so "point2Red.001"
      // counts as an end marker despite the 1 in its suffix.
      auto& props = part.find('1') != std::string_view::npos ? pointPropsStart : pointPropsEnd;
      props[static_cast<std::size_t>(slot)] = child;
    } else if (part.starts_with("emp") && cellNumber(part) >= 0) {
      cells.push_back(child);
    }
  }
  rowCount = parseInt(info.properties, 1);
  colCount = parseInt(info.properties, 0);
  const bool square = rowCount == colCount;
  if (square && rowCount == 7) {
    requiredDifficulyMin = requiredDifficulyMax = 6;
  } else if (square && rowCount == 6) {
    requiredDifficulyMin = requiredDifficulyMax = 5;
  } else if (square && rowCount == 5) {
    requiredDifficulyMin = 3;
    requiredDifficulyMax = 4;
  } else {
    // Import goes on after this error if both sizes are positive; `init` is where such a board is
    // turned down.
    engine::logError("Unsupported colorconn size");
  }
  // The sizes must be positive before their product becomes an unsigned count for the board.
  if (rowCount <= 0 || colCount <= 0) return;
  // Every cell copies the tile template, so a face it lacks would be missing on every tile.
  if (!tileTemplate) {
    engine::logError("ColorConn " + name + ": the tile template is missing");
    return;
  }
  // The tile loop below uses faces without null checks, so the template has to prove complete
  // first.
  const std::vector<engine::Ref<GameObject>> templateFaces = facesOf(*tileTemplate);
  for (std::size_t f = 0; f < templateFaces.size(); ++f) {
    if (!templateFaces[f]) {
      engine::logError("ColorConn " + name + ": the tile template " + tileTemplate->name() + " has no " +
                       (f < CC_Tile::SIDE_FACES ? "forward" : "back") + std::string(kColorWords[f % CC_Tile::SIDE_FACES]) +
                       " face");
      return;
    }
  }
  board.assign(static_cast<std::size_t>(colCount * rowCount), CC_Tile{});
  std::vector<bool> made(board.size(), false);
  for (GameObject* marker : cells) {
    const int id = cellNumber(stem(marker->name()));
    // Ids are not negative here, because only markers with a number of 0 or more were collected.
    // Of two markers with one number, the first keeps the cell.
    if (static_cast<std::size_t>(id) >= board.size() || made[static_cast<std::size_t>(id)]) {
      engine::logError("ColorConn " + name + ": the cell marker " + marker->name() +
                       (static_cast<std::size_t>(id) >= board.size() ? " is off the board" : " numbers a cell twice"));
      continue;
    }
    CC_Tile tile;
    tile.id = id;
    GameObject* root = engine::instantiate(tileTemplate, container);
    root->transform()->setLocalPosition(marker->transform()->localPosition());
    tile.rootGO = root;
    tile.colliderObject = marker;
    tile.colorGOs = facesOf(*root);
    tile.anim = root->getComponent<AnimatedTransform>();
    TouchTarget::add(marker, TTAction::Interaction, seg, this, false);
    // The touch box takes the size of the front Red face's mesh. It belongs to the marker and not
    // to the tile copy, so it does not turn when the tile flips.
    const auto* mesh = tile.colorGOs[0]->getComponent<engine::MeshFilter>();
    if (auto* box = marker->getComponent<engine::BoxCollider>(); box && mesh && mesh->sharedMesh) {
      box->setSize(mesh->sharedMesh->bounds().size());
    }
    // Both sides start out showing Empty, with every other face off.
    for (const auto& face : tile.colorGOs) face->setActive(false);
    tile.colorGOs[kEmpty]->setActive(true);
    tile.colorGOs[CC_Tile::SIDE_FACES + kEmpty]->setActive(true);
    tile.targetCurrent = 0.0f;
    tile.color = CC_TileColor::Empty;
    board[static_cast<std::size_t>(id)] = tile;
    made[static_cast<std::size_t>(id)] = true;
  }
  engine::destroyImmediate(tileTemplate);
  for (std::size_t id = 0; id < made.size(); ++id) {
    if (made[id]) continue;
    engine::logError("ColorConn " + name + ": no cell marker numbers cell " + std::to_string(id));
    // A board with a hole would lay a level out on tiles that are not there.
    for (const CC_Tile& tile : board) {
      // Cells without a marker have no tile object, hence the check. Clearing the board afterwards
      // makes `init` stop at its size test.
      if (tile.rootGO) engine::destroyImmediate(tile.rootGO.get());
    }
    board.clear();
    return;
  }
}

std::optional<ColorConnLevel> ColorConn::generatedLevel(const RandomRange& randomRange, int levelWidth,
                                                        int levelHeight, int levelDifficulty) {
  if (levelWidth != levelHeight) return std::nullopt;
  ColorConnBoard generator;
  // `cellPaths` is read from the same generator after this succeeds, so the paths belong to the
  // pairs returned with them.
  std::optional<ColorConnBoard::Level> pairs = generator.generate(randomRange, levelWidth, levelDifficulty);
  if (!pairs) return std::nullopt;
  return ColorConnLevel{*pairs, generator.cellPaths()};
}

// Accepts a level only if `init` can index the board with it. Both ids at -1 mean an unused pair;
// a single -1, an id past the last cell or a cell used twice is refused. On a 5 x 5 board 0 to 24
// are valid, and the pair 3, 3 fails on its second id.
bool ColorConn::checkLevel(const ColorConnLevel& level) const {
  std::vector<bool> used(board.size(), false);
  for (std::size_t p = 0; p < kPairs; ++p) {
    const int first = level.pairs[2 * p];
    const int second = level.pairs[2 * p + 1];
    if (first == -1 && second == -1) continue;
    for (int id : {first, second}) {
      if (id < 0 || static_cast<std::size_t>(id) >= board.size() || used[static_cast<std::size_t>(id)]) return false;
      used[static_cast<std::size_t>(id)] = true;
    }
  }
  return true;
}

void ColorConn::init(ScriptableInitInfo& info) {
  width = rowCount;
  height = colCount;
  const std::string& name = gameObject()->name();
  // The generator's attempts have no limit: a board it cannot fill must not start them.
  if (width != height || (width != 5 && width != 6 && width != 7)) {
    engine::logError("Unsupported colorconn size");
    return;
  }
  if (board.size() != static_cast<std::size_t>(width * height)) {
    engine::logError("ColorConn " + name + ": the board has no tiles");
    return;
  }
  // The level takes its draws before the colours do. Changing that order would lay out a different
  // board from the same sequence of random numbers.
  std::optional<ColorConnLevel> level =
      levelSource_ ? levelSource_(info.randomRange, width, height, difficulty)
                   : generatedLevel(info.randomRange, width, height, difficulty);
  if (!level || !checkLevel(*level)) {
    engine::logError("ColorConn " + name + ": the level does not fit the board");
    return;
  }
  // Colours for the pairs: seven draws, each taking one of the slots left.
  std::array<int, kColors> left = {0, 1, 2, 3, 4, 5, 6};
  std::array<int, kColors> perm{};
  for (std::size_t i = 0; i < perm.size(); ++i) {
    const auto leftCount = static_cast<int>(left.size() - i);
    // The draw must stay below `leftCount`. If the first one is 2, pair 0 becomes slot 2, Yellow,
    // and the rest close up to 0, 1, 3, 4, 5, 6 for a draw from six. The seventh draw is made
    // although one slot is left.
    const int index = info.randomRange(0, leftCount);
    perm[i] = left[static_cast<std::size_t>(index)];
    std::copy(left.begin() + index + 1, left.begin() + leftCount, left.begin() + index);
  }
  play = ColorConnPlay{};
  play.rowCount = rowCount;
  play.colCount = colCount;
  GlueSink sink(nullptr);
  for (std::size_t j = 0; j < kPairs; ++j) {
    const int first = level->pairs[2 * j];
    const int second = level->pairs[2 * j + 1];
    const auto slot = static_cast<std::size_t>(perm[j]);
    // `checkLevel` let through only pairs that are wholly present or wholly absent. An absent
    // pair's colour starts out solved, as it has no endpoints to connect.
    if (first < 0 || second < 0) {
      play.solved[slot] = true;
      continue;
    }
    const std::array<std::pair<int, const engine::Ref<GameObject>*>, 2> ends = {
        std::pair{first, &pointPropsStart[slot]}, std::pair{second, &pointPropsEnd[slot]}};
    for (const auto& [id, marker] : ends) {
      CC_Tile& tile = board[static_cast<std::size_t>(id)];
      tile.isPoint = true;
      if (*marker && tile.rootGO) {
        engine::Transform* root = tile.rootGO->transform();
        // The endpoint copy is placed beside the tile, under the same parent, so it does not turn
        // with the flip.
        GameObject* copy = engine::instantiate(marker->get(), root->parent());
        copy->transform()->setLocalPosition(root->localPosition());
      }
    }
    for (const auto& [id, marker] : ends) {
      ColorConnPlay::recolor(board[static_cast<std::size_t>(id)], static_cast<CC_TileColor>(perm[j]), true, sink);
    }
  }
  // The originals can go now that the copies are made, including those of unused colours. Clearing
  // each reference leaves none pointing at a destroyed object.
  for (auto* props : {&pointPropsStart, &pointPropsEnd}) {
    for (auto& marker : *props) {
      if (marker) engine::destroy(marker.get());
      marker = nullptr;
    }
  }
  paths_ = std::move(level->paths);
  // `update` takes a matching size here as the sign that the board was laid out, so this must come
  // after the checks that can return early.
  emptyFaceAngles_.assign(board.size(), {});
  // The tiles are copies of one template: a rotation with the bits of the last one read has its
  // angles already.
  engine::Quaternion lastRotation;
  // The stored angles start out belonging to the stored rotation, so a first face that matches it
  // gets correct values.
  engine::Vector3 lastAngles = lastRotation.eulerAngles();
  for (std::size_t t = 0; t < board.size(); ++t) {
    const auto& faces = board[t].colorGOs;
    for (std::size_t side = 0; side < 2; ++side) {
      const std::size_t face = side * CC_Tile::SIDE_FACES + kEmpty;
      if (face >= faces.size() || !faces[face]) continue;
      const engine::Quaternion rotation = faces[face]->transform()->localRotation();
      if (std::memcmp(&rotation, &lastRotation, sizeof rotation) != 0) {
        lastRotation = rotation;
        lastAngles = rotation.eulerAngles();
      }
      // The angles are kept because `moveEmptyFaces` steps x from its previous value and leaves y
      // and z as they were.
      emptyFaceAngles_[t][side] = lastAngles;
    }
  }
}

int ColorConn::getTileIndexWithColliderTransform(const engine::Transform* target) const {
  for (std::size_t i = 0; i < board.size(); ++i) {
    if (board[i].colliderObject && board[i].colliderObject->transform() == target) return static_cast<int>(i);
  }
  return -1;
}

// Puts the new colour on the side facing away, then turns that side to the front. A tile showing
// its front that becomes Green has faces 8 to 15 switched off, face 9 switched on and its target
// set to `FLIP_BACK`; the next change uses faces 0 to 7 and target 0. The side in view is left
// alone, so the old colour stays visible during the turn.
void ColorConn::setOtherSideTileColor(CC_Tile& tile, CC_TileColor color, bool instant) {
  tile.color = color;
  tile.flipped = !tile.flipped;
  const std::size_t side = tile.flipped ? CC_Tile::SIDE_FACES : 0;
  for (std::size_t f = side; f < side + CC_Tile::SIDE_FACES && f < tile.colorGOs.size(); ++f) {
    if (tile.colorGOs[f]) tile.colorGOs[f]->setActive(false);
  }
  const std::size_t shown = side + static_cast<std::size_t>(color);
  if (shown < tile.colorGOs.size() && tile.colorGOs[shown]) tile.colorGOs[shown]->setActive(true);
  tile.targetCurrent = tile.flipped ? FLIP_BACK : 0.0f;
  // Without `instant` only the target changes, and `flipTiles` does the turning.
  if (instant && tile.anim) AnimatedTransform::setCurrent(*tile.anim, tile.targetCurrent, AnimatedTransform::FLAG_ROTATION);
}

void ColorConn::update(ScriptableUpdateInfo& info) {
  if (emptyFaceAngles_.size() != board.size() || board.empty()) return;  // never laid out
  GlueSink sink(info.audioLib);
  // A touch that hits nothing, or something other than a cell marker, still reaches the rules, as
  // `NO_TILE`.
  int tile = ColorConnPlay::NO_TILE;
  if (!info.hits.empty() && info.hits.front().collider) {
    const int index = getTileIndexWithColliderTransform(info.hits.front().collider->transform());
    if (index >= 0) tile = board[static_cast<std::size_t>(index)].id;
  }
  switch (info.e) {
    case ScriptableEvent::TouchDown: play.touchDown(board, tile, sink); break;
    case ScriptableEvent::TouchMove: play.touchMove(board, tile, sink); break;
    case ScriptableEvent::TouchInterrupt: play.touchInterrupt(board, sink); break;
    case ScriptableEvent::TouchUp: play.touchUp(board, sink); break;
    case ScriptableEvent::Update: flipTiles(); break;
  }
  // `finished` has to be current before the faces move, because rocking stops once the board is
  // finished.
  finished = play.isFinished(board);
  moveEmptyFaces();
}

void ColorConn::flipTiles() {
  for (CC_Tile& tile : board) {
    if (!tile.anim) continue;
    // The exact float comparison holds because the target is assigned from this same constant.
    if (tile.targetCurrent == FLIP_BACK) {
      if (tile.anim->current < FLIP_BACK) {
        AnimatedTransform::play(*tile.anim, false, AnimatedTransform::FLAG_ROTATION);
      } else {
        // A turn that has reached or passed the halfway point is set exactly on it, so an
        // overshoot does not leave the back face tilted.
        AnimatedTransform::setCurrent(*tile.anim, FLIP_BACK, AnimatedTransform::FLAG_ROTATION);
      }
    } else {
      AnimatedTransform::play(*tile.anim, true, AnimatedTransform::FLAG_ROTATION);
    }
  }
}

void ColorConn::moveEmptyFaces() {
  const bool connected = play.allSolved();
  const float now = engine::Time::time();
  for (std::size_t j = 0; j < board.size(); ++j) {
    CC_Tile& tile = board[j];
    // Empty cells rock when the pairs are connected but the board is not finished, which shows the
    // player which cells are still to be filled.
    const bool rocking = connected && tile.color == CC_TileColor::Empty && !finished;
    const float target = ColorConnPlay::emptyFaceTarget(rocking, now, static_cast<int>(j));
    // Both sides get the same step, so the Empty face on the hidden side is already in motion when
    // a flip brings it round.
    for (std::size_t side = 0; side < 2; ++side) {
      const std::size_t face = side * CC_Tile::SIDE_FACES + kEmpty;
      if (face >= tile.colorGOs.size() || !tile.colorGOs[face]) continue;
      engine::Vector3& angles = emptyFaceAngles_[j][side];
      angles.x = ColorConnPlay::stepEmptyFace(angles.x, target);
      tile.colorGOs[face]->transform()->setLocalEulerAngles(angles);
    }
  }
}

// Replays the level's stored paths as touches: a path 0, 1, 2 becomes down on 0, move to 1, move
// to 2, up on 2. Before a level is laid out there are no paths and the list is empty.
std::vector<ColorConnMove> ColorConn::solveMoves() const {
  std::vector<ColorConnMove> moves;
  for (const std::vector<int>& path : paths_) {
    // `front` and `back` are undefined on an empty vector, so an empty path has to be skipped.
    if (path.empty()) continue;
    moves.push_back({ScriptableEvent::TouchDown, path.front()});
    for (std::size_t i = 1; i < path.size(); ++i) moves.push_back({ScriptableEvent::TouchMove, path[i]});
    moves.push_back({ScriptableEvent::TouchUp, path.back()});
  }
  return moves;
}
