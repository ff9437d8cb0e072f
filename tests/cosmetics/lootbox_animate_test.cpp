// The chest model's animation: the file in data/resources is the one its authored keyframes make;
// in the menu scene the opening stops at the jump's start and the jump at its end, only the chest
// kind shown plays, and the particles join the chest once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "cosmetics/lootbox_records.h"
#include "engine/host.h"
#include "tests/support/menu_fixture.h"
#include "tools/chest_anims/chest_anims.h"

namespace {

// Covers the chest animation from its data to its playback in the menu. The first two tests
// rebuild the stored file from its keyframes and feed the builder bad input; the last steps the
// running scene through the opening and then the jump, watching the parts' current position and
// the particles' parent.
TEST(LootboxAnimsFile, IsTheOneItsKeyframesMake) {
  const std::filesystem::path data = QUORVIA_DATA_ROOT;
  std::ifstream in(data / chest_anims::OUTPUT_FILE, std::ios::binary);
  ASSERT_TRUE(in) << "run quorvia-chest-anims";
  const std::vector<std::uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(stored == chest_anims::buildBytes(data / chest_anims::SOURCE_FILE)) << "run quorvia-chest-anims";
}

TEST(LootboxAnimsFile, RefusesKeysOutOfOrderOrRange) {
  // Wraps a key list in an otherwise valid document, so a refusal can come only from the keys.
  const auto parts = [](const std::string& keys) {
    return R"({"frames": 180, "kinds": [{"name": "Chest0"}], "parts": [{"name": "Body", "keys": [)" + keys + "]}]}";
  };
  const std::string key0 = R"({"frame": 0, "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]})";
  const std::string key180 = R"({"frame": 180, "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]})";
  // A single key at frame 0 is enough to fill all 180 frames. They are numbered 0 to 179, which is
  // why a key at 180 is refused; a repeated frame counts as out of order.
  EXPECT_EQ(chest_anims::build(parts(key0)).timelines.at(0)->frames.size(), 180u);
  EXPECT_THROW(chest_anims::build(parts(key0 + "," + key0)), ChestAnimsError);
  EXPECT_THROW(chest_anims::build(parts(key180)), ChestAnimsError);
  EXPECT_THROW(chest_anims::build(R"({"frames": 100, "kinds": [], "parts": []})"), ChestAnimsError);
}

class LootboxAnimateTest : public testing_support::MenuFixture {};

TEST_F(LootboxAnimateTest, TheOpeningStopsAtTheJumpAndTheJumpAtItsEndWithTheParticlesJoiningOnce) {
  load();
  engine::Host::step();
  LootBoxAnimate& chest = *menu->lootBoxAnim;
  ASSERT_EQ(chest.anims.size(), 10u) << "a body and a lid for each of the five kinds";

  chest.playAnims(3, LootBoxAnimationId::Open);
  ASSERT_EQ(chest.playingAnims.size(), 2u) << "the kind's own parts";
  EXPECT_EQ(chest.playingAnims[0]->gameObject()->name(), "Chest3Body");
  EXPECT_FALSE(chest.glowEffectGO->activeSelf());
  const float jumpStart = LootBoxAnimate::getSecondAnimStart(*chest.playingAnims[0]);
  // Positions are fractions of the timeline, so frame 140 of 180 is about 0.778.
  EXPECT_FLOAT_EQ(jumpStart, 140.0f / 180.0f);
  AnimatedTransform* body = chest.playingAnims[0];
  engine::Transform* joined = nullptr;
  int frames = 0;
  // The cap ends the test if the chest never stops. The count carries on into the jump's loop,
  // whose limit is therefore 2000.
  for (; chest.isPlaying() && frames < 1000; ++frames) {
    engine::Host::step();
    if (chest.particlesReparented && !joined) {
      joined = chest.glowEffectGO->transform()->parent();
      EXPECT_LE(body->current, jumpStart);
    }
  }
  // Exact equality: the position is set to the jump's start, not left wherever the last frame's
  // step carried it.
  EXPECT_EQ(body->current, jumpStart);
  EXPECT_EQ(joined, body->gameObject()->transform());
  EXPECT_TRUE(chest.glowEffectGO->activeSelf());
  EXPECT_EQ(chest.fireFliesGO->transform()->parent(), joined);

  // This overload takes no kind and keeps the one already shown, 3.
  chest.playAnims(LootBoxAnimationId::Jump);
  EXPECT_EQ(chest.myRarity, 3);
  EXPECT_EQ(body->current, jumpStart);
  while (chest.isPlaying() && frames < 2000) {
    engine::Host::step();
    ++frames;
  }
  EXPECT_EQ(body->current, 1.0f);
  EXPECT_EQ(chest.glowEffectGO->transform()->parent(), joined) << "joined once";
  EXPECT_GT(chest.glowParticles->simulationSpeed(), 1.0f) << "still calming";
  // Sixty fixed steps are one second, time enough to lose up to 3 of speed.
  for (int i = 0; i < 60; ++i) engine::Host::step();
  EXPECT_EQ(chest.glowParticles->simulationSpeed(), 1.0f) << "calmed back at 3 per second";
}

}  // namespace
