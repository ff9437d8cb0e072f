#include "engine/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/log.h"

namespace engine {
namespace {

std::filesystem::path& directoryOverride() {
  static std::filesystem::path directory;
  return directory;
}

std::filesystem::path defaultDirectory() {
  if (const char* setting = std::getenv("QUORVIA_DATA_DIR"); setting && *setting) return setting;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "quorvia-drimmel";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local/share/quorvia-drimmel";
}

bool fail(const std::filesystem::path& path, const char* step, int error) {
  logError("Cannot write '" + path.string() + "': " + step + ": " + std::strerror(error));
  return false;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

std::filesystem::path Storage::dataDirectory() {
  const std::filesystem::path directory =
      directoryOverride().empty() ? defaultDirectory() : directoryOverride();
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) {
    logError("Cannot create the data directory '" + directory.string() + "': " + error.message());
    return {};
  }
  return directory;
}

void Storage::setDataDirectory(std::filesystem::path directory) {
  directoryOverride() = std::move(directory);
}

bool Storage::writeFile(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string hidden = path.filename().string();
  hidden.insert(0, 1, '.');
  hidden.append(".XXXXXX");
  std::string temporary = (folder / hidden).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return fail(path, "temporary file", errno);

  const auto abandon = [&](const char* step) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return fail(path, step, error);
  };
  if (!writeAll(fd, bytes)) return abandon("write");
  if (::fsync(fd) != 0) return abandon("flush");
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return fail(path, "close", error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return fail(path, "rename", error);
  }
  // The rename itself reaches the disk with the folder's entry.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<std::string> Storage::readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace engine
