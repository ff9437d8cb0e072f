// Feeds arbitrary bytes to the save file's reader. Besides never crashing, every file it accepts
// must be written back to bytes that load to the same save: written again, they are the same
// bytes (float fields compare by their bits that way, NaNs included).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "backend/save/save_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<SaveData> save;
  try {
    save = Serialized<SaveData>::read(std::span<const std::uint8_t>(data, size));
  } catch (const SerializationError&) {
    return 0;
  }
  if (!save) return 0;  // a null record: the game makes a fresh save
  const std::vector<std::uint8_t> written = Serialized<SaveData>::write(*save);
  std::optional<SaveData> again;
  try {
    again = Serialized<SaveData>::read(std::span<const std::uint8_t>(written));
  } catch (const SerializationError&) {
    std::abort();
  }
  if (!again || Serialized<SaveData>::write(*again) != written) std::abort();
  return 0;
}
