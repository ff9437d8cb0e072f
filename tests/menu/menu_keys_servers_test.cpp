// The daily keys against the local backend on loopback, frames paced in real time: new accounts
// start with eight keys and the limit's last change 3,597 s ago, so the menu shows 8/10 and earns
// the ninth key itself within seconds, with its sound, bar and countdown; the ten-keys reminder is
// planned again on the next refresh, for the same moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "menu/menu.h"
#include "tests/support/sound_capture.h"
#include "tests/support/startup_harness.h"
#include "ui/screens/battle_menu_ui.h"

namespace {

using BM = BattleMenuUI;

// The game's goods catalogue whose new accounts are past the tutorial with eight keys, their
// limit last changed three seconds short of an hour before now.
std::filesystem::path writeGoodsWithEightKeys(const testing_support::TempDir& dir) {
  std::ifstream in(std::string(QUORVIA_DATA_ROOT) + "/backend/goods.json");
  nlohmann::json goods = nlohmann::json::parse(in);
  nlohmann::json& start = goods["newAccount"]["scriptData"];
  start["solvedTutorial"] = true;
  const int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  start["keyLimit"] = {{"maxKeys", 8}, {"lastChange", nowMs - 3'597'000}};
  const std::filesystem::path copy = dir / "goods-eight-keys.json";
  std::ofstream(copy) << goods.dump(1);
  return copy;
}

std::vector<std::string> tenKeysPlans(const testing_support::LogCapture& log) {
  std::vector<std::string> plans;
  for (const auto& entry : log.entries()) {
    if (entry.message.rfind("OS ten keys notification at ", 0) == 0) plans.push_back(entry.message);
  }
  return plans;
}

TEST(MenuKeysServersTest, TheMenuEarnsTheNinthKeyItselfAndPlansTheReminderAgain) {
  testing_support::TempDir goods{"quorvia-menu-goods"};
  testing_support::StartupOptions options;
  options.goodsFile = writeGoodsWithEightKeys(goods);
  testing_support::StartupHarness harness(options);
  testing_support::SoundCapture sounds;
  ASSERT_TRUE(engine::SceneManager::loadScene("Init"));

  enum class Phase { Startup, WaitingForKey, Refreshed, Done } phase = Phase::Startup;
  std::string shownAtStart;
  float menuStart = 0.0f;
  float keyAfter = -1.0f;
  std::size_t plansBefore = 0;
  const float deadline = engine::Time::realtimeSinceStartup() + 40.0f;
  engine::Host::addBeforeUpdate([&] {
    engine::Scene* active = engine::SceneManager::activeScene();
    Menu* menu = active && active->name() == "Menu" ? engine::findObjectOfType<Menu>() : nullptr;
    const float now = engine::Time::realtimeSinceStartup();
    switch (phase) {
      case Phase::Startup:
        if (menu && menu->startedUp()) {
          shownAtStart = BM::TogglePoint_Battle_Elements_KeysTimer_CountFront->text;
          menuStart = now;
          // A refresh before the first timer pass plans the reminder for eight keys.
          PlayerData::instance->dirty = true;
          phase = Phase::WaitingForKey;
        }
        break;
      case Phase::WaitingForKey:
        if (BM::TogglePoint_Battle_Elements_KeysTimer_CountFront->text == "9/10" && !Services::instance->request) {
          keyAfter = now - menuStart;
          plansBefore = tenKeysPlans(harness.log).size();
          PlayerData::instance->dirty = true;
          phase = Phase::Refreshed;
        } else if (now - menuStart > 8.0f) {
          phase = Phase::Done;
        }
        break;
      case Phase::Refreshed:
        // The key's sound waits for the opening fade at most.
        if (tenKeysPlans(harness.log).size() > plansBefore && now - menuStart - keyAfter > 1.0f) phase = Phase::Done;
        break;
      case Phase::Done:
        break;
    }
    if (phase == Phase::Done || now > deadline) engine::Host::quit();
  });
  engine::Host::runRealTime(60);

  EXPECT_EQ(shownAtStart, "8/10");
  ASSERT_GE(keyAfter, 0.0f) << "no ninth key";
  EXPECT_LE(keyAfter, 4.0f);
  EXPECT_GE(std::count(sounds.played().begin(), sounds.played().end(), "KeysTimerEnd"), 1);
  EXPECT_TRUE(BM::TogglePoint_Battle_Elements_KeysTimer_Fill->gameObject()->activeSelf());
  EXPECT_TRUE(BM::TogglePoint_Battle_Elements_KeysTimer_TimerFront->gameObject()->activeSelf());
  EXPECT_EQ(BM::TogglePoint_Battle_Elements_KeysTimer_TimerFront->text.rfind("00:59:", 0), 0u)
      << BM::TogglePoint_Battle_Elements_KeysTimer_TimerFront->text;
  const std::vector<std::string> plans = tenKeysPlans(harness.log);
  ASSERT_GT(plans.size(), plansBefore) << "the refresh plans the reminder";
  ASSERT_GE(plans.size(), 2u);
  // Eight keys and an hour and three seconds to go, or nine and three seconds: the same moment,
  // to the second the real clock moved on between the two plans.
  const auto secondOfDay = [](const std::string& plan) {
    const std::string time = plan.substr(plan.size() - 8);  // "HH:MM:SS"
    return std::stoi(time.substr(0, 2)) * 3600 + std::stoi(time.substr(3, 2)) * 60 + std::stoi(time.substr(6, 2));
  };
  EXPECT_EQ(plans.back().substr(0, plans.back().size() - 8), plans.front().substr(0, plans.front().size() - 8));
  EXPECT_LE(std::abs(secondOfDay(plans.back()) - secondOfDay(plans.front())), 1) << plans.front() << " / " << plans.back();
}

}  // namespace
