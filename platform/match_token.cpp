/*
 * Turns a player's claims into a signed token and checks such tokens. signMatchToken() writes the
 * claims as JSON, encodes them and appends a MAC over version and claims. verifyMatchToken()
 * checks version and MAC first, and only then lets readClaims() parse the text and test each
 * field, with the expiry last. The match type travels as a name, and the two name functions must
 * stay in step for a token to survive the round trip.
 */
#include "platform/match_token.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/signed_text.h"

namespace {

// Unsigned values are compared as they are, because turning them into int64 first could wrap:
// 18446744073709551615 would become -1 and pass. 2147483647 is accepted and 2147483648 is not.
bool isInt32(const nlohmann::json& value) {
  if (!value.is_number_integer()) return false;
  if (value.is_number_unsigned())
    return value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
  auto number = value.get<std::int64_t>();
  return number >= std::numeric_limits<std::int32_t>::min() &&
         number <= std::numeric_limits<std::int32_t>::max();
}

// One bad entry refuses the whole list; an empty list is fine.
std::optional<std::vector<std::int32_t>> intList(const nlohmann::json& value, std::size_t maxSize) {
  if (!value.is_array() || value.size() > maxSize) return std::nullopt;
  std::vector<std::int32_t> list;
  for (const nlohmann::json& entry : value) {
    if (!isInt32(entry)) return std::nullopt;
    list.push_back(entry.get<std::int32_t>());
  }
  return list;
}

std::optional<MatchTokenClaims> readClaims(const std::string& text) {
  // With exceptions off, broken JSON gives a discarded value, which is no object and so ends at
  // the next check.
  nlohmann::json claims = nlohmann::json::parse(text, nullptr, false);
  if (!claims.is_object()) return std::nullopt;
  // Missing fields read as null and fail the checks below, so every claim is required. The null is
  // static because a reference to it is returned.
  auto field = [&claims](const char* key) -> const nlohmann::json& {
    static const nlohmann::json missing;
    auto it = claims.find(key);
    return it == claims.end() ? missing : *it;
  };
  const nlohmann::json& user = field("user");
  const nlohmann::json& expiry = field("exp");
  const nlohmann::json& type = field("type");
  const nlohmann::json& name = field("name");
  const nlohmann::json& female = field("female");
  const nlohmann::json& keys = field("keys");
  const nlohmann::json& premium = field("premium");
  // A parsed non-negative number is unsigned, so the expiry is checked against the int64 range.
  bool expiryFits = expiry.is_number_integer() &&
                    (!expiry.is_number_unsigned() ||
                     expiry.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max());
  // These checks come before any conversion, since get() throws on a wrong type. Numbers must be
  // written as integers: 3.0 for "keys" is refused.
  if (!user.is_string() || !expiryFits || !type.is_string() || !name.is_string() || !female.is_boolean() || !isInt32(keys) ||
      !premium.is_boolean())
    return std::nullopt;
  std::optional<MatchType> matchType = matchTypeFromName(type.get<std::string>());
  std::optional<std::vector<std::int32_t>> items = intList(field("items"), MATCH_TOKEN_MAX_LIST);
  std::optional<std::vector<std::int32_t>> colors = intList(field("colors"), MATCH_TOKEN_MAX_LIST);
  std::optional<std::vector<std::int32_t>> powerups = intList(field("powerups"), 12);
  // intList() only sets an upper limit, so the size test is what refuses fewer than 12 powerups,
  // and the copy loop below relies on it. The name is measured in bytes, not characters.
  if (!matchType || !items || !colors || !powerups || powerups->size() != 12 ||
      name.get<std::string>().size() > MATCH_TOKEN_MAX_NAME_BYTES)
    return std::nullopt;
  MatchTokenClaims result;
  result.userId = user.get<std::string>();
  result.expiryEpochSeconds = expiry.get<std::int64_t>();
  result.matchType = *matchType;
  result.player.displayName = name.get<std::string>();
  result.player.itemsEquiped = std::move(*items);
  result.player.colorIds = std::move(*colors);
  result.player.female = female.get<bool>();
  result.player.keys = keys.get<std::int32_t>();
  result.player.premium = premium.get<bool>();
  for (std::size_t i = 0; i < 12; ++i) result.player.powerups[i] = (*powerups)[i];
  return result;
}

}  // namespace

std::optional<MatchType> matchTypeFromName(std::string_view name) {
  if (name == "tutorial") return MatchType::Tutorial;
  if (name == "regular") return MatchType::Regular;
  if (name == "friendly") return MatchType::Friendly;
  return std::nullopt;
}

// Any value without a case of its own is named "regular". A new type needs a case here and a line
// in matchTypeFromName(), or its tokens come back as regular matches.
const char* matchTypeName(MatchType type) {
  switch (type) {
    case MatchType::Tutorial: return "tutorial";
    case MatchType::Friendly: return "friendly";
    case MatchType::Regular: break;
  }
  return "regular";
}

// The list limits are not checked here; a token with 65 items is signed but refused by
// verifyMatchToken().
std::string signMatchToken(const MatchTokenClaims& claims, const std::string& secret) {
  const MatchPlayerDescription& player = claims.player;
  nlohmann::json body = {{"user", claims.userId},
                         {"exp", claims.expiryEpochSeconds},
                         {"type", matchTypeName(claims.matchType)},
                         {"name", player.displayName},
                         {"items", player.itemsEquiped},
                         {"colors", player.colorIds},
                         {"female", player.female},
                         {"keys", player.keys},
                         {"premium", player.premium},
                         {"powerups", player.powerups}};
  // Invalid UTF-8 in a name is replaced rather than refused, so every account gets a token.
  std::string claimsText = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The version is part of the signed message, so changing the leading number breaks the MAC as
  // well.
  std::string message = std::to_string(MATCH_TOKEN_VERSION) + "." + base64url(claimsText);
  return message + "." + macHex(message, secret);
}

std::optional<MatchTokenClaims> verifyMatchToken(const std::string& token,
                                                 const std::string& secret,
                                                 std::int64_t nowEpochSeconds) {
  size_t versionDot = token.find('.');
  size_t macDot = token.rfind('.');
  // The first dot ends the version and the last one starts the MAC; a single dot makes both
  // positions equal and leaves no claims.
  if (versionDot == std::string::npos || macDot == versionDot) return std::nullopt;
  if (token.compare(0, versionDot, std::to_string(MATCH_TOKEN_VERSION)) != 0) return std::nullopt;
  // The view points into the token, which outlives it, and takes everything after the last dot.
  std::string_view mac(token.data() + macDot + 1, token.size() - macDot - 1);
  if (mac.size() != MAC_HEX_LENGTH) return std::nullopt;
  std::string message = token.substr(0, macDot);
  std::string expected = macHex(message, secret);
  // The MAC covers the encoded text as received, so the order of the JSON keys does not matter for
  // the check.
  if (!sameMac(expected, mac)) return std::nullopt;

  std::optional<std::string> text =
      unbase64url(std::string_view(token).substr(versionDot + 1, macDot - versionDot - 1));
  if (!text) return std::nullopt;
  std::optional<MatchTokenClaims> claims = readClaims(*text);
  // The expiry second itself no longer counts: with "exp" 1000 the token holds at 999 and is
  // refused at 1000.
  if (!claims || nowEpochSeconds >= claims->expiryEpochSeconds) return std::nullopt;
  return claims;
}
