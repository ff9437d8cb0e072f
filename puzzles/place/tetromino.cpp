#include "puzzles/place/tetromino.h"

#include <algorithm>
#include <charconv>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "framework/touch/touch_target.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(Tetris)

using engine::GameObject;
using engine::Vector3;

namespace {

// An authored size: a decimal number, 0 for anything else (then refused as too small).
int parseTetrominoSize(const std::vector<std::string>& properties, std::size_t index) {
  if (index >= properties.size()) return 0;
  const std::string& text = properties[index];
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value > 0 ? value : 0;
}

std::string asciiLowerName(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

bool tetrominoNameHas(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

template <class Parts>
bool allBound(const Parts& parts) {
  for (const auto& part : parts) {
    if (!part) return false;
  }
  return true;
}

}  // namespace

void Tetris::import(const ScriptableImportInfo& info) {
  canBeReset = false;
  sphereCast = true;
  requiredDifficulyMin = 4;
  requiredDifficulyMax = 8;
  width = parseTetrominoSize(info.properties, 0);
  height = parseTetrominoSize(info.properties, 1);
  elementHolder = nullptr;
  holders.clear();
  empties.clear();
  rawTetrominoes.clear();
  rawTetroEmpty = nullptr;
  int fillers = 0;
  if (transform()->childCount() > 0) {
    elementHolder = transform()->getChild(0)->gameObject();
    engine::Transform* parts = elementHolder->transform();
    for (int i = 0; i < parts->childCount(); ++i) {
      GameObject* child = parts->getChild(i)->gameObject();
      if (tetrominoNameHas(asciiLowerName(child->name()), "holder")) {
        holders.emplace_back(child);
      } else if (tetrominoNameHas(child->name(), "tetrominoes")) {
        engine::Transform* group = child->transform();
        for (int t = 0; t < group->childCount(); ++t) {
          GameObject* piece = group->getChild(t)->gameObject();
          if (tetrominoNameHas(piece->name(), "Empty")) {
            rawTetroEmpty = piece;
            ++fillers;
          } else {
            rawTetrominoes.emplace_back(piece);
          }
        }
      } else {
        empties.emplace_back(child);
      }
    }
  }
  // Sorted whatever comes of the checks below: the set-up checks the parts on its own, for its
  // difficulty, and lays a level out on the cells in their order.
  Utility::sortArrayElementsByLastDigit(holders);
  Utility::sortArrayElementsByLastDigit(empties);
  // The parts must hold a level of every difficulty the puzzle accepts: checked before anything
  // is added.
  int mostPieces = 0;
  for (int d = requiredDifficulyMin; d <= requiredDifficulyMax; ++d) {
    mostPieces = std::max(mostPieces, TetrominoBoard::parameters(d).pieces);
  }
  std::string problem = setUpProblem(mostPieces);
  if (problem.empty() && fillers != 1) problem = "its piece group holds " + std::to_string(fillers) + " fillers, not one";
  if (!problem.empty()) {
    logProblem(problem);
    return;
  }
  for (const auto& piece : rawTetrominoes) {
    // The play tells the picked piece by the object its touch hits: the mesh collider goes on the
    // template itself. The box beside it, around the piece's cells, is the one the play switches.
    TouchTarget::add(piece, TTAction::Interaction, seg, this, true);
    auto* box = piece->addComponent<engine::BoxCollider>();
    if (const auto* filter = piece->getComponent<engine::MeshFilter>(); filter && filter->sharedMesh) {
      box->center = filter->sharedMesh->bounds().center;
      box->setSize(filter->sharedMesh->bounds().size());
    }
  }
}

std::string Tetris::setUpProblem(int pieces) const {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width < 1 || height < 1 || width * height < 4 * pieces) {
    return "a " + size + " board has fewer than the " + std::to_string(4 * pieces) + " cells " +
           std::to_string(pieces) + " pieces need";
  }
  if (!elementHolder) return "it has no element holder";
  if (rawTetrominoes.size() != TetrominoBoard::TETRO_VARIANTS_COUNT || !allBound(rawTetrominoes) || !rawTetroEmpty) {
    return "its piece group holds " + std::to_string(rawTetrominoes.size()) + " piece templates" +
           (rawTetroEmpty ? "" : " and no filler") + ", not seven and a filler";
  }
  if (empties.size() != static_cast<std::size_t>(width * height) || !allBound(empties)) {
    return "it has " + std::to_string(empties.size()) + " cell markers for a " + size + " board";
  }
  if (holders.size() < static_cast<std::size_t>(pieces) || holders.size() > HOLDER_COUNT || !allBound(holders)) {
    return "it has " + std::to_string(holders.size()) + " holders for " + std::to_string(pieces) + " pieces (at most " +
           std::to_string(HOLDER_COUNT) + ")";
  }
  return {};
}

void Tetris::logProblem(const std::string& problem) const {
  engine::logError("Tetromino puzzle '" + gameObject()->name() + "': " + problem + "; no level is laid out");
}

void Tetris::init(ScriptableInitInfo& info) {
  // Refused before any draw: a board without the cells or parts for the difficulty could never
  // hold a level, and the generator would be called for ever.
  if (const std::string problem = setUpProblem(TetrominoBoard::parameters(difficulty).pieces); !problem.empty()) {
    logProblem(problem);
    return;
  }
  sortedEmpties = empties;
  boardStates.assign(static_cast<std::size_t>(width * height), false);
  baseTetrominoes = TetrominoBoard::baseTetrominoes();
  const TetrominoBoard::Generation generation = TetrominoBoard::generate(info, width, height, difficulty);
  if (!generation.tetrominoSet) {
    logProblem("the generator yielded no level in " + std::to_string(generation.calls) + " calls");
    return;
  }
  tetrominoSet = generation.tetrominoSet;

  tetrominoes.clear();
  std::size_t h = 0;
  const std::vector<int>& level = *tetrominoSet;
  for (std::size_t p = 0; p + 1 < level.size(); p += 2) {
    const int a = level[p];
    const int b = level[p + 1];
    if (a == -1) {
      GameObject* filler = engine::instantiate(rawTetroEmpty.get(), empties[static_cast<std::size_t>(b)]->transform());
      filler->transform()->setLocalPosition(Vector3::zero);
      boardStates[static_cast<std::size_t>(b)] = true;
      continue;
    }
    GameObject* copy = engine::instantiate(rawTetrominoes[static_cast<std::size_t>(a)].get(), holders[h++]->transform());
    engine::Transform* piece = copy->transform();
    piece->setLocalPosition(Vector3::zero);
    piece->setLocalScale(Vector3::one * TETROMINO_SIDE_SCALE);
    // Turned against its holder, which stands unrotated against the board: the cubes then lie as
    // the turn's cells on the board however the room turns the puzzle. (Turned from the copy's
    // world rotation instead, a puzzle turned in the room, as the study's faces -z, would show the
    // pieces turned twice.)
    piece->setLocalRotation(engine::Quaternion::euler(piece->localRotation().eulerAngles() +
                                                      Vector3(0.0f, 0.0f, static_cast<float>(b) * 90.0f)));
    Tetromino inPlay;
    inPlay.rotatedCoordinates = baseTetrominoes[static_cast<std::size_t>(a)].rotatedCoordinates;
    inPlay.currentRotation = b;
    inPlay.gameObject = copy;
    tetrominoes.push_back(std::move(inPlay));
  }
  for (const auto& raw : rawTetrominoes) raw->setActive(false);
  rawTetroEmpty->setActive(false);
  piecesShown = true;
}
