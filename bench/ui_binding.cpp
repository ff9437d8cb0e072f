// Binding a large screen: a scaffolded screen of 900 fields bound through the screen binding
// runtime, against the same paths found one by one with the bare path lookup, in the same run.
// The menu binds fourteen screens at scene start, so one binding must stay well inside a frame
// (under 2 ms) and cost at most about twice the bare lookups. Controls are left out: their wiring
// is work the bare lookup does not do.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "tools/ui_bindgen/screen_model.h"
#include "ui/corvel_ui.h"
#include "ui/screen_binding.h"

namespace {

constexpr int kPanels = 30;
constexpr int kPerPanel = 30;

// 30 panels of 30 fields each (the panel itself, and rows two levels below it).
const bindgen::Screen& screen() {
  static const bindgen::Screen built = [] {
    std::string outline;
    const char* kinds[] = {"image", "rich text", "plain text", "raw image"};
    for (int p = 0; p < kPanels; ++p) {
      std::string panel = "SafeArea/Panel" + std::to_string(p) + "#gen";
      outline += panel + " rectangle transform\n";
      for (int i = 1; i < kPerPanel; ++i) {
        outline += panel + "/Row" + std::to_string(i / 5) + "/Item" + std::to_string(i) + "x " + kinds[i % 4] + "\n";
      }
    }
    nlohmann::json file = bindgen::scaffold(outline, "BigUI");
    // Any loaded scene holds the screen; the start-up scene is at hand.
    engine::SceneManager::loadScene("Init");
    engine::ObjectTree tree = engine::readObjectTree(file, engine::SceneManager::activeScene());
    engine::activateObjectTree(tree);
    return bindgen::readScreen(file, "bench", "BigUI", bindgen::BindingKind::Static, "BigUI");
  }();
  return built;
}

void bindAll(const bindgen::Screen& big) {
  ui::ScreenBinder binder("BigUI");
  engine::Ref<engine::Canvas> root;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::RawImage> raw;
  engine::Ref<engine::RectTransform> rect;
  binder.bind(root, "root", big.rootPath);
  for (const bindgen::Field& field : big.fields) {
    switch (field.kind) {
      case bindgen::Kind::Image: binder.bind(image, field.name, field.path); break;
      case bindgen::Kind::RichText:
      case bindgen::Kind::PlainText: binder.bind(text, field.name, field.path); break;
      case bindgen::Kind::RawImage: binder.bind(raw, field.name, field.path); break;
      default: binder.bind(rect, field.name, field.path); break;
    }
  }
  benchmark::DoNotOptimize(image.get());
}

void BM_BindScreen(benchmark::State& state) {
  const bindgen::Screen& big = screen();
  for (auto _ : state) bindAll(big);
  state.counters["fields"] = static_cast<double>(big.fields.size());
}
BENCHMARK(BM_BindScreen)->Unit(benchmark::kMicrosecond);

void BM_BareLookups(benchmark::State& state) {
  const bindgen::Screen& big = screen();
  for (auto _ : state) {
    for (const bindgen::Field& field : big.fields) benchmark::DoNotOptimize(CorvelUI::findUIElement(field.path));
  }
  state.counters["fields"] = static_cast<double>(big.fields.size());
}
BENCHMARK(BM_BareLookups)->Unit(benchmark::kMicrosecond);

}  // namespace
