#pragma once
// A whole file read as text, and the first line where two texts part: a readable failure when a
// committed file and what the code makes of it differ.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Empty when the texts are equal; else the line's number and both lines, the expected one named
// by `expectedName`.
inline std::string firstDifferingLine(const std::string& expected, const std::string& actual,
                                      const std::string& expectedName) {
  std::istringstream a(expected), b(actual);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreB = static_cast<bool>(std::getline(b, lb));
    if (!moreA && !moreB) return "";
    if (la != lb || moreA != moreB) {
      return "line " + std::to_string(line) + ":\n  " + expectedName + ": " + (moreA ? la : "<end>") +
             "\n  built: " + (moreB ? lb : "<end>");
    }
  }
}

}  // namespace testing_support
