#include "platform/match_token.h"

#include <gtest/gtest.h>

namespace {

const std::string SECRET = "local-secret";

TEST(MatchToken, SignsUserIdExpiryAndHexMac) {
  // The MAC is HMAC-SHA256 over "<userId>.<expiry>", as any other HMAC tool computes it.
  EXPECT_EQ(signMatchToken("player.42", 1700000000, SECRET),
            "player.42.1700000000."
            "d06fcc26694ab00a641a9c9a9b90268e002988f770c63626fe7751d1085d3343");
}

TEST(MatchToken, VerifiesItsOwnTokenUntilExpiry) {
  std::string token = signMatchToken("player.42", 1700000000, SECRET);
  EXPECT_EQ(verifyMatchToken(token, SECRET, 1699999999), "player.42");
  EXPECT_EQ(verifyMatchToken(token, SECRET, 1700000000), std::nullopt);
  EXPECT_EQ(verifyMatchToken(token, SECRET, 1800000000), std::nullopt);
}

TEST(MatchToken, RefusesForgedAndMalformedTokens) {
  std::string token = signMatchToken("u1", 2000, SECRET);
  std::string mac = token.substr(token.rfind('.') + 1);
  std::string flipped = token;
  flipped.back() = flipped.back() == '0' ? '1' : '0';
  const std::string cases[] = {
      flipped,                                  // MAC changed
      "u2.2000." + mac,                         // user id changed
      "u1.3000." + mac,                         // expiry moved
      "u1.2000." + mac.substr(1),               // MAC too short
      "u1.2000." + mac + "0",                   // MAC too long
      "u1.-2000." + mac,                        // expiry not a plain number
      "u1.20x0." + mac,
      "u1.." + mac,
      ".2000." + mac,                           // no user id
      "2000." + mac,                            // one dot only
      mac,
      "",
  };
  for (const auto& forged : cases)
    EXPECT_EQ(verifyMatchToken(forged, SECRET, 1000), std::nullopt) << forged;
  EXPECT_EQ(verifyMatchToken(token, "other-secret", 1000), std::nullopt);
  EXPECT_EQ(verifyMatchToken(token, SECRET, 1000), "u1");
}

}  // namespace
