#include "platform/backend/envelope.h"

#include <gtest/gtest.h>

namespace {

using namespace backend;

nlohmann::json parse(const char* text) { return nlohmann::json::parse(text); }

TEST(BackendEnvelope, RequestCarriesIdTypeSessionAndFields) {
  nlohmann::json sent = nlohmann::json::parse(
      encodeRequest(17, LOG_EVENT, "secret-session", {{"eventKey", "CLOCK_SYNC"}}));
  EXPECT_EQ(sent, parse(R"({"id":17,"type":"logEvent","session":"secret-session",
                            "eventKey":"CLOCK_SYNC"})"));
  // Signed out: no session entry at all.
  EXPECT_FALSE(nlohmann::json::parse(encodeRequest(1, ACCOUNT_DETAILS, "", {})).contains("session"));
}

TEST(BackendEnvelope, AnswerIsMatchedByAnIntegerId) {
  auto envelope = decodeAnswerEnvelope(R"({"id":5,"scriptData":{"time":1}})");
  ASSERT_TRUE(envelope);
  EXPECT_EQ(envelope->id, 5);
  EXPECT_EQ(envelope->body, parse(R"({"scriptData":{"time":1}})"));
  for (const char* bad : {"not json", "[1]", R"({"scriptData":{}})", R"({"id":"5"})",
                          R"({"id":1.5})", R"({"id":18446744073709551615})"}) {
    EXPECT_FALSE(decodeAnswerEnvelope(bad)) << bad;
  }
}

TEST(BackendEnvelope, ErrorsWinOverEverythingElse) {
  AuthenticationAnswer answer;
  readAnswer(parse(R"({"errors":{"OUTDATED":"53","error":"timeout"},"authToken":"t"})"), answer);
  ASSERT_TRUE(answer.hasErrors());
  EXPECT_EQ(answer.errors->getString("OUTDATED"), "53");
  EXPECT_EQ(nlohmann::json::parse(answer.errorsJson()),
            parse(R"({"OUTDATED":"53","error":"timeout"})"));
  EXPECT_TRUE(answer.authToken.empty());
}

TEST(BackendEnvelope, TypedAnswersReadTheirFieldsInOrder) {
  AccountDetailsAnswer details;
  readAnswer(parse(R"({"displayName":"Ada","currency1":1,"currency2":2,"currency3":5000000000,
    "virtualGoods":[{"shortCode":"PZL_b_1","count":0},{"shortCode":"ITM_3","count":2}],
    "scriptData":{"username":"ada"}})"),
             details);
  ASSERT_FALSE(details.hasErrors()) << details.errorsJson();
  EXPECT_EQ(details.displayName, "Ada");
  EXPECT_EQ(details.currency3, 5000000000LL);
  ASSERT_EQ(details.virtualGoods.size(), 2u);
  EXPECT_EQ(details.virtualGoods[0], (std::pair<std::string, int64_t>{"PZL_b_1", 0}));
  EXPECT_EQ(details.virtualGoods[1], (std::pair<std::string, int64_t>{"ITM_3", 2}));
  EXPECT_TRUE(details.hasScriptData);
  EXPECT_EQ(details.scriptData.getString("username"), "ada");

  VirtualGoodsAnswer goods;
  readAnswer(parse(R"({"goods":[{"shortCode":"ITM_1","disabled":false,"tags":null,"type":"VGOOD",
    "name":"n","description":"d","currency2Cost":30}]})"),
             goods);
  ASSERT_EQ(goods.goods.size(), 1u);
  EXPECT_EQ(goods.goods[0].tags, std::nullopt);
  EXPECT_EQ(goods.goods[0].currency1Cost, std::nullopt);
  EXPECT_EQ(goods.goods[0].currency2Cost, 30);
  EXPECT_FALSE(goods.hasScriptData);

  PurchaseAnswer purchase;
  readAnswer(parse(R"({"boughtItems":[{"shortCode":"COMBINE_x_1","quantity":1},
    {"shortCode":"ITM_9","quantity":1}],"currencyConsumed":300,"currencyType":2})"),
             purchase);
  ASSERT_EQ(purchase.boughtItems.size(), 2u);
  EXPECT_EQ(purchase.boughtItems[1].shortCode, "ITM_9");
  EXPECT_EQ(purchase.currencyConsumed, 300);
  EXPECT_EQ(purchase.currencyType, 2);

  PlatformConnectAnswer connect;
  readAnswer(parse(R"({"errors":{"errorOnSwitch":"x"}})"), connect);
  EXPECT_TRUE(connect.hasErrors());
  PlatformConnectAnswer linked;
  readAnswer(parse(R"({"authToken":"t","userId":"u","displayName":"d",
    "switchSummary":{"playerDisplayName":"Other"},"scriptData":{"username":"o"}})"),
             linked);
  EXPECT_EQ(linked.switchSummaryPlayerDisplayName, "Other");
}

TEST(BackendEnvelope, RefusedAnswerStillCarriesItsScriptData) {
  // A platform connect refused for a switch still names the account that holds the platform
  // account: its display name, its user name in the script data and the switch summary.
  PlatformConnectAnswer refused;
  readAnswer(parse(R"({"errors":{"errorOnSwitch":"x"},"displayName":"Owner",
    "switchSummary":{"playerDisplayName":"Other"},"scriptData":{"username":"o"}})"),
             refused);
  ASSERT_TRUE(refused.hasErrors());
  EXPECT_EQ(refused.errorsJson(), R"({"errorOnSwitch":"x"})");
  EXPECT_TRUE(refused.hasScriptData);
  EXPECT_EQ(refused.scriptData.getString("username"), "o");
  EXPECT_EQ(refused.displayName, "Owner");
  EXPECT_EQ(refused.switchSummaryPlayerDisplayName, "Other");
  EXPECT_TRUE(refused.authToken.empty());

  // Script data of the wrong kind beside errors is passed over; the errors stay as sent.
  Answer outdated;
  readAnswer(parse(R"({"errors":{"OUTDATED":"53"},"scriptData":"text"})"), outdated);
  EXPECT_EQ(outdated.errorsJson(), R"({"OUTDATED":"53"})");
  EXPECT_FALSE(outdated.hasScriptData);
}

TEST(BackendEnvelope, AnswerWithoutItsShapeBecomesTheMalformedError) {
  for (const char* body : {
           R"({"scriptData":"text"})",                        // script data not an object
           R"({"errors":"OUTDATED"})",                        // errors not an object
           R"({"displayName":"d","virtualGoods":[],"currency1":1,"currency2":2})",  // no currency3
           R"({"displayName":"d","virtualGoods":[{"shortCode":1,"count":1}],"currency1":1,
               "currency2":2,"currency3":3})",
           R"({"displayName":"d","virtualGoods":{},"currency1":1,"currency2":2,"currency3":3})",
           R"({"displayName":"d","virtualGoods":[],"currency1":1.5,"currency2":2,"currency3":3})",
       }) {
    AccountDetailsAnswer answer;
    readAnswer(parse(body), answer);
    ASSERT_TRUE(answer.hasErrors()) << body;
    EXPECT_EQ(answer.errors->json(), malformedErrors().json()) << body;
    EXPECT_TRUE(answer.virtualGoods.empty());
  }
  AuthenticationAnswer auth;
  readAnswer(parse(R"({"authToken":"t","userId":7,"displayName":"d"})"), auth);
  EXPECT_EQ(auth.errorsJson(), R"({"error":"malformed"})");
  EXPECT_EQ(timeoutErrors().dump(), R"({"error":"timeout"})");
}

}  // namespace
