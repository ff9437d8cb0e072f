#pragma once
// The kinds of account a player signs in with, as bits: Services::authenticatedWith holds those
// of the current login, the save's StoredAuthentication::providers the remembered ones.
#include <cstdint>

enum class AuthenticationProvider : uint32_t {
  Incognito = 0,
  DeviceId = 1,
  QuorviaId = 2,
  Platform = 4,
  Facebook = 8,
};

constexpr uint32_t providerBits(AuthenticationProvider provider) {
  return static_cast<uint32_t>(provider);
}
