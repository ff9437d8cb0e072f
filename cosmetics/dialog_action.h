#pragma once
// What the action button of a menu dialog does: the chest dialog (start a timer, open now for
// gems), the vault's reward claims and the shop's purchases.
enum class DialogAction {
  BuyWithGold = 1,
  BuyWithGems = 2,
  UnlockInTime = 3,
  VaultCollect = 4,
  VaultClaimed = 5,
  VaultInsufficientLevel = 6,
  None = 7,
};
