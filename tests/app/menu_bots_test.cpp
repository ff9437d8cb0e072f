// `quorvia client --bot` past the tutorial, as processes against the local servers run by the
// test: alone it walks the tabs, what the menu sells and the settings, renames itself, searches,
// cancels, searches again and plays the server's bot; two of them find each other, both told of
// the same room; one makes a friendly code and shares it, and a second opened with the shared link
// joins it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "servers/match/match_server.h"
#include "tests/servers/match_test_support.h"
#include "tests/support/local_backend.h"
#include "tests/support/past_tutorial_goods.h"
#include "tests/support/temp_dir.h"

namespace {

struct MenuBotRun {
  std::string output;
  int status = -1;
};

class MenuBotsTest : public testing::Test {
 protected:
  void startServers(std::chrono::milliseconds botWait) {
    MatchServerSettings settings = match_testing::testSettings(7);
    settings.rules.botWait = botWait;
    match_ = match_testing::startServer(std::move(settings));
    backend_server::BackendSettings backend = testing_support::localBackendSettings();
    backend.matchSecret = match_testing::SECRET;
    backend.matchPort = static_cast<uint16_t>(match_->port());
    backend.goodsFile = testing_support::writeGoodsPastTutorial(folder_).string();
    backend.database = (folder_ / "backend.db").string();
    backend_ = std::make_unique<testing_support::LocalBackend>(std::move(backend));
  }

  // One bot client to its end, its output and exit status.
  MenuBotRun client(const std::string& device, const std::string& arguments = "") const {
    const std::string command = std::string(QUORVIA_BINARY_DIR) + "/quorvia client --bot --backend " + backend_->url() +
                                " --data-dir " + (folder_ / device).string() + " --time-limit 40 " + arguments + " 2>&1";
    MenuBotRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, got);
    run.status = pclose(pipe);
    return run;
  }

  // The bot's line about its match: itself, the other player, the room's hash and seed.
  static std::vector<std::string> matchLine(const std::string& output) {
    const std::string prefix = "menu: match ";
    const std::size_t at = output.find(prefix);
    if (at == std::string::npos) return {};
    std::istringstream line(output.substr(at + prefix.size(), output.find('\n', at) - at - prefix.size()));
    std::string self, against, other, room, hash, hashValue, seed, seedValue;
    line >> self >> against >> other >> room >> hash >> hashValue >> seed >> seedValue;
    if (!other.empty() && other.back() == ',') other.pop_back();
    if (!hashValue.empty() && hashValue.back() == ',') hashValue.pop_back();
    return {self, other, hashValue, seedValue};
  }

  // The link of the device's last share (the last word of its text), once there is one.
  std::optional<std::string> sharedLink(const std::string& device) const {
    std::ifstream in(folder_ / device / "shares.log");
    std::string last;
    for (std::string line; std::getline(in, line);) last = line;
    const std::size_t space = last.find_last_of(" \t");
    if (space == std::string::npos) return std::nullopt;
    return last.substr(space + 1);
  }

  static bool exitedWith(const MenuBotRun& run, int code) { return WIFEXITED(run.status) && WEXITSTATUS(run.status) == code; }

  // Each line once, in this order.
  static void expectInOrder(const std::string& output, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const std::string& line : lines) {
      const std::size_t found = output.find(line, at);
      ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing after position " << at << "\n" << output;
      at = found + line.size();
    }
  }

 private:
  testing_support::TempDir folder_{"quorvia-menu-bots"};
  std::unique_ptr<MatchServer> match_;
  std::unique_ptr<testing_support::LocalBackend> backend_;
};

TEST_F(MenuBotsTest, ABotAloneCancelsOneSearchThenPlaysTheServersBot) {
  startServers(std::chrono::seconds(2));
  const MenuBotRun run = client("alone");
  EXPECT_TRUE(exitedWith(run, 0)) << run.output;
  expectInOrder(run.output, {"menu: Battle", "menu tab: Vault shown", "menu tab: Vault takes clicks",
                             "menu tab: Customise shown", "menu tab: Customise takes clicks", "menu tab: Progress shown",
                             "menu tab: Shop shown", "menu tab: Battle shown", "menu tab: Battle takes clicks",
                             "menu: keys timer bubble ", "menu: keys timer bubble closed", "chest: timer started 5 s",
                             "chest card: ", "chest: opened", "menu: Shop", "shop: category Coins", "menu: Progress",
                             "progress: room bubble closed", "menu: Vault", "vault: ", "menu: Battle",
                             "menu: character spins at ", "menu: character rests at yaw ",
                             "menu: character tap shows Customise", "settings: account \"",
                             "settings: music off", "settings: music on", "settings: sounds off", "settings: sounds on",
                             "settings: credits shown", "settings: credits closed", "settings: closed",
                             "name dialog: typed \"Bot", "renamed to \"Bot", "name badge: \"Bot", "menu: Play",
                             "menu: searching", "menu: Cancel", "Matchmaking chanceled", "menu: Play", "menu: searching",
                             "match found: theme ", "match start loaded"});
  // The new account's limit of 20 keys runs no refill; its tutorial chest has no timer yet.
  EXPECT_NE(run.output.find("menu timers: keys 20/10, next key none; chests no timer\n"), std::string::npos)
      << run.output;
}

// Two players who press Play find each other (the server's bot never comes): each is told of the
// other and of the same room.
TEST_F(MenuBotsTest, TwoBotsFindEachOtherInOneRoom) {
  startServers(std::chrono::minutes(10));
  MenuBotRun first;
  MenuBotRun second;
  std::thread other([&] { second = client("second"); });
  first = client("first");
  other.join();
  ASSERT_TRUE(exitedWith(first, 0)) << first.output;
  ASSERT_TRUE(exitedWith(second, 0)) << second.output;
  const std::vector<std::string> a = matchLine(first.output);
  const std::vector<std::string> b = matchLine(second.output);
  ASSERT_EQ(a.size(), 4u) << first.output;
  ASSERT_EQ(b.size(), 4u) << second.output;
  EXPECT_FALSE(a[0].empty() || a[1].empty());
  EXPECT_EQ(a[0], b[1]);
  EXPECT_EQ(a[1], b[0]);
  EXPECT_EQ(a[2], b[2]) << "the room's hash";
  EXPECT_EQ(a[3], b[3]) << "the seed";
  for (const MenuBotRun* run : {&first, &second}) {
    int found = 0;
    for (std::size_t at = run->output.find("Found match"); at != std::string::npos;
         at = run->output.find("Found match", at + 1)) {
      ++found;
    }
    EXPECT_EQ(found, 1) << run->output;
  }
}

// The host's code reaches the friend as the shared link, which the friend's game opens with:
// both get the same friendly match, each once.
TEST_F(MenuBotsTest, AFriendOpeningTheSharedLinkJoinsTheFriendlyMatch) {
  startServers(std::chrono::minutes(10));
  MenuBotRun host;
  std::thread hosting([&] { host = client("host", "--friendly"); });
  std::optional<std::string> link;
  for (int i = 0; i < 450 && !link; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    link = sharedLink("host");
  }
  MenuBotRun guest;
  if (link) guest = client("guest", "--invite " + *link);
  hosting.join();
  ASSERT_TRUE(link) << host.output;
  ASSERT_TRUE(exitedWith(host, 0)) << host.output;
  ASSERT_TRUE(exitedWith(guest, 0)) << guest.output;
  expectInOrder(host.output, {"menu: play with friends", "menu: Generate", "menu: friendly code ", "menu: Share",
                              "menu: code shared", "friendly match: ", "match start loaded"});
  expectInOrder(guest.output, {"invite from the launch link: ", "friendly match: ", "match start loaded"});
  auto matchOf = [](const std::string& output) {
    const std::size_t at = output.find("friendly match: ");
    return at == std::string::npos ? std::string() : output.substr(at + 16, output.find('\n', at) - at - 16);
  };
  const std::string a = matchOf(host.output);
  const std::string b = matchOf(guest.output);
  const std::string self = a.substr(0, a.find(" against "));
  const std::string other = a.substr(a.find(" against ") + 9, a.find(", seed") - a.find(" against ") - 9);
  EXPECT_EQ(b, other + " against " + self + a.substr(a.find(", seed"))) << "crossed players, one seed";
  for (const MenuBotRun* run : {&host, &guest}) {
    int found = 0;
    for (std::size_t at = run->output.find("Found match"); at != std::string::npos; at = run->output.find("Found match", at + 1)) {
      ++found;
    }
    EXPECT_EQ(found, 1) << run->output;
  }
}

}  // namespace
