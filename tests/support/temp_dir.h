#pragma once
// Folders for tests: a fresh one under the system's temporary folder, removed with all it holds
// when the object goes; and one that serves as the game's data root meanwhile.
#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class TempDir {
 public:
  // The folder is named `prefix` and a unique suffix.
  explicit TempDir(const std::string& prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return path_ / relative;
  }
  // Writes the bytes to `relative` below the folder, making the folders on the way.
  void write(const std::filesystem::path& relative, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

class TempDataRoot : public TempDir {
 public:
  explicit TempDataRoot(const std::string& prefix);
  // The data root goes back to the build's data folder.
  ~TempDataRoot();
};

}  // namespace testing_support
