#pragma once
// The persistent data directory (save file, device stand-ins' records) and whole-file access to
// it. A write replaces the file atomically: after a crash or a failed write the file holds either
// its old or its new content, never a torn mix.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Storage {
 public:
  // The directory, created on first use: the one set with setDataDirectory, else the environment
  // setting QUORVIA_DATA_DIR, else $XDG_DATA_HOME/quorvia-drimmel (~/.local/share when
  // XDG_DATA_HOME is unset). Empty when it cannot be created (logged).
  static std::filesystem::path dataDirectory();
  // Overrides the directory (the command line, tests); an empty path returns to the default.
  static void setDataDirectory(std::filesystem::path directory);

  // Writes the whole file through a temporary file in the same folder, flushed to disk and renamed
  // over the target. False (logged) when any step fails; the target is then unchanged.
  static bool writeFile(const std::filesystem::path& path, std::string_view bytes);
  // The whole file, or nothing when it does not exist or cannot be read.
  static std::optional<std::string> readFile(const std::filesystem::path& path);
};

}  // namespace engine
