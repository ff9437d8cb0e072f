/*
 * Replaces the engine's global random generator with one that replays a queue of expected draws.
 * Tests append draws through the chainable range and value calls; the installed Source forwards
 * each engine draw to next, which compares it with the head of the queue and returns the scripted
 * result. Mismatches are reported as non-fatal test failures, so the code under test keeps
 * running.
 */
#include "tests/support/global_random_script.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

std::ostream& operator<<(std::ostream& out, const GlobalDraw& draw) {
  switch (draw.kind) {
    case GlobalDraw::Kind::Int:
      return out << "range(" << draw.min << ", " << draw.max << ") -> " << draw.result;
    case GlobalDraw::Kind::Float:
      return out << "range(" << draw.min << "f, " << draw.max << "f) -> " << draw.result;
    case GlobalDraw::Kind::Value:
      return out << "value() -> " << draw.result;
  }
  return out;
}

class ScriptedGlobalDraws::Source : public engine::Random::Generator {
 public:
  explicit Source(ScriptedGlobalDraws& script) : script_(script) {}
  int range(int min, int max) override {
    // Integers travel through the script as floats, which hold whole numbers exactly up to
    // 16777216.
    return static_cast<int>(script_.next(GlobalDraw::Kind::Int, static_cast<float>(min), static_cast<float>(max)));
  }
  float range(float min, float max) override { return script_.next(GlobalDraw::Kind::Float, min, max); }
  float value() override { return script_.next(GlobalDraw::Kind::Value, 0.0f, 1.0f); }

 private:
  ScriptedGlobalDraws& script_;
};

ScriptedGlobalDraws::ScriptedGlobalDraws() { engine::Random::setGenerator(std::make_unique<Source>(*this)); }

ScriptedGlobalDraws::~ScriptedGlobalDraws() {
  // Source refers back to this object, so it is uninstalled before the queue goes away. The
  // message below calls front() only when the check fails, hence never on an empty queue.
  engine::Random::setGenerator(nullptr);
  EXPECT_TRUE(script_.empty()) << script_.size() << " scripted draws were never made; the next was " << script_.front();
}

ScriptedGlobalDraws& ScriptedGlobalDraws::range(int min, int max, int result) {
  // The upper bound is exclusive: range(0, 3, 3) fails, while range(3, 3, 3) skips the check
  // because its interval is empty. A rejected result is still queued.
  if (min < max) {
    EXPECT_TRUE(result >= min && result < max) << "scripted result " << result << " is outside [" << min << ", " << max << ")";
  }
  script_.push_back({GlobalDraw::Kind::Int, static_cast<float>(min), static_cast<float>(max), static_cast<float>(result)});
  return *this;
}

ScriptedGlobalDraws& ScriptedGlobalDraws::value(float result) {
  script_.push_back({GlobalDraw::Kind::Value, 0.0f, 1.0f, result});
  return *this;
}

float ScriptedGlobalDraws::next(GlobalDraw::Kind kind, float min, float max) {
  const std::size_t index = drawn_++;
  const GlobalDraw asked{kind, min, max, 0.0f};
  // Past the end, the answer is the lower bound, which for value() is 0.
  if (script_.empty()) {
    ADD_FAILURE() << "draw #" << index << " " << asked << " is beyond the script";
    return min;
  }
  const GlobalDraw expected = script_.front();
  script_.pop_front();
  // The entry is already consumed, so after a mismatch the next draw is compared with the next
  // entry.
  EXPECT_TRUE(expected.kind == kind && expected.min == min && expected.max == max)
      << "draw #" << index << " asked " << asked << ", the script expected " << expected;
  return expected.result;
}

}  // namespace testing_support
