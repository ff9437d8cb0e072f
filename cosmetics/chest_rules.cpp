// The chest arithmetic the menu shows and the backend charges: a chest's opening time, the gems
// that open it now and the gold a chest kind gives this player. The skip cost is reckoned in
// single-precision floats up to its rounding, as the backend reckons it, so that the figure
// shown is the figure taken even where doubles would round to another block.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/time.h"
#include "menu/menu.h"

namespace {

constexpr int kTutorialChestSeconds = 5;
constexpr int64_t kTicksPerMillisecond = engine::Time::kTicksPerSecond / 1000;

bool startsWithRoomAnyCase(std::string_view name) {
  constexpr std::string_view room = "room";
  if (name.size() < room.size()) return false;
  for (std::size_t i = 0; i < room.size(); ++i) {
    const char c = name[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != room[i]) return false;
  }
  return true;
}

// A float that may lie beyond the int range, as the nearest int within it.
int clampedInt(float value) {
  if (!(value > static_cast<float>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
  if (!(value < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

}  // namespace

// Saturates instead of overflowing: the moment comes from the server.
int64_t Menu::ticksUntilServerMoment(int64_t serverTicks) {
  int64_t local = 0;
  if (__builtin_add_overflow(serverTicks, Services::serverTimeDelta, &local)) {
    local = serverTicks > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  int64_t left = 0;
  if (__builtin_sub_overflow(local, engine::Time::utcNowTicks(), &left)) {
    left = local > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return left;
}

const LootboxConfig* Menu::lootboxConfigOf(int rarity) {
  if (!Services::instance) return nullptr;
  for (const LootboxConfig& config : Services::instance->lootboxConfigs) {
    if (config.rarity == rarity) return &config;
  }
  return nullptr;
}

// The tutorial's chest takes its few seconds whatever the speed-up; a kind the server did not
// list takes none (warned).
int Menu::lootboxOpeningTime(const PlayerDataLootbox& lootbox) {
  if (lootbox.tutorialBox) return kTutorialChestSeconds;
  const LootboxConfig* config = lootboxConfigOf(lootbox.rarity);
  if (!config) {
    engine::logWarning("No chest configuration for rarity " + std::to_string(lootbox.rarity));
    return 0;
  }
  const int64_t seconds = std::clamp<int64_t>(int64_t{config->openingTime} * 60, 0, std::numeric_limits<int>::max());
  const bool speedup = PlayerData::instance && ticksUntilServerMoment(PlayerData::instance->speedupTicks) > 0;
  return static_cast<int>(speedup ? seconds / 2 : seconds);
}

// A chest not started costs its whole opening time; a started one its time left, whole
// milliseconds truncated toward zero. A chest whose end has passed costs nothing or less.
int Menu::skipLootboxTimerCost(const PlayerDataLootbox& lootbox) {
  float seconds = 0.0f;
  if (lootbox.timeTicks < 1) {
    seconds = static_cast<float>(lootboxOpeningTime(lootbox));
  } else {
    const int64_t milliseconds = ticksUntilServerMoment(lootbox.timeTicks) / kTicksPerMillisecond;
    seconds = static_cast<float>(milliseconds) / 1000.0f;
  }
  const ServerConfig::SkipTimerCost block = Services::instance ? Services::instance->config.skipTimerCost
                                                               : ServerConfig::SkipTimerCost{};
  // Before a listing has brought the blocks there is no cost to show.
  if (block.minutes <= 0) return 0;
  const float blocks = std::ceil(seconds / 60.0f / static_cast<float>(block.minutes));
  return clampedInt(blocks * static_cast<float>(block.gemCost));
}

// Every room the player has combined adds a tenth to the kind's gold; two are the kind's own
// range. Combined rooms are named "room<n>_combine", in whatever case the sync gives them.
std::pair<int, int> Menu::adjustedLootboxGoldRange(const LootboxConfig& lootbox) {
  int combined = 0;
  if (PlayerData::instance) {
    for (const std::string& name : PlayerData::instance->unlockedPuzzles) {
      if (startsWithRoomAnyCase(name) && name.ends_with("_combine")) ++combined;
    }
  }
  const float multiplier = static_cast<float>(combined - 2) * 0.1f + 1.0f;
  return {clampedInt(std::floor(multiplier * static_cast<float>(lootbox.goldReward.min))),
          clampedInt(std::floor(multiplier * static_cast<float>(lootbox.goldReward.max)))};
}
