// Every scene of the game loads with each component it names known: a type that only a
// program's entry point would register is registered by the shared registration function.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "tests/support/log_capture.h"

namespace {

TEST(SceneComponents, EveryGameSceneNamesOnlyKnownComponents) {
  int scenes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(engine::dataRoot() / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    testing_support::LogCapture log;
    ASSERT_TRUE(engine::SceneManager::loadScene(name));
    for (const testing_support::LogCapture::Entry& logged : log.entries()) {
      EXPECT_EQ(logged.message.find("Unknown component type"), std::string::npos) << logged.message;
    }
    ++scenes;
  }
  EXPECT_GT(scenes, 0) << "the scenes are found";
}

}  // namespace
