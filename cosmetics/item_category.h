#pragma once
// The shop's item categories, shared by the shop, its analytics and the vault's rewards.
enum class ItemCategoryId { None = -1, Chests = 0, Puzzles = 1, CC = 2, Keys = 3, Coins = 4, Gems = 5 };
