// The tetromino puzzle's play: picking, lifting, dragging and dropping the pieces.
#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "framework/tween/corvel_tween.h"
#include "puzzles/place/tetromino.h"
#include "room/room_shared.h"

using engine::GameObject;
using engine::Vector3;

namespace {

void playPickSound(const ScriptableUpdateInfo& info) {
  if (info.audioLib) CorvelAudio::play2D(info.audioLib->puzzleSegmentRise, 0.0f);
}

// The anchor cell of a piece: its first child.
Vector3 anchorOf(const Tetromino& piece) {
  engine::Transform* t = piece.gameObject->transform();
  return t->childCount() > 0 ? t->getChild(0)->position() : t->position();
}

}  // namespace

void Tetris::update(ScriptableUpdateInfo& info) {
  if (!tetrominoSet) return;  // no level was laid out
  switch (info.e) {
    case ScriptableEvent::TouchDown: touchDown(info); break;
    case ScriptableEvent::TouchInterrupt: touchInterrupt(); break;
    case ScriptableEvent::TouchUp: touchUp(info); break;
    case ScriptableEvent::Update: frame(info); break;
    default: break;
  }
}

void Tetris::setCells(const Tetromino& piece, bool covered) {
  for (int cell : piece.placeIndexes) boardStates[static_cast<std::size_t>(cell)] = covered;
}

void Tetris::setBoxCollider(const Tetromino& piece, bool enabled) {
  if (auto* box = piece.gameObject->getComponent<engine::BoxCollider>()) box->setEnabled(enabled);
}

void Tetris::touchDown(const ScriptableUpdateInfo& info) {
  state = TetrisState::Rotate;
  GameObject* touched = nullptr;
  if (!info.hits.empty() && info.hits.front().collider) {
    touched = info.hits.front().collider->gameObject();
    // A hit on the puzzle itself first: the piece is the next collider out from the camera.
    if (touched == gameObject() && info.hits.size() >= 2) {
      std::vector<GameObject*> objects;
      for (const engine::RaycastHit& hit : info.hits) {
        if (hit.collider) objects.push_back(hit.collider->gameObject());
      }
      if (info.camera) {
        const Vector3 eye = info.camera->transform()->position();
        std::stable_sort(objects.begin(), objects.end(), [&eye](GameObject* a, GameObject* b) {
          return Vector3::distance(a->transform()->position(), eye) < Vector3::distance(b->transform()->position(), eye);
        });
      }
      touched = objects.size() >= 2 ? objects[1] : nullptr;
    }
  }
  activePiece = nullptr;
  for (Tetromino& piece : tetrominoes) {
    if (touched && piece.gameObject.get() == touched) activePiece = &piece;
  }
  playPickSound(info);
}

void Tetris::touchInterrupt() {
  if (activePiece) {
    activePiece->posTween.reset();
    activePiece->scaTween.reset();
    // A piece on the board that was not lifted yet still covers its cells: the interrupt sends it
    // home, so they become free.
    if (state == TetrisState::Rotate && activePiece->assigned) setCells(*activePiece, false);
    activePiece->assigned = false;
  }
  activePiece = nullptr;
  activeEmpty = nullptr;
  hidePieces();
}

void Tetris::hidePieces() {
  for (Tetromino& piece : tetrominoes) {
    if (piece.assigned) continue;
    engine::Transform* t = piece.gameObject->transform();
    t->setLocalPosition(Vector3::zero);
    t->setLocalScale(Vector3::one * TETROMINO_SIDE_SCALE);
    piece.gameObject->setActive(false);
  }
  piecesShown = false;
}

bool Tetris::checkIfCanPlacePiece() {
  const auto found = std::find(empties.begin(), empties.end(), activeEmpty);
  if (!activePiece || found == empties.end()) return false;
  const int t = static_cast<int>(found - empties.begin());
  const int column = t % width;
  const int row = t / width;
  activePiece->placeIndexes = {};
  const Tetromino::Cells& cells =
      activePiece->rotatedCoordinates[static_cast<std::size_t>(activePiece->currentRotation & 3)];
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int x = column + cells[i].x;
    const int y = row + cells[i].y;
    if (x < 0 || x >= width || y < 0 || y >= height) return false;
    const int cell = y * width + x;
    if (boardStates[static_cast<std::size_t>(cell)]) return false;
    activePiece->placeIndexes[i] = cell;
  }
  return true;
}

void Tetris::placePiece(Tetromino& piece) {
  setCells(piece, true);
  // A flight home still running would carry the piece off the cells it now covers.
  piece.posTween.reset();
  piece.scaTween.reset();
  engine::Transform* t = piece.gameObject->transform();
  t->setLocalScale(Vector3::one);
  t->setPosition(t->position() + (activeEmpty->transform()->position() - anchorOf(piece)));
  piece.assigned = true;
}

void Tetris::returnToHolder(Tetromino& piece) {
  engine::Transform* t = piece.gameObject->transform();
  piece.scaTween = CorvelTween::tweenScale(t, Vector3::one * TETROMINO_SIDE_SCALE, SCALE_SECONDS);
  piece.posTween = CorvelTween::tweenLocPos(t, Vector3::zero, HOME_SECONDS);
  piece.assigned = false;
}

void Tetris::touchUp(const ScriptableUpdateInfo& info) {
  if (!activePiece) return;
  Tetromino& piece = *activePiece;
  if (state == TetrisState::Move) {
    bool placed = false;
    if (activeEmpty) {
      placed = checkIfCanPlacePiece();
      // The next nearest cells of the last dragged frame, in their order.
      for (std::size_t i = 1; !placed && i < std::min(DROP_CELLS_TRIED, sortedEmpties.size()); ++i) {
        activeEmpty = sortedEmpties[i];
        placed = checkIfCanPlacePiece();
      }
    }
    if (placed) {
      placePiece(piece);
    } else {
      returnToHolder(piece);
    }
  } else {
    if (piece.assigned) setCells(piece, false);
    returnToHolder(piece);
    setBoxCollider(piece, true);
  }
  activePiece = nullptr;
  activeEmpty = nullptr;
  playPickSound(info);
}

void Tetris::liftPiece(Tetromino& piece) {
  state = TetrisState::Move;
  // A flight home still running would pull the lifted piece back to its holder.
  piece.posTween.reset();
  engine::Transform* t = piece.gameObject->transform();
  piece.scaTween = CorvelTween::tweenScale(t, Vector3::one, SCALE_SECONDS);
  t->setPosition(elementHolder->transform()->position() + Vector3::forward * TETROMINO_LIFT_DISTANCE);
  // It stays `assigned` until it is dropped.
  if (piece.assigned) setCells(piece, false);
  setBoxCollider(piece, false);
}

void Tetris::sortByDistance(const Vector3& anchor) {
  // Each marker's distance once, then a stable sort of (distance, place): equal distances keep
  // the order of the last frame.
  const std::size_t n = sortedEmpties.size();
  sortKeys.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    sortKeys[i] = {Vector3::distance(sortedEmpties[i]->transform()->position(), anchor), i};
  }
  std::stable_sort(sortKeys.begin(), sortKeys.end(),
                   [](const std::pair<float, std::size_t>& a, const std::pair<float, std::size_t>& b) {
                     return a.first < b.first;
                   });
  sortScratch.assign(sortedEmpties.begin(), sortedEmpties.end());
  sortedDistances.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    sortedEmpties[i] = sortScratch[sortKeys[i].second];
    sortedDistances[i] = sortKeys[i].first;
  }
}

void Tetris::frame(const ScriptableUpdateInfo& info) {
  if (missingItems.empty() && inFocus) {
    if (!piecesShown) {
      for (Tetromino& piece : tetrominoes) piece.gameObject->setActive(true);
      piecesShown = true;
    }
  } else if (!inFocus && piecesShown) {
    hidePieces();
  }

  const float dt = engine::Time::deltaTime();
  for (Tetromino& piece : tetrominoes) {
    if (piece.posTween && CorvelTween::eval(*piece.posTween, dt)) piece.posTween.reset();
    if (piece.scaTween && CorvelTween::eval(*piece.scaTween, dt)) piece.scaTween.reset();
  }

  if (activePiece) {
    Tetromino& piece = *activePiece;
    if (state == TetrisState::Rotate) liftPiece(piece);
    // Without a camera the finger has no point on the board: as when no touch is down.
    if (info.input && info.camera) {
      engine::Transform* t = piece.gameObject->transform();
      dragAlongPlane(t, t->forward(), *info.camera, info.input->pos);
      sortByDistance(anchorOf(piece));
      activeEmpty = !sortedEmpties.empty() && sortedDistances.front() < SNAPPING_DISTANCE ? sortedEmpties.front() : nullptr;
    } else {
      activeEmpty = nullptr;
    }
  }

  if (std::all_of(boardStates.begin(), boardStates.end(), [](bool covered) { return covered; })) finished = true;
}
