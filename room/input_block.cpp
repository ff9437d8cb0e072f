#include "room/input_block.h"

#include <algorithm>
#include <utility>

namespace CorvelUtils {
namespace {

bool holds(const InputBlock& entry, std::uint32_t block) { return (entry.block & block) == block; }

}  // namespace

void InputBlock::blockInput(std::vector<InputBlock>& blocks, std::uint32_t block,
                            std::string source) {
  blocks.push_back(InputBlock{block, std::move(source)});
}

void InputBlock::unblockInput(std::vector<InputBlock>& blocks, std::uint32_t block,
                              const std::string& source) {
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
    if (holds(*it, block) && it->source == source) {
      blocks.erase(std::next(it).base());
      return;
    }
  }
}

bool InputBlock::isInputBlocked(const std::vector<InputBlock>& blocks, std::uint32_t block) {
  return std::any_of(blocks.begin(), blocks.end(),
                     [block](const InputBlock& entry) { return holds(entry, block); });
}

}  // namespace CorvelUtils
