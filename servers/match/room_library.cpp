#include "servers/match/room_library.h"

#include <algorithm>
#include <charconv>

#include "backend/serialization/serialized.h"
#include "room/pid.h"

namespace {

int themeIndexOf(const std::string& name) {
  const auto& names = RoomThemes::names;
  auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::optional<int> parseDifficulty(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [rest, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || rest != end || value < 1) return std::nullopt;
  return value;
}

}  // namespace

std::optional<RoomLibrary> RoomLibrary::load(const std::filesystem::path& folder,
                                             std::string& error) {
  namespace fs = std::filesystem;
  std::error_code failure;
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(folder, failure), end; !failure && it != end;
       it.increment(failure))
    if (it->is_regular_file()) files.push_back(it->path());
  if (failure) {
    error = "cannot read the room folder " + folder.string() + ": " + failure.message();
    return std::nullopt;
  }
  std::sort(files.begin(), files.end());

  RoomLibrary library;
  for (const fs::path& file : files) {
    fs::path relative = file.lexically_relative(folder);
    std::vector<std::string> parts;
    for (const fs::path& part : relative) parts.push_back(part.string());
    bool tutorial = parts.size() == 4 && parts[0] == TUTORIAL_FOLDER;
    if (tutorial) parts.erase(parts.begin());
    int theme = parts.size() == 3 ? themeIndexOf(parts[0]) : -1;
    std::optional<int> difficulty = parts.size() == 3 ? parseDifficulty(parts[1]) : std::nullopt;
    if (theme < 0 || !difficulty || file.extension() != ".tree") {
      error = "not a room tree file ([Tutorial/]<theme>/<difficulty>/<name>.tree): " + relative.string();
      return std::nullopt;
    }
    try {
      std::optional<RoomTree> tree = Serialized<RoomTree>::readFile(file);
      if (!tree) throw SerializationError("no tree record");
      (tutorial ? library.tutorials_ : library.entries_)
          .push_back(RoomEntry{theme, *difficulty, std::move(*tree), file});
    } catch (const SerializationError& broken) {
      error = "cannot read the room tree " + relative.string() + ": " + broken.what();
      return std::nullopt;
    }
  }
  if (library.entries_.empty() || library.tutorials_.empty()) {
    error = std::string("no ") + (library.entries_.empty() ? "room" : "tutorial room") +
            " trees below " + folder.string();
    return std::nullopt;
  }
  return library;
}
