#include <gtest/gtest.h>

#include <vector>

#include "room/input_block.h"

using CorvelUtils::InputBlock;

TEST(InputBlock, UnblockTakesTheNewestEntryOfTheSourceHoldingTheBits) {
  std::vector<InputBlock> blocks;
  InputBlock::blockInput(blocks, 1, "Menu");
  InputBlock::blockInput(blocks, 7, "Menu");
  InputBlock::blockInput(blocks, 1, "Powerup");
  InputBlock::blockInput(blocks, 2, "Menu");

  InputBlock::unblockInput(blocks, 1, "Menu");  // the 7, not the older exact 1
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].block, 1u);
  EXPECT_EQ(blocks[1].source, "Powerup");
  EXPECT_EQ(blocks[2].block, 2u);

  InputBlock::unblockInput(blocks, 4, "Menu");  // nothing holds 4
  InputBlock::unblockInput(blocks, 1, "menu");  // sources compare exactly
  EXPECT_EQ(blocks.size(), 3u);
  InputBlock::unblockInput(blocks, 1, "Menu");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].source, "Powerup");
}

TEST(InputBlock, BlockedOnlyWhenOneEntryHoldsAllBits) {
  std::vector<InputBlock> blocks;
  EXPECT_FALSE(InputBlock::isInputBlocked(blocks, 1));
  InputBlock::blockInput(blocks, 1, "A");
  InputBlock::blockInput(blocks, 2, "B");
  EXPECT_TRUE(InputBlock::isInputBlocked(blocks, 1));
  EXPECT_TRUE(InputBlock::isInputBlocked(blocks, 2));
  EXPECT_FALSE(InputBlock::isInputBlocked(blocks, 3));
  EXPECT_FALSE(InputBlock::isInputBlocked(blocks, 7));
  InputBlock::blockInput(blocks, 7, "C");
  EXPECT_TRUE(InputBlock::isInputBlocked(blocks, 7));
  EXPECT_TRUE(InputBlock::isInputBlocked(blocks, 4));
}
