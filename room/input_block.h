#pragma once
// Input blocks: each entry blocks scene (1), UI (2) and/or debug (4) input on behalf of a source
// ("Menu", "Powerup", ...). A list of them blocks what some entry holds in full.
#include <cstdint>
#include <string>
#include <vector>

namespace CorvelUtils {

struct InputBlock {
  std::uint32_t block = 0;
  std::string source;

  static void blockInput(std::vector<InputBlock>& blocks, std::uint32_t block, std::string source);
  // Removes the newest entry of the source whose mask holds every bit of `block`; at most one.
  static void unblockInput(std::vector<InputBlock>& blocks, std::uint32_t block,
                           const std::string& source);
  // True when some entry holds every bit of `block` (asking for 3 is false with entries 1 and 2).
  static bool isInputBlocked(const std::vector<InputBlock>& blocks, std::uint32_t block);
};

}  // namespace CorvelUtils
