#pragma once
// The currencies a price is paid in (0 while a good has shown no price).
#include <string>

enum class CurrencyType { Gems = 1, Gold = 2, Keys = 3 };

// The member's name ("Gems"), or the number for a value that names none.
inline std::string currencyTypeName(CurrencyType type) {
  switch (type) {
    case CurrencyType::Gems: return "Gems";
    case CurrencyType::Gold: return "Gold";
    case CurrencyType::Keys: return "Keys";
  }
  return std::to_string(static_cast<int>(type));
}
