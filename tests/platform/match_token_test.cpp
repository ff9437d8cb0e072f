/*
 * Pins the match token's format, signature, lifetime and refusals. sampleClaims supplies the
 * claims that are signed with SECRET and then checked whole, at different times, or after a
 * change. signedBody builds tokens without signMatchToken, so a body that is no JSON at all can
 * still reach verifyMatchToken under a correct MAC, which keeps refusals for bad claims apart from
 * refusals for a bad MAC. The current time is passed in as a plain number, so no test depends on
 * the clock.
 */
#include "platform/match_token.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

const std::string SECRET = "local-secret";

// The literal token in the first test encodes these exact values, so a change here needs a new
// literal there. The quotes in the name make the JSON escaping part of what is compared.
MatchTokenClaims sampleClaims() {
  MatchTokenClaims claims;
  claims.userId = "player.42";
  claims.expiryEpochSeconds = 1700000000;
  claims.matchType = MatchType::Friendly;
  claims.player.displayName = "Ann \"the\" Bold";
  claims.player.itemsEquiped = {101, -1, 7};
  claims.player.colorIds = {3};
  claims.player.female = true;
  claims.player.keys = 35;
  claims.player.premium = true;
  claims.player.powerups = {1, 2, 3, 0, 1, 1, 2, 0, 0, 1, 3, 1};
  return claims;
}

// A version-1 token around any claims text, signed as the backend signs.
std::string signedBody(const std::string& json) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  // The version goes into the message before the HMAC is taken, so the MAC covers it as well as
  // the claims.
  std::string message = "1.";
  std::uint32_t bits = 0;
  int count = 0;
  for (unsigned char c : json) {
    // Bytes enter at the low end and leave six bits at a time from the top; the mask hides bits
    // already written. For '{' (0x7B) the first six bits are 30, giving 'e', and two bits stay
    // behind.
    bits = (bits << 8) | c;
    count += 8;
    while (count >= 6) message.push_back(alphabet[(bits >> (count -= 6)) & 0x3F]);
  }
  // Two or four bits left over are filled up with zeros on the right, and no '=' follows. The two
  // bits 11 left from a lone '{' become 110000, which is 48 and gives 'w'.
  if (count > 0) message.push_back(alphabet[(bits << (6 - count)) & 0x3F]);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), SECRET.data(), static_cast<int>(SECRET.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
  static const char digits[] = "0123456789abcdef";
  message += ".";
  for (unsigned int i = 0; i < length; ++i) {
    message.push_back(digits[digest[i] >> 4]);
    message.push_back(digits[digest[i] & 0x0F]);
  }
  return message;
}

TEST(MatchToken, CarriesItsClaimsUnderAHexMacOfTheVersionAndClaims) {
  std::string token = signMatchToken(sampleClaims(), SECRET);
  ASSERT_EQ(token.rfind("1.", 0), 0u);
  std::size_t macDot = token.rfind('.');
  // SHA-256 yields 32 bytes, written as two hex digits each.
  EXPECT_EQ(token.size() - macDot - 1, 64u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef", macDot + 1), std::string::npos);
  EXPECT_EQ(token.find_first_of("=+/"), std::string::npos);  // base64url without padding
  EXPECT_EQ(verifyMatchToken(token, SECRET, 1699999999), sampleClaims());
  // The claims' keys in name order, the MAC as any other HMAC-SHA256 tool computes it.
  EXPECT_EQ(token,
            "1.eyJjb2xvcnMiOlszXSwiZXhwIjoxNzAwMDAwMDAwLCJmZW1hbGUiOnRydWUsIml0ZW1zIj"
            "pbMTAxLC0xLDddLCJrZXlzIjozNSwibmFtZSI6IkFubiBcInRoZVwiIEJvbGQiLCJwb3dlcn"
            "VwcyI6WzEsMiwzLDAsMSwxLDIsMCwwLDEsMywxXSwicHJlbWl1bSI6dHJ1ZSwidHlwZSI6Im"
            "ZyaWVuZGx5IiwidXNlciI6InBsYXllci40MiJ9.3e27ba05215fb02751f0733662460dc27"
            "5e3a2b90014ba21e84e368c8ff2afcc");
}

TEST(MatchToken, IsValidUntilItsExpiry) {
  std::string token = signMatchToken(sampleClaims(), SECRET);
  EXPECT_TRUE(verifyMatchToken(token, SECRET, 1699999999));
  // The expiry second itself is already too late: the time must be strictly below the claim.
  EXPECT_FALSE(verifyMatchToken(token, SECRET, 1700000000));
  EXPECT_FALSE(verifyMatchToken(token, SECRET, 1800000000));
}

TEST(MatchToken, MatchTypesByName) {
  for (MatchType type : {MatchType::Tutorial, MatchType::Regular, MatchType::Friendly})
    EXPECT_EQ(matchTypeFromName(matchTypeName(type)), type);
  // Names match exactly, so a capital letter or a trailing space is enough for a refusal.
  for (const char* bad : {"", "Regular", "ranked", "tutorial "})
    EXPECT_EQ(matchTypeFromName(bad), std::nullopt) << bad;
}

TEST(MatchToken, RefusesForgedChangedAndMalformedTokens) {
  std::string token = signMatchToken(sampleClaims(), SECRET);
  std::size_t macDot = token.rfind('.');
  std::string mac = token.substr(macDot + 1);
  std::string flipped = token;
  flipped.back() = flipped.back() == '0' ? '1' : '0';
  // Claims changed under the old MAC.
  auto changedUnderOldMac = [&](auto change) {
    // Signing the changed claims gives a well-formed body; its new MAC is then cut off and the
    // original token's MAC put in its place.
    MatchTokenClaims claims = sampleClaims();
    change(claims);
    std::string other = signMatchToken(claims, SECRET);
    return other.substr(0, other.rfind('.')) + "." + mac;
  };
  // Properly signed claims that are not whole: the MAC alone does not make them a token.
  const std::string whole =
      R"({"user":"u","exp":5000,"type":"regular","name":"n","items":[],"colors":[],)"
      R"("female":false,"keys":0,"premium":false,"powerups":[0,0,0,0,0,0,0,0,0,0,0,0]})";
  // The unchanged text has to pass first, or the refusals of its altered copies below would prove
  // nothing.
  ASSERT_TRUE(verifyMatchToken(signedBody(whole), SECRET, 1000));
  // Alters the first occurrence of from and signs the result afresh. The text must contain from:
  // otherwise find gives npos and replace throws std::out_of_range.
  auto replaced = [&whole](const std::string& from, const std::string& to) {
    std::string text = whole;
    text.replace(text.find(from), from.size(), to);
    return signedBody(text);
  };
  const std::string cases[] = {
      flipped,
      changedUnderOldMac([](MatchTokenClaims& c) { c.player.powerups[0] = 3; }),
      changedUnderOldMac([](MatchTokenClaims& c) { c.matchType = MatchType::Regular; }),
      changedUnderOldMac([](MatchTokenClaims& c) { c.player.displayName = "Bob"; }),
      changedUnderOldMac([](MatchTokenClaims& c) { c.expiryEpochSeconds += 1; }),
      "2" + token.substr(1),  // another version
      token.substr(0, macDot) + "." + mac.substr(1),
      token + "0",
      token.substr(0, macDot),
      "1." + mac,
      "player.42.1700000000." + mac,  // the unversioned form
      replaced("[0,0,", "[0,0,0,"),   // thirteen levels
      replaced("regular", "ranked"),
      replaced("\"keys\":0", "\"keys\":4294967296"),
      replaced("\"user\":\"u\"", "\"user\":7"),
      replaced("\"items\":[]", "\"items\":[1.5]"),
      signedBody(R"({"user":"u"})"),
      signedBody("[1,2]"),
      signedBody("not json"),
      "",
  };
  // Time 1000 lies before the expiry of the sample claims and of the whole text (5000), so
  // lateness cannot be what refuses these. The value 4294967296 for keys is 2^32, one more than 32
  // unsigned bits hold.
  for (const auto& forged : cases)
    EXPECT_EQ(verifyMatchToken(forged, SECRET, 1000), std::nullopt) << forged;
  EXPECT_EQ(verifyMatchToken(token, "other-secret", 1000), std::nullopt);
  EXPECT_TRUE(verifyMatchToken(token, SECRET, 1000));
}

}  // namespace
