#include "backend/serialization/serialized.h"

#include <string_view>
#include <system_error>

#include "engine/storage.h"

namespace serialization {

void writeRecordFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!engine::Storage::writeFile(path, text)) {
    throw SerializationError("cannot write " + path.string());
  }
}

std::optional<std::vector<std::uint8_t>> readRecordFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  std::optional<std::string> text = engine::Storage::readFile(path);
  if (!text) throw SerializationError("cannot read " + path.string());
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

}  // namespace serialization
