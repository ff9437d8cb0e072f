/*
 * Logs broken answers and turns milliseconds and code suffixes into integers, giving nothing when
 * a value does not parse or fit.
 */
#include "backend/services/answer_reader.h"

#include <limits>

#include "backend/services/services.h"
#include "engine/log.h"
#include "framework/debug/screen_logger.h"

bool AnswerReader::report() const {
  if (!brokenKey_) return false;
  logLine(what_ + ": broken answer, \"" + *brokenKey_ + "\" is missing or bad; nothing changed", true);
  return true;
}

std::optional<int64_t> AnswerReader::ticksOf(int64_t milliseconds) {
  int64_t ticks = 0;
  // Both steps are checked, since adding the offset can overflow even when the product fits.
  if (__builtin_mul_overflow(milliseconds, Services::TICKS_IN_MILISECOND, &ticks) ||
      __builtin_add_overflow(ticks, Services::EPOCH_START_TICKS, &ticks)) {
    return std::nullopt;
  }
  return ticks;
}

std::optional<int32_t> AnswerReader::numberAfter(const std::string& text, size_t prefixLength) {
  if (text.size() <= prefixLength) return std::nullopt;
  size_t i = prefixLength;
  const bool negative = text[i] == '-';
  if (negative && ++i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Testing after each digit keeps a long text from overflowing the int64. The extra 1 lets
    // 2147483648 pass, because with a minus it is the smallest int32; without one, the range test
    // below drops it.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  value = negative ? -value : value;
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) return std::nullopt;
  return static_cast<int32_t>(value);
}

void AnswerReader::logLine(const std::string& line, bool error) {
  if (error) {
    engine::logError(line);
  } else {
    engine::log(line);
  }
  // The on-screen debug log shows the backend's lines too (nothing while it is off).
  ScreenLogger::log(line);
}
