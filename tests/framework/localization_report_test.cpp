// Sending a translation report: the exact address sent to the tests' loopback listener, the
// note's Base64 with "-" for "/", escaped path segments, failures logged within the time-out,
// and addresses that are never sent to.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/device.h"
#include "engine/resources.h"
#include "engine/ui/selectable.h"
#include "framework/localization/corvel_localization.h"
#include "tests/support/http_listener.h"
#include "tests/support/log_capture.h"

namespace {

// The tool on the German fixtures.
void setUpTool() {
  engine::setDataRoot(QUORVIA_FIXTURES "/translation");
  engine::Device::setSystemLanguage("German");
  CorvelLocalization::init(false, false, true);
}

// Opens the report screen for `key` with `note` typed, as a tester would, and presses Submit.
void report(const std::string& key, const std::string& note) {
  CorvelLocalization::showErrorReportingScreen(key, "shown");
  CorvelLocalization::inputError->setText(note);
  engine::Transform* submit = CorvelLocalization::errorReporting->transform()->find("btnSubmit");
  ASSERT_NE(submit, nullptr);
  submit->gameObject()->getComponent<engine::Button>()->onClick.invoke();
}

// Undoes the path escapes of a segment.
std::string unescape(const std::string& segment) {
  std::string out;
  for (std::size_t i = 0; i < segment.size(); ++i) {
    if (segment[i] == '%' && i + 2 < segment.size()) {
      out += static_cast<char>(std::stoi(segment.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += segment[i];
    }
  }
  return out;
}

std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find(at, begin)) != std::string::npos; begin = end + 1) {
    parts.push_back(text.substr(begin, end - begin));
  }
  parts.push_back(text.substr(begin));
  return parts;
}

}  // namespace

TEST(CorvelLocalizationReport, SubmitSendsTheReportAndClosesTheScreen) {
  setUpTool();
  testing_support::HttpListener listener(200);
  CorvelLocalization::ERROR_URL = listener.base() + "/localizationError/";
  testing_support::LogCapture log;
  report("play", "???");
  ASSERT_EQ(listener.targets().size(), 1u);
  // The sheet id "sheet 7/b" is escaped; "???" is "Pz8/" in Base64.
  EXPECT_EQ(listener.targets()[0], "/localizationError/sheet%207%2Fb/German/play/Pz8-");
  EXPECT_EQ(listener.requestLines()[0].substr(0, 4), "GET ");
  EXPECT_EQ(listener.requestLines()[0].substr(listener.requestLines()[0].size() - 8), "HTTP/1.1");
  EXPECT_FALSE(CorvelLocalization::isShowingErrorScreen());
  EXPECT_TRUE(log.entries().empty());

  // The listener reads the segments back: escapes undone, the note's Base64 with "/" again.
  report("menu title", "Umlaut ü, or \"quotes\"");
  ASSERT_EQ(listener.targets().size(), 2u);
  const std::vector<std::string> parts = split(listener.targets()[1], '/');
  ASSERT_EQ(parts.size(), 6u);
  EXPECT_EQ(unescape(parts[2]), "sheet 7/b");
  EXPECT_EQ(unescape(parts[3]), "German");
  EXPECT_EQ(unescape(parts[4]), "menu title");
  EXPECT_EQ(parts[5], "VW1sYXV0IMO8LCBvciAicXVvdGVzIg==");
}

TEST(CorvelLocalizationReport, AFailedRequestIsOneInfoLineAndTheScreenCloses) {
  setUpTool();
  testing_support::LogCapture log;
  {
    testing_support::HttpListener refusing(500);
    CorvelLocalization::ERROR_URL = refusing.base() + "/localizationError/";
    report("play", "note");
    EXPECT_EQ(refusing.targets().size(), 1u);
  }
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Info);
  EXPECT_NE(log.entries()[0].message.find("500"), std::string::npos);
  EXPECT_FALSE(CorvelLocalization::isShowingErrorScreen());

  // Nobody listening there any more.
  log.clear();
  report("play", "note");
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Info);
  EXPECT_FALSE(CorvelLocalization::isShowingErrorScreen());
}

TEST(CorvelLocalizationReport, ASilentEndpointIsGivenUpAfterTheTimeOut) {
  setUpTool();
  testing_support::HttpListener silent(0);
  CorvelLocalization::ERROR_URL = silent.base() + "/localizationError/";
  testing_support::LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  report("play", "note");
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, CorvelLocalization::REPORT_TIMEOUT - std::chrono::milliseconds(100));
  EXPECT_LT(waited, CorvelLocalization::REPORT_TIMEOUT + std::chrono::seconds(3));
  EXPECT_EQ(silent.targets().size(), 1u);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Info);
  EXPECT_FALSE(CorvelLocalization::isShowingErrorScreen());
}

TEST(CorvelLocalizationReport, RefusedAddressesSendNothing) {
  setUpTool();
  testing_support::HttpListener listener(200);
  const std::string port = std::to_string(listener.port());
  for (const std::string& address : {std::string(), "ftp://127.0.0.1:" + port + "/",
                                     "http://example.invalid:" + port + "/", "127.0.0.1:" + port + "/",
                                     "http://user@127.0.0.1:" + port + "/"}) {
    SCOPED_TRACE(address);
    CorvelLocalization::ERROR_URL = address;
    testing_support::LogCapture log;
    report("play", "note");
    EXPECT_TRUE(log.contains("Translation error report not sent"));
    EXPECT_FALSE(CorvelLocalization::isShowingErrorScreen());
  }
  EXPECT_TRUE(listener.targets().empty());
}
