#pragma once
// The engine's global random source, scripted and strict: every draw must be the next one the
// script expects (its kind and range) and answers the scripted result. A draw beyond the script,
// a draw of another kind or range, and, at the end of the object's life, a script not used up
// are test failures. Installed on construction, removed on destruction.
#include <cstddef>
#include <deque>
#include <ostream>
#include <string>

#include "engine/random.h"

namespace testing_support {

struct GlobalDraw {
  enum class Kind { Int, Float, Value };
  Kind kind = Kind::Int;
  float min = 0;
  float max = 0;
  float result = 0;
};
std::ostream& operator<<(std::ostream& out, const GlobalDraw& draw);

class ScriptedGlobalDraws {
 public:
  ScriptedGlobalDraws();
  ScriptedGlobalDraws(const ScriptedGlobalDraws&) = delete;
  ScriptedGlobalDraws& operator=(const ScriptedGlobalDraws&) = delete;
  ~ScriptedGlobalDraws();

  // The next draw is Random::range(min, max) for integers and answers `result`.
  ScriptedGlobalDraws& range(int min, int max, int result);
  // The next draw is Random::value() and answers `result`.
  ScriptedGlobalDraws& value(float result);

  std::size_t remaining() const { return script_.size(); }

 private:
  class Source;
  float next(GlobalDraw::Kind kind, float min, float max);

  std::deque<GlobalDraw> script_;
  std::size_t drawn_ = 0;
};

}  // namespace testing_support
