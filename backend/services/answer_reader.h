#pragma once
// Reading a backend answer before anything is changed: each required value is taken through
// `need`, which remembers the first key that is missing, of another kind or out of range. An
// answer with such a key is broken and changes nothing; `report` says so, naming the key, on the
// engine log.
#include <cstdint>
#include <optional>
#include <string>

class AnswerReader {
 public:
  explicit AnswerReader(std::string what) : what_(std::move(what)) {}

  template <class T>
  T need(std::optional<T> value, const std::string& key) {
    if (!value) fail(key);
    return value ? std::move(*value) : T{};
  }
  void fail(const std::string& key) {
    if (!brokenKey_) brokenKey_ = key;
  }
  bool broken() const { return brokenKey_.has_value(); }
  // Logs the broken answer; true when it was broken.
  bool report() const;

  // Milliseconds since 1970 as ticks of 100 ns since 0001-01-01; nothing when they overflow.
  static std::optional<int64_t> ticksOf(int64_t milliseconds);
  // A server text's number after `prefixLength` characters (a decimal int32); nothing otherwise.
  static std::optional<int32_t> numberAfter(const std::string& text, size_t prefixLength);

  // One line on the engine log.
  static void logLine(const std::string& line, bool error);

 private:
  std::string what_;
  std::optional<std::string> brokenKey_;
};
