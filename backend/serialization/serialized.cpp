#include "backend/serialization/serialized.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace serialization {
namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path) {
  throw SerializationError(what + " " + path.string() + ": " + std::strerror(errno));
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail("cannot create", temporary);
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      errno = error;
      fail("cannot write", temporary);
    }
    written += static_cast<std::size_t>(count);
  }
  bool synced = ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && synced) {
    synced = false;
    error = errno;
  }
  if (!synced) {
    ::unlink(temporary.c_str());
    errno = error;
    fail("cannot write", temporary);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    fail("cannot replace", path);
  }
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) fail("cannot open", path);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  if (file.bad()) fail("cannot read", path);
  return bytes;
}

}  // namespace serialization
