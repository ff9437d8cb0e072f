// The menu's time texts: a tick count rounded to the second, and a duration by its magnitude
// ("2d : 05h", "05h : 07m", "5m : 07s", "7s"; with truncateZeros a zero lower unit is left out).
// The once-a-second pass over the menu's clocks (the search counter, the speed-up, the daily
// keys, the chest timers) comes with the menu clock.
#include <cstdio>

#include "engine/time.h"
#include "menu/menu.h"

namespace {

std::string twoDigits(int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
  return text;
}

}  // namespace

// Above half a second it rounds up; half a second exactly is dropped.
std::string Menu::getTimeFormatted(int64_t ticks, bool truncateZeros) {
  if (ticks < 0) ticks = 0;
  const int64_t millisecond = engine::Time::kTicksPerSecond / 1000;
  if (ticks % engine::Time::kTicksPerSecond / millisecond > 500) ticks += engine::Time::kTicksPerSecond;
  ticks -= ticks % engine::Time::kTicksPerSecond;
  return formatTimespan(ticks, truncateZeros);
}

std::string Menu::formatTimespan(int64_t ticks, bool truncateZeros) {
  const int64_t total = ticks / engine::Time::kTicksPerSecond;
  const int64_t days = total / 86400;
  const int64_t hours = total / 3600 % 24;
  const int64_t minutes = total / 60 % 60;
  const int64_t seconds = total % 60;
  if (days >= 1) {
    if (truncateZeros && hours == 0) return std::to_string(days) + "d";
    return std::to_string(days) + "d : " + twoDigits(hours) + "h";
  }
  if (total >= 3600) {
    if (truncateZeros && minutes == 0) return std::to_string(hours) + "h";
    return twoDigits(hours) + "h : " + twoDigits(minutes) + "m";
  }
  if (total >= 60) {
    if (truncateZeros && seconds == 0) return std::to_string(minutes) + "m";
    return std::to_string(minutes) + "m : " + twoDigits(seconds) + "s";
  }
  return std::to_string(seconds) + "s";
}

void Menu::updateTimers() {}
