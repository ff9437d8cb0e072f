#pragma once
// The process-wide random source that play, effects and the menu draw from. It is never the seeded
// generator of a room build: those draws must match on both players' devices, these need not.
// Tests seed it, or replace it with a generator of their own to script what it returns.
#include <cstdint>
#include <memory>

namespace engine {

class Random {
 public:
  // A replacement source. Each operation has the contract of the static one of the same name.
  class Generator {
   public:
    virtual ~Generator() = default;
    virtual int range(int min, int max) = 0;
    virtual float range(float min, float max) = 0;
    virtual float value() = 0;
  };

  // Restarts the built-in generator from a seed (a replacement generator stays in place).
  static void initState(std::uint32_t seed);
  // Installs a replacement; an empty pointer returns to the built-in generator.
  static void setGenerator(std::unique_ptr<Generator> generator);

  // An integer from min inclusive to max exclusive; min when the range is empty.
  static int range(int min, int max);
  // A float from min to max, both inclusive.
  static float range(float min, float max);
  // A float from 0 to 1, both inclusive.
  static float value();
};

}  // namespace engine
