// The walker's colour-chain adapter: the board's witness from the colours as they stand, its
// first chain dragged from gem to gem; on a board it finds none for, the undo.
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "match/walker_adapters.h"
#include "puzzles/grid/dots.h"
#include "ui/screens/gameplay_ui.h"

namespace {

// Where the walker's finger reaches the gem: its collider's centre on the room's camera.
std::optional<engine::Vector2> gemScreenPoint(const engine::Camera& camera, const engine::GameObject& gem) {
  const engine::Collider* collider = gem.getComponent<engine::Collider>();
  const engine::Vector3 centre = collider ? collider->bounds().center : gem.transform()->position();
  const engine::Vector3 screen = camera.worldToScreenPoint(centre);
  if (!(screen.z > 0.0f)) return std::nullopt;
  return engine::Vector2(screen.x, screen.y);
}

}  // namespace

std::optional<PuzzleMove> dotsWalkerMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<Dots&>(scriptable);
  if (puzzle.gridPoints.empty()) return std::nullopt;
  const DotsBoard board = puzzle.board();
  if (board.isEmpty()) return std::nullopt;  // the room sees it finished once the gems rest
  const std::optional<std::vector<DotsChain>> witness = board.solve();
  const int remaining = witness ? static_cast<int>(witness->size()) : 1;
  // Gems falling or a chain still held: the next drag waits.
  if (puzzle.animating || !puzzle.animationList.empty() || puzzle.connecting) return PuzzleMove{nullptr, remaining};
  if (!witness) {
    // A board that cannot be emptied any more is left through the undo, pressed as the HUD's
    // button raises it.
    if (engine::Button* undo = GameplayUI::SafeArea_Reset_Button.get()) undo->onClick.invoke();
    return PuzzleMove{nullptr, remaining};
  }
  const Room* room = engine::findObjectOfType<Room>();
  const engine::Camera* camera = room ? room->player.camera.get() : nullptr;
  const DotsChain& chain = witness->front();
  auto gemAt = [&puzzle](const DotsCell& cell) {
    return puzzle.gridPoints[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)].gemGO.get();
  };
  PuzzleMove move{gemAt(chain.front()), remaining};
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const engine::GameObject* gem = gemAt(chain[i]);
    const std::optional<engine::Vector2> point = gem && camera ? gemScreenPoint(*camera, *gem) : std::nullopt;
    if (!point) return std::nullopt;
    move.path.push_back(*point);
  }
  return move;
}
