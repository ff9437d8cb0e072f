// The obstacle board bench's drawing and its engine hooks: a background square with one square
// per tile in front of it, all under the holder object; the R key asks for a board from a new seed.
#include "engine/input/input.h"
#include "engine/random.h"
#include "engine/render/primitive.h"
#include "engine/render/renderer.h"
#include "puzzles/place/sets_creation.h"

namespace {

// A unit square under the holder, in the bench's material with its own colour.
engine::GameObject* createBenchSquare(engine::GameObject& holder,
                                      const std::shared_ptr<engine::Material>& material,
                                      const engine::Color& color) {
  engine::GameObject* square = engine::createPrimitive(engine::PrimitiveType::Quad);
  square->transform()->setParent(holder.transform(), true);
  auto* renderer = square->getComponent<engine::MeshRenderer>();
  // Without a material from the scene a square keeps the engine's default one.
  if (material) renderer->setSharedMaterial(material);
  renderer->material()->setColor(engine::Material::MAIN_COLOR, color);
  return square;
}

}  // namespace

void SetsCreation::start() { generateBoard(); }

void SetsCreation::update() {
  if (!engine::Input::getKeyDown(engine::KeyCode::R)) return;
  seed = engine::Random::range(0, 1000000);
  generateBoard();
}

void SetsCreation::createBoardVisualization(const Board& board) {
  const int columns = board.tiles.getLength(0);
  const int rows = board.tiles.getLength(1);

  // The old squares go at the end of the frame; the holder stays.
  if (engine::GameObject* holder = elementHolder.get()) {
    for (int i = 0; i < holder->transform()->childCount(); ++i) {
      engine::destroy(holder->transform()->getChild(i)->gameObject());
    }
  } else {
    elementHolder = engine::GameObject::create("Holder");
  }
  engine::GameObject& holder = *elementHolder;

  const engine::GameObject* background = createBenchSquare(holder, mainMaterial, BACKGROUND_COLOR);
  const engine::Vector3 origin = background->transform()->position();
  const engine::Quaternion rotation = background->transform()->rotation();
  const engine::Vector3 scale(0.95f / static_cast<float>(columns), 0.95f / static_cast<float>(rows), 0.95f);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const bool wall = board.tiles[c][r].obstacle;
      engine::GameObject* square = createBenchSquare(holder, mainMaterial, wall ? WALL_COLOR : EMPTY_TILE_COLOR);
      engine::Transform* at = square->transform();
      at->setRotation(rotation);
      at->setLocalScale(scale);
      at->setPosition(origin +
                      engine::Vector3::right * (-0.5f + (static_cast<float>(c) + 0.5f) / static_cast<float>(columns)) +
                      engine::Vector3::up * (0.5f - (static_cast<float>(r) + 0.5f) / static_cast<float>(rows)) +
                      engine::Vector3::forward * -0.05f);
    }
  }
}
