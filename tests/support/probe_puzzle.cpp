// The probe puzzle: a press-in-order board and its glue.
#include "tests/support/probe_puzzle.h"

#include <algorithm>
#include <numeric>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "framework/audio/corvel_audio.h"
#include "framework/touch/touch_target.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(ProbePuzzle)

void ProbeBoard::levelGenerator(const RandomRange& randomRange, int buttons) {
  order.resize(static_cast<std::size_t>(std::max(buttons, 0)));
  std::iota(order.begin(), order.end(), 0);
  GenUtils::shuffle(randomRange, order);
  pressed = 0;
}

bool ProbeBoard::press(int button) {
  if (isSolved()) return false;
  if (order[static_cast<std::size_t>(pressed)] == button) {
    ++pressed;
    return true;
  }
  pressed = 0;
  return false;
}

void ProbePuzzle::import(const ScriptableImportInfo&) {
  buttons.clear();
  std::vector<engine::GameObject*> found;
  engine::Transform* root = transform();
  for (int i = 0; i < root->childCount(); ++i) {
    engine::GameObject* child = root->getChild(i)->gameObject();
    if (child->name().rfind("button", 0) == 0) found.push_back(child);
  }
  Utility::sortArrayElementsByLastDigit(found);
  for (engine::GameObject* button : found) {
    TouchTarget::add(button, TTAction::Interaction, seg, this, false);
    buttons.emplace_back(button);
  }
  canBeReset = true;
  sphereCast = false;
}

void ProbePuzzle::init(ScriptableInitInfo& info) {
  ++initCount;
  initLog.push_back(gameObject()->name() + (info.copyOf ? "<-" + info.copyOf->gameObject()->name() : ""));
  if (needsTexture) selectTexture(info, difficulty, info.minDifficulty, info.maxDifficulty);
  board.levelGenerator(info.randomRange, static_cast<int>(buttons.size()));
}

void ProbePuzzle::update(ScriptableUpdateInfo& info) {
  received.push_back(Received{info.e, info.hits, info.input != nullptr});
  if (info.e == ScriptableEvent::TouchDown && !info.hits.empty()) {
    engine::GameObject* hit = info.hits.front().collider->gameObject();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i].get() != hit) continue;
      board.press(static_cast<int>(i));
      if (info.audioLib) CorvelAudio::play2D(info.audioLib->lockButton, 0.0f);
    }
  }
  if (info.e == ScriptableEvent::Update && board.isSolved()) finished = true;
}

void ProbePuzzle::DEBUG_Solve() {
  board.pressed = static_cast<int>(board.order.size());
  finished = true;
}

int ProbePuzzle::count(ScriptableEvent e) const {
  return static_cast<int>(std::count_if(received.begin(), received.end(), [&](const Received& r) { return r.e == e; }));
}

ProbePuzzle* buildProbePuzzle(const std::string& name, int buttons, engine::Transform* parent) {
  ProbePuzzle* puzzle = nullptr;
  engine::buildTree(
      name,
      [&](engine::GameObject& root) {
        for (int i = 0; i < buttons; ++i) {
          engine::GameObject* button = engine::GameObject::create("button" + std::to_string(i), root.transform());
          button->transform()->setLocalPosition(engine::Vector3(0.2f * static_cast<float>(i), 0.0f, 0.0f));
          button->transform()->setLocalScale(engine::Vector3(0.1f, 0.1f, 0.1f));
        }
        auto* seg = root.addComponent<Segment>();
        puzzle = root.addComponent<ProbePuzzle>();
        puzzle->seg = seg;
        puzzle->isPuzzle = true;
        seg->scriptable = puzzle;
        seg->pieces.emplace_back(puzzle);
        puzzle->import(ScriptableImportInfo{});
      },
      parent);
  return puzzle;
}
