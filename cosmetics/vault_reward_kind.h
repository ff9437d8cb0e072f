#pragma once
// What a vault reward gives, the first kind that applies in this order: gems, gold, future keys,
// chests, days of chest speed-up, else a cosmetic. The reward's picture, its dialog and the
// backend's payment all decide by this one function, so they never disagree.
#include <cstdint>

enum class VaultRewardKind { Gems, Gold, FutureKeys, Chests, SpeedUpDays, Cosmetic };

constexpr VaultRewardKind vaultRewardKind(int64_t gems, int64_t gold, int64_t futureKeys, bool hasChests,
                                          int64_t doubleDays) {
  if (gems >= 1) return VaultRewardKind::Gems;
  if (gold >= 1) return VaultRewardKind::Gold;
  if (futureKeys >= 1) return VaultRewardKind::FutureKeys;
  if (hasChests) return VaultRewardKind::Chests;
  if (doubleDays >= 1) return VaultRewardKind::SpeedUpDays;
  return VaultRewardKind::Cosmetic;
}
