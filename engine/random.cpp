#include "engine/random.h"

#include <random>

namespace engine {
namespace {

// Our own range arithmetic over a fully specified engine, so a seed gives the same values with
// every standard library.
class BuiltInGenerator final : public Random::Generator {
 public:
  BuiltInGenerator() : engine_(std::random_device{}()) {}
  void seed(std::uint32_t value) { engine_.seed(value); }

  int range(int min, int max) override {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t offset = (static_cast<std::uint64_t>(engine_()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
  }

  float range(float min, float max) override {
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit());
  }

  float value() override { return static_cast<float>(unit()); }

 private:
  double unit() { return static_cast<double>(engine_()) / 4294967295.0; }

  std::mt19937 engine_;
};

BuiltInGenerator& builtIn() {
  static BuiltInGenerator generator;
  return generator;
}

std::unique_ptr<Random::Generator>& replacement() {
  static std::unique_ptr<Random::Generator> generator;
  return generator;
}

Random::Generator& current() {
  if (replacement()) return *replacement();
  return builtIn();
}

}  // namespace

void Random::initState(std::uint32_t seed) { builtIn().seed(seed); }

void Random::setGenerator(std::unique_ptr<Generator> generator) {
  replacement() = std::move(generator);
}

int Random::range(int min, int max) { return current().range(min, max); }
float Random::range(float min, float max) { return current().range(min, max); }
float Random::value() { return current().value(); }

}  // namespace engine
