/*
 * Checks that extensionless resource names lead to files under the "resources" folder, and that
 * textures stay cached between loads. The fixture tests write files into a temporary data root and
 * then call the static Resources functions, which read through the process-wide data root. One
 * test without the fixture changes that root itself and restores it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/resources.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using engine::Resources;

namespace {

class ResourcesTest : public testing::Test {
 protected:
  void put(const std::string& relative, const std::string& bytes) {
    root_.write(fs::path("resources") / relative, bytes);
  }
  testing_support::TempDataRoot root_{"quorvia-resources"};
};

}  // namespace

TEST_F(ResourcesTest, NamesFindFilesWithoutTheirExtension) {
  put("Languages/English.txt", "\xEF\xBB\xBFhello: \"Hello\"\n");
  // Shares the prefix of "Languages/English", so a match on the beginning of the file name could
  // return the wrong text.
  put("Languages/EnglishUK.txt", "other");
  // The length of 5 is needed because the fourth byte is zero; built from the bare literal, the
  // string would end after three bytes.
  put("Anim/door.bytes", std::string("\xEF\xBB\xBF\0\x01", 5));
  put("Tables/GameVersion.json", R"({"version": 53, "bundleCode": "b"})");

  EXPECT_EQ(Resources::loadText("Languages/English"), "hello: \"Hello\"\n");  // BOM dropped
  const auto bytes = Resources::loadBytes("Anim/door");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 5u);  // bytes kept as stored, BOM included
  EXPECT_EQ(bytes->at(3), 0);
  const auto data = Resources::loadData("Tables/GameVersion");
  ASSERT_TRUE(data);
  EXPECT_EQ((*data)["version"], 53);

  // Missing names, wrong case, extensions and partial names find nothing.
  for (const char* name : {"Languages/French", "languages/english", "Languages/English.txt",
                           "Languages/Eng", "Languages", ""}) {
    EXPECT_FALSE(Resources::loadText(name)) << name;
  }
}

TEST_F(ResourcesTest, NamesNeverLeaveTheResourceFolder) {
  // Lands beside the resources folder, so the climbing names below lead to a file that exists and
  // their failure is a refusal.
  put("../secret.txt", "outside");
  put("Languages/English.txt", "inside");
  for (const char* name : {"../secret", "Languages/../../secret", "/etc/passwd", "./Languages/English"}) {
    EXPECT_FALSE(Resources::find(name)) << name;
  }
}

TEST_F(ResourcesTest, TheFirstFileInNameOrderWinsAndBadJsonIsLogged) {
  // Written before the .json file, so creation order cannot explain which one wins.
  put("Tables/Stats.txt", "{broken");
  put("Tables/Stats.json", "{}");
  testing_support::LogCapture capture;
  EXPECT_EQ(Resources::loadText("Tables/Stats"), "{}");  // "Stats.json" < "Stats.txt"
  put("Tables/Broken.json", "{broken");
  EXPECT_FALSE(Resources::loadData("Tables/Broken"));
  EXPECT_TRUE(capture.contains("Tables/Broken", engine::LogLevel::Error));
}

TEST(Resources, TheBuildsDataFolderIsTheDefault) {
  EXPECT_EQ(engine::dataRoot(), fs::path(QUORVIA_DATA_ROOT));
  engine::setDataRoot("/tmp/elsewhere");
  EXPECT_EQ(engine::dataRoot(), fs::path("/tmp/elsewhere"));
  // An empty path removes the override, which would otherwise reach later tests in the process.
  engine::setDataRoot({});
  EXPECT_EQ(engine::dataRoot(), fs::path(QUORVIA_DATA_ROOT));
}

TEST_F(ResourcesTest, ATextureIsKeptFromItsLoadUntilItsAssetIsUnloaded) {
  put("Banners/Stars.json", R"({"width": 512, "height": 256, "filterMode": 0})");
  const std::shared_ptr<engine::Texture> first = Resources::loadTexture("Banners/Stars");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "Banners/Stars");
  EXPECT_EQ(first->width(), 512);
  EXPECT_EQ(first->filterMode(), engine::FilterMode::Point);
  EXPECT_EQ(Resources::loadTexture("Banners/Stars"), first);
  // The count follows load calls, not reads: the second call returned the kept texture and still
  // raised it to 2.
  EXPECT_EQ(Resources::textureLoadCount("Banners/Stars"), 2);
  Resources::unloadAsset(first);
  EXPECT_FALSE(Resources::isTextureLoaded("Banners/Stars"));
  const std::shared_ptr<engine::Texture> again = Resources::loadTexture("Banners/Stars");
  EXPECT_NE(again, first);  // read anew
  // Both textures have the same name, so unloading has to compare the object itself.
  Resources::unloadAsset(first);  // a texture no longer kept unloads nothing
  EXPECT_TRUE(Resources::isTextureLoaded("Banners/Stars"));

  testing_support::LogCapture log;
  EXPECT_FALSE(Resources::loadTexture("Banners/Moon"));
  EXPECT_TRUE(log.contains("No texture resource 'Banners/Moon'", engine::LogLevel::Warning));
}
