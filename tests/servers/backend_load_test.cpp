// The local backend under the misbehaviour of outside load and bad-input tests, over loopback:
// a client that never reads its answers, requests that cannot be answered, repeated failed
// sign-ins, sessions past their lifetime, and client texts in the log.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/servers/raw_websocket.h"
#include "tests/support/local_backend.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using namespace backend;
using namespace testing_support;

namespace {

// Signs in over a bare connection and returns the session token.
std::string rawSignIn(raw_websocket::Client& client, const std::string& deviceId) {
  client.sendText(R"({"id":1,"type":"deviceAuthentication","deviceId":")" + deviceId + "\"}");
  std::optional<raw_websocket::Frame> answer = client.next();
  EXPECT_TRUE(answer);
  if (!answer) return {};
  return nlohmann::json::parse(answer->payload).value("authToken", "");
}

TEST(BackendLoad, AClientThatNeverReadsIsClosedBeforeItsAnswersPileUp) {
  LogCapture log;
  LocalBackend backend;
  raw_websocket::Client reader(backend.port());
  std::string session = rawSignIn(reader, "never-reads");
  ASSERT_FALSE(session.empty());
  // The unread answers pile up at the server, not in the kernel: a few hundred reach the cap.
  reader.limitReceiveBuffer(64 * 1024);
  // Each answer is the whole catalogue. Nothing is read until a send fails, once the server has
  // cut the connection off: reading sooner would drain what must pile up, however slowly a
  // loaded machine answers.
  std::string request = R"({"type":"listVirtualGoods","session":")" + session + R"(","id":)";
  int sent = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end && reader.sendText(request + std::to_string(++sent) + "}")) {
  }
  EXPECT_TRUE(reader.endedByServer());
  EXPECT_TRUE(log.contains("does not read its answers"));
  // Others are still served.
  Client other(clientSettings(backend.url(), "other-device"));
  EXPECT_FALSE(signInWithDevice(other).hasErrors());
}

TEST(BackendLoad, ARequestThatIsNotJsonWithAnIdClosesWithInvalidData) {
  LocalBackend backend;
  for (const char* bad : {"not json", "[1,2]", R"({"type":"accountDetails"})", R"({"id":"7"})"}) {
    SCOPED_TRACE(bad);
    LogCapture log;
    raw_websocket::Client client(backend.port());
    ASSERT_TRUE(client.sendText(bad));
    std::optional<raw_websocket::Frame> frame = client.next();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->opcode, 0x8);  // close
    ASSERT_GE(frame->payload.size(), 2u);
    int code = (static_cast<unsigned char>(frame->payload[0]) << 8) |
               static_cast<unsigned char>(frame->payload[1]);
    EXPECT_EQ(code, 1007);
    EXPECT_NE(frame->payload.find("JSON object with an integer id"), std::string::npos);
    EXPECT_TRUE(log.contains("not a JSON object with an id"));
  }
}

TEST(BackendLoad, RepeatedFailedSignInsAreAnsweredEverLater) {
  LocalBackend backend;
  Client owner(clientSettings(backend.url(), "owner"));
  signInWithDevice(owner);
  Answer upgraded = await<Answer>(owner, [&](auto callback) {
    owner.changeUserDetails({std::nullopt, "ada", "right-password"}, {}, std::nullopt, callback);
  });
  ASSERT_FALSE(upgraded.hasErrors()) << upgraded.errorsJson();

  Client guesser(clientSettings(backend.url(), "guesser"));
  std::chrono::steady_clock::duration previous{};
  for (int attempt = 1; attempt <= 4; ++attempt) {
    SCOPED_TRACE(attempt);
    auto asked = std::chrono::steady_clock::now();
    AuthenticationAnswer refused = await<AuthenticationAnswer>(guesser, [&](auto callback) {
      guesser.userNameAuthentication("ADA", "wrong", {}, std::nullopt, callback);
    });
    EXPECT_EQ(refused.errorsJson(), R"({"DETAILS":"UNRECOGNISED"})");
    auto took = std::chrono::steady_clock::now() - asked;
    // At least the slow-down of this failure: 100 ms, then twice as long each time.
    EXPECT_GE(took, std::chrono::milliseconds(100 << (attempt - 1)));
    EXPECT_GT(took, previous);
    previous = took;
  }
  // The right password still signs in, and ends the slow-down.
  AuthenticationAnswer signedIn = await<AuthenticationAnswer>(guesser, [&](auto callback) {
    guesser.userNameAuthentication("ada", "right-password", {}, std::nullopt, callback);
  });
  EXPECT_FALSE(signedIn.hasErrors()) << signedIn.errorsJson();
}

TEST(BackendLoad, SessionsEndAfterTheirLifetimeAndAreRemoved) {
  TempDir folder("quorvia-sessions");
  backend_server::BackendSettings settings = localBackendSettings();
  settings.database = (folder.path() / "backend.db").string();
  settings.sessionLifetimeSeconds = 1;
  LocalBackend backend(settings);
  Client first(clientSettings(backend.url(), "device-1"));
  signInWithDevice(first);
  EXPECT_FALSE(sendEvent(first, "CLOCK_SYNC").hasErrors());
  std::this_thread::sleep_for(std::chrono::milliseconds(1'100));
  EXPECT_EQ(sendEvent(first, "CLOCK_SYNC").errorsJson(), R"({"error":"notAuthenticated"})");

  // The next sign-in removes the ended session: one row is left, the new one.
  Client second(clientSettings(backend.url(), "device-2"));
  signInWithDevice(second);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(settings.database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sessions", -1, &count, nullptr);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), 1);
  sqlite3_finalize(count);
  sqlite3_close(db);
}

TEST(BackendLoad, AnAccountKeepsOnlyItsNewestSessions) {
  TempDir folder("quorvia-session-cap");
  backend_server::BackendSettings settings = localBackendSettings();
  settings.database = (folder.path() / "backend.db").string();
  LocalBackend backend(settings);
  raw_websocket::Client device(backend.port());
  std::vector<std::string> sessions;
  for (int i = 0; i < 40; ++i) sessions.push_back(rawSignIn(device, "one-device"));
  // A clock sync with the session: its errors, or "" when it was answered.
  const auto errorsWith = [&](const std::string& session) {
    device.sendText(R"({"id":2,"type":"logEvent","eventKey":"CLOCK_SYNC","session":")" + session + "\"}");
    std::optional<raw_websocket::Frame> answer = device.next();
    if (!answer) return std::string("no answer");
    return nlohmann::json::parse(answer->payload).value("errors", nlohmann::json::object()).dump();
  };
  EXPECT_EQ(errorsWith(sessions.back()), "{}");
  EXPECT_EQ(errorsWith(sessions[sessions.size() - 16]), "{}");
  EXPECT_EQ(errorsWith(sessions[sessions.size() - 17]), R"({"error":"notAuthenticated"})");
  EXPECT_EQ(errorsWith(sessions.front()), R"({"error":"notAuthenticated"})");

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(settings.database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sessions", -1, &count, nullptr);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), 16);
  sqlite3_finalize(count);
  sqlite3_close(db);
}

TEST(BackendLoad, ClientTextsAreEscapedInTheLog) {
  LogCapture log;
  LocalBackend backend;
  Client client(clientSettings(backend.url()));
  signInWithDevice(client);
  sendEvent(client, "FAKE\nBackend: user-name sign-in of admin\x1b[0m");
  EXPECT_TRUE(log.contains("FAKE\\nBackend: user-name sign-in of admin\\x1B[0m"));
  for (const auto& entry : log.entries())
    EXPECT_EQ(entry.message.find('\n'), std::string::npos) << entry.message;
}

}  // namespace
