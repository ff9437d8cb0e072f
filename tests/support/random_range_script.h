#pragma once
// A RandomRange that returns scripted results and checks the range of every draw it is asked
// for: `expect(0, 3, 2)` means "the next draw must be (0, 3); answer 2". A draw beyond the script,
// a draw with another range, a scripted result outside its range and, at the end of the object's
// life, a script not used up are test failures.
#include <cstddef>
#include <deque>

#include "room/srand.h"
#include "tests/support/random_range_recorder.h"

namespace testing_support {

class ScriptedRandomRange {
 public:
  ScriptedRandomRange() = default;
  ScriptedRandomRange(const ScriptedRandomRange&) = delete;
  ScriptedRandomRange& operator=(const ScriptedRandomRange&) = delete;
  ~ScriptedRandomRange();

  ScriptedRandomRange& expect(int min, int max, int result);

  // The binding to hand to the code under test; it refers to this object.
  RandomRange binding();
  int operator()(int min, int max);

  std::size_t remaining() const { return script_.size(); }
  std::size_t drawn() const { return drawn_; }

 private:
  std::deque<Draw> script_;
  std::size_t drawn_ = 0;
};

}  // namespace testing_support
