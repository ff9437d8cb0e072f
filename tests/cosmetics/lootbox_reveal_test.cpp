// The chest reveal in the started menu, frames at the fixed step: the card count, its layout and
// the cards' slots (the first two fixed, the rest drawn), the vignette, the chest's sound, the gold
// card's tier, the dealing and flipping with the taps it ignores, a duplicate turning into gold,
// the powerup pieces counted up, and the sets with no layout.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <numbers>
#include <string>
#include <vector>

#include "cosmetics/lootbox_records.h"
#include "cosmetics/shop_records.h"
#include "engine/host.h"
#include "framework/localization/localization.h"
#include "framework/tween/ease_curve.h"
#include "menu/lootbox.h"
#include "engine/random.h"
#include "tests/support/menu_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/loot_box_back_ui.h"
#include "ui/screens/loot_box_front_ui.h"

namespace {

// Runs the chest reveal from showLootBox to its closing in a started menu. The state under test
// sits in menu_->lootBoxRevelation: the card pools, the list of opened cards and the running
// tweens. Host steps move it forward, taps go through Lootbox::handleButtonClick, and
// Lootbox::update reports the close. Most tests give the cards different gold amounts, so that a
// card found in a slot can be traced back to its reward.
class LootboxRevealTest : public testing_support::MenuSceneTest {
 protected:
  void SetUp() override {
    menu_ = start();
    ASSERT_TRUE(menu_);
    endFade();
  }
  LootBoxRevelation& dialog() { return menu_->lootBoxRevelation; }
  // The slot is a place in the layout, which from the third card on may differ from the card's
  // number. at() throws for a slot the pool has not grown to.
  ShopItemButton& card(int slot) { return *dialog().cardsPool.at(static_cast<std::size_t>(slot)); }
  HiddenCard& faceDown(int slot) { return *dialog().hiddenCardsPool.at(static_cast<std::size_t>(slot)); }
  // Hands the button straight to the reveal's handler. The answer is true when the tap closes the
  // reveal, and false when it is ignored or deals the next card.
  bool tap(engine::Button* button) {
    return Lootbox::handleButtonClick(button, dialog(), menu_->lootBoxAnim.get(), menu_->audioLib.get(), *menu_->twPlayer);
  }
  bool tapBackground() { return tap(LootBoxBackUI::Background.get()); }
  static void steps(int frames) {
    for (int i = 0; i < frames; ++i) engine::Host::step();
  }
  // Steps until the condition holds; the frames it took.
  static int stepUntil(const std::function<bool()>& done, int limit = 2000) {
    // A condition that already holds gives 0 frames; one that is never met gives the limit, so a
    // stuck animation fails an expectation and doesn't hang the run.
    int frames = 0;
    while (!done() && frames < limit) {
      engine::Host::step();
      ++frames;
    }
    return frames;
  }
  // n duplicate cosmetics whose gold is 10, 20, ... in set order.
  static ItemRewards duplicates(int n) {
    // Ten ids, so n may be at most 10.
    static const int32_t ids[] = {101, 121, 141, 161, 171, 111, 191, 201, 211, 221};
    ItemRewards rewards;
    // The gold list is optional and has to exist before the loop pushes into it. Both lists run in
    // parallel: entry i of one belongs to entry i of the other.
    rewards.duplicateItemsAwardedGold.emplace();
    for (int i = 0; i < n; ++i) {
      rewards.duplicateItems.push_back(CC_ID{ids[i]});
      rewards.duplicateItemsAwardedGold->push_back(10 * (i + 1));
    }
    return rewards;
  }
  // n duplicate room pieces whose gold is 10, 20, ... in set order.
  static ItemRewards duplicatePieces(int n) {
    ItemRewards rewards;
    rewards.duplicatePuzzlesAwardedGold.emplace();
    for (int i = 0; i < n; ++i) {
      // The names cycle through room1_1 to room1_4, so a fifth piece is room1_1 again; the gold
      // still tells the two apart.
      rewards.duplicatePuzzles.push_back("room1_" + std::to_string(i % 4 + 1));
      rewards.duplicatePuzzlesAwardedGold->push_back(10 * (i + 1));
    }
    return rewards;
  }
  static std::string coins(int amount) { return std::to_string(amount) + " " + Localization::lookupInDictionary("coins"); }

  Menu* menu_ = nullptr;
};

TEST_F(LootboxRevealTest, GoldAndTwoItemsTakeTheFirstThreeSlotsInOrder) {
  ItemRewards rewards = duplicates(1);
  rewards.awardedItems.push_back(CC_ID{121});
  // Kind 1 with 100 gold and no gems. The gold takes the first card, then come awarded cosmetics,
  // then duplicates: three cards, hence layout index 2.
  menu_->showLootBox(rewards, 1, 100, 0);
  EXPECT_TRUE(log.contains("numberOfCards: 3"));
  EXPECT_EQ(dialog().cardsByCountIndex, 2);
  EXPECT_EQ(card(0).header->text, coins(100));
  EXPECT_EQ(card(1).duplicateGoldValue, -1) << "the awarded cosmetic";
  EXPECT_EQ(card(2).duplicateGoldValue, 10) << "the duplicate";
  EXPECT_TRUE(dialog().isActive);
  EXPECT_TRUE(dialog().isDirty);
}

// The engine's integer draws answered from a script (and recorded); other draws answer their
// least value.
class ScriptedSlots : public engine::Random::Generator {
 public:
  // Keeps a reference to the caller's list, which must outlive the generator.
  ScriptedSlots(std::vector<int> answers, std::vector<std::pair<int, int>>& asked)
      : answers_(std::move(answers)), asked_(asked) {}
  int range(int min, int max) override {
    // The bounds are recorded before an answer is chosen, so draws beyond the script are listed
    // too; those get the least value.
    asked_.emplace_back(min, max);
    if (answers_.empty()) return min;
    const int next = answers_.front();
    answers_.erase(answers_.begin());
    return next;
  }
  float range(float min, float) override { return min; }
  float value() override { return 0.0f; }

 private:
  std::vector<int> answers_;
  std::vector<std::pair<int, int>>& asked_;
};

TEST_F(LootboxRevealTest, FiveCardsTakeTheDrawnSlotsAfterTheFirstTwoDrawingAgainWhenTaken) {
  std::vector<std::pair<int, int>> asked;
  // Cards 0 and 1 hold slots 0 and 1 without drawing. Card 2 draws 1, which is taken, then 4; card
  // 3 draws 0, taken, then 2; card 4 draws 3. That makes five draws.
  engine::Random::setGenerator(std::make_unique<ScriptedSlots>(std::vector<int>{1, 4, 0, 2, 3}, asked));
  menu_->showLootBox(duplicatePieces(5), 0, 0, 0);
  // Removed before the checks, while the list it writes to is still alive.
  engine::Random::setGenerator(nullptr);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>(5, {0, 5}))) << "one redraw for each slot taken";
  // Indexed by card: card 2, with 30 gold, lies in slot 4.
  const int slotOfCard[] = {0, 1, 4, 2, 3};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(card(slotOfCard[c]).duplicateGoldValue, 10 * (c + 1)) << "card " << c;
}

TEST_F(LootboxRevealTest, TheLayoutHoldsTheCardCountAndTheVignetteFadesWithIt) {
  struct Case {
    int cards;
    float alpha;
  };
  // The vignette stays at 0.45 up to two cards and falls in a straight line to 0.2 at nine. Five
  // cards are 3 of the 7 steps between, which gives about 0.343.
  for (const Case& c : {Case{1, 0.45f}, Case{2, 0.45f}, Case{5, 0.45f + (0.2f - 0.45f) * (3.0f / 7.0f)}, Case{9, 0.2f}}) {
    menu_->showLootBox(duplicates(c.cards), 0, 0, 0);
    EXPECT_EQ(dialog().cardsByCountIndex, c.cards - 1) << c.cards;
    EXPECT_EQ(LootBoxFrontUI::SafeArea_CardsPos_CardsCount_List[static_cast<std::size_t>(c.cards - 1)]->transform()->childCount(),
              c.cards);
    EXPECT_FLOAT_EQ(LootBoxFrontUI::Vignette->color.a, c.alpha) << c.cards;
  }
  // The same dialog shows all four sets. Adding new cards for each would have left 1 + 2 + 5 + 9 =
  // 17 in the pool.
  EXPECT_EQ(static_cast<int>(dialog().cardsPool.size()), 9) << "the pools grew to the largest set, never shrank";
}

TEST_F(LootboxRevealTest, TheChestKindPicksItsSound) {
  // Indexed by chest kind; null stands for a kind that plays no sound.
  const char* expected[] = {"SmallChest", "SmallChest", "MidChest", "MidChest", "BigChest", nullptr};
  for (int kind = 0; kind <= 5; ++kind) {
    // Created anew for each kind, so that played() holds the sounds of one chest.
    testing_support::SoundCapture sounds;
    menu_->showLootBox(duplicates(2), kind, 0, 0);
    if (expected[kind]) {
      EXPECT_EQ(sounds.played(), std::vector<std::string>{expected[kind]}) << kind;
    } else {
      EXPECT_TRUE(sounds.played().empty()) << kind;
    }
  }
}

TEST_F(LootboxRevealTest, TheGoldTierFollowsTheThirdAndFifthChestKindsAndAMissingKindIsNotReached) {
  std::vector<LootboxConfig>& kinds = Services::instance->lootboxConfigs;
  kinds.assign(5, LootboxConfig());
  // The tier limits are read from the third and fifth kinds, at indices 2 and 4; the other kinds
  // keep their defaults.
  kinds[2].goldReward.min = 50;
  kinds[4].goldReward.min = 500;
  const auto& tiers = menu_->graphicsLib->lootBoxCardTiers;
  struct Case {
    std::size_t kindCount;
    int gold;
    std::size_t tier;
  };
  // A tier begins one below the configured minimum: 48 gold is tier 0 and 49 is tier 1 for a
  // minimum of 50, and 499 is tier 2 for 500. With three kinds the fifth is missing, so even 10000
  // gold stops at tier 1; with two it stays at tier 0.
  for (const Case& c : {Case{5, 48, 0}, Case{5, 49, 1}, Case{5, 499, 2}, Case{3, 10000, 1}, Case{2, 10000, 0}}) {
    // The counts may only go down from case to case: growing the list again would add default
    // kinds without the minimums set above.
    kinds.resize(c.kindCount);
    menu_->showLootBox(duplicates(1), 0, c.gold, 0);
    EXPECT_EQ(card(0).image->sprite, tiers[c.tier]) << c.kindCount << " kinds, " << c.gold << " gold";
    EXPECT_EQ(card(0).itemImage->sprite, menu_->graphicsLib->coins[c.tier].image);
    EXPECT_EQ(card(0).legendary, c.tier > 1);
  }
  EXPECT_TRUE(log.contains("the gold tier of kind 4 is not reached"));
}

TEST_F(LootboxRevealTest, ADuplicateIsDealtFlipsAndTurnsIntoItsGold) {
  menu_->showLootBox(duplicates(1), 0, 0, 0);
  EXPECT_FALSE(tapBackground());
  EXPECT_TRUE(dialog().openedCards.empty()) << "taps wait for card 0";
  // The background fades in for 0.2 s; card 0 comes 1.8 s later.
  const int fadeIn = stepUntil([&] { return !dialog().backgroundTween; });
  const int wait = stepUntil([&] { return !dialog().openedCards.empty(); });
  // At 60 steps a second 0.2 s is 12 frames, and 1.8 s is 108.
  EXPECT_EQ(fadeIn, 12);
  EXPECT_EQ(wait, 108);
  EXPECT_FALSE(dialog().isDirty);
  EXPECT_TRUE(faceDown(0).gameObject()->activeSelf());
  stepUntil([&] { return dialog().dissolveTween[0] != nullptr; });

  // The flip: both faces at 0.7 cos(pi t), the face-down one shown while the cosine is above 0.
  std::shared_ptr<CorvelTween::TweenFloat> flip = dialog().dissolveTween[0];
  for (float progress : {0.25f, 0.5f, 0.75f}) {
    // Placed one step short, so that the next step lands exactly on the wanted progress.
    flip->elapsed = progress * CARD_REVEAL_DURATION - engine::Host::kDefaultFixedStep;
    engine::Host::step();
    // The angle follows the eased progress, not the raw one. As t goes from 0 to 1 the x scale
    // runs from 0.7 through 0 to -0.7, and the faces swap where it changes sign.
    const float t = CorvelTween::EaseCurve::EaseInOut()->evaluate(progress);
    const float c = std::cos(std::numbers::pi_v<float> * t);
    EXPECT_NEAR(card(0).transform()->localScale().x, 0.7f * c, 1e-5f) << progress;
    EXPECT_EQ(faceDown(0).gameObject()->activeSelf(), c > 0.0f) << progress;
    EXPECT_EQ(card(0).gameObject()->activeSelf(), c <= 0.0f) << progress;
  }
  stepUntil([&] { return dialog().dissolveTween[0] == nullptr; });
  EXPECT_NE(card(0).header->text, coins(10)) << "still the cosmetic";
  // The change into gold has its own tween, which starts when the flip ends.
  ASSERT_NE(dialog().revealDuplicateTweens[0], nullptr);

  // Starts listening after the flip, so the flip's own sounds stay out of the list.
  testing_support::SoundCapture sounds;
  // Half a second: the frame the flip ends takes the wait's first step.
  EXPECT_EQ(stepUntil([&] { return dialog().revealDuplicateTweens[0] == nullptr; }), 29);
  EXPECT_EQ(card(0).header->text, coins(10));
  EXPECT_EQ(card(0).price->text, Localization::lookupInDictionary("duplicate"));
  EXPECT_TRUE(card(0).price->gameObject()->activeSelf());
  EXPECT_EQ(card(0).itemImage->sprite, menu_->graphicsLib->coins[0].image);
  EXPECT_EQ(sounds.played(), std::vector<std::string>{"duplicateTing"});
  engine::Transform* effects = card(0).transform();
  // Counted while the effect is still a child of the card; one less afterwards means that it alone
  // was removed.
  const int withEffect = effects->childCount();
  // One step more than the 120 that make 2 s.
  steps(121);
  EXPECT_EQ(effects->childCount(), withEffect - 1) << "the effect is gone after 2 s";

  // Every card dealt and no flip running: the tap closes, and the next frame answers once.
  EXPECT_TRUE(tapBackground());
  bool closed = false;
  int answers = 0;
  // Update is called directly here, with no host steps between, to count how often it reports the
  // close. A second true would make the caller handle the same close twice.
  for (int i = 0; i < 3; ++i) {
    closed = Lootbox::update(dialog(), menu_->graphicsLib.get(), menu_->audioLib.get(), menu_->lootBoxAnim.get(),
                             menu_->duplicateCardEffect.get(), *menu_->twPlayer);
    answers += closed ? 1 : 0;
  }
  EXPECT_EQ(answers, 1);
}

TEST_F(LootboxRevealTest, TapsWaitForTheJumpAndTheLastFlip) {
  menu_->showLootBox(duplicates(2), 0, 0, 0);
  stepUntil([&] { return !dialog().openedCards.empty(); });
  // Card 0 appears while the chest's opening still plays, and a tap is ignored until that has
  // ended.
  stepUntil([&] { return !menu_->lootBoxAnim->isPlaying(); });
  // False here although the tap is accepted: it deals card 1 and starts the jump, and doesn't
  // close anything.
  EXPECT_FALSE(tapBackground());
  EXPECT_EQ(dialog().openedCards, (std::vector<int>{0, 1}));
  EXPECT_TRUE(menu_->lootBoxAnim->isPlaying()) << "the chest jumps";
  EXPECT_FALSE(tapBackground());
  EXPECT_EQ(dialog().openedCards.size(), 2u) << "ignored while the chest jumps";
  stepUntil([&] { return !menu_->lootBoxAnim->isPlaying(); });
  // The second card's flip starts some frames after the jump, so both waits are needed to reach
  // the moment when it is running.
  stepUntil([&] { return dialog().dissolveTween[1] != nullptr; });
  EXPECT_FALSE(tapBackground()) << "the last flip runs";
  EXPECT_TRUE(dialog().isActive);
  stepUntil([&] { return dialog().dissolveTween[1] == nullptr; });
  // A card of the layout closes as the background does.
  engine::Transform* layout = LootBoxFrontUI::SafeArea_CardsPos_CardsCount_List[1]->transform();
  EXPECT_TRUE(tap(layout->getChild(1)->gameObject()->getComponent<engine::Button>()));
}

TEST_F(LootboxRevealTest, TwoPiecesOfAPowerupHeldAtOneCountUpToTwoAndThree) {
  // After the sync the player holds 3 of them: 1 before the chest and its 2.
  PlayerData::instance->powerupsOwnedPieces = PowerupMap{{"squidpowerup", 3}};
  ItemRewards rewards;
  rewards.awardedPuzzles = {"SquidPowerup_2", "SquidPowerup_3"};
  // The cards count up from what was held before the chest: 3 now, less the 2 in this set, is 1,
  // so the cards show 2 and 3.
  menu_->showLootBox(rewards, 0, 0, 0);
  EXPECT_EQ(card(0).powerupLevelText->text, "2");
  EXPECT_EQ(card(1).powerupLevelText->text, "3");
  EXPECT_TRUE(card(0).powerupLevel->gameObject()->activeSelf());
}

TEST_F(LootboxRevealTest, QueuedSetsFollowOneAnotherAndTheFirstWinIsNeverFollowed) {
  // Taps on the background as the toolkit raises them, until the reveal has closed (or the
  // next set has started in its place).
  const auto tapThrough = [&] {
    // Remembered before the first click, because a following set changes the index while isActive
    // stays true; watching isActive alone would tap through the next set as well.
    const int shown = dialog().lootboxIndex;
    return stepUntil([&] {
      if (!dialog().isActive || dialog().lootboxIndex != shown) return true;
      // The condition itself clicks, so a click comes before every step and those that arrive too
      // early are simply ignored by the reveal.
      click(LootBoxBackUI::Background.get());
      return false;
    });
  };
  std::vector<LootboxRewards>& sets = Services::instance->lootboxesRewards;
  sets.assign(2, LootboxRewards());
  // One set holds just gold and the other just gems, so the header on card 0 tells which set is
  // showing.
  sets[0].awardedGold = 40;
  sets[1].gemsGiven = 3;
  sets[1].rarity = 2;
  menu_->showLootBox(0);
  tapThrough();
  EXPECT_TRUE(dialog().isActive) << "the second set follows";
  EXPECT_EQ(dialog().lootboxIndex, 1);
  EXPECT_EQ(card(0).header->text, "3 " + Localization::lookupInDictionary("gems"));
  tapThrough();
  steps(3);
  EXPECT_FALSE(dialog().isActive);

  ItemRewards award;
  award.gemsGiven = 1;
  // An index of -1 marks a set from outside the queue. Two sets are still queued at this point, so
  // stepping on to index 0 would bring one of them up and fail the checks below.
  dialog().lootboxIndex = -1;
  menu_->showLootBox(award, 3, 0, award.gemsGiven);
  tapThrough();
  steps(3);
  EXPECT_FALSE(dialog().isActive) << "no queued set after the first win";
  EXPECT_EQ(dialog().lootboxIndex, -1);
}

TEST_F(LootboxRevealTest, ASetOfNoCardsClosesAtOnceAndOneOfTenShowsItsFirstNine) {
  menu_->showLootBox(ItemRewards(), 1, 0, 0);
  EXPECT_TRUE(log.contains("numberOfCards: 0"));
  EXPECT_FALSE(dialog().isActive);
  // Even a set that closes at once reports its close through update, so a caller waiting for that
  // answer is not left hanging.
  EXPECT_TRUE(Lootbox::update(dialog(), menu_->graphicsLib.get(), menu_->audioLib.get(), menu_->lootBoxAnim.get(),
                              menu_->duplicateCardEffect.get(), *menu_->twPlayer));

  // Nine is the largest layout, at index 8; the tenth reward gets no card and is mentioned in the
  // log.
  menu_->showLootBox(duplicates(10), 1, 0, 0);
  EXPECT_EQ(dialog().numberOfCards, 9);
  EXPECT_EQ(dialog().cardsByCountIndex, 8);
  EXPECT_TRUE(log.contains("10 rewards; the first 9 are shown"));
}

}  // namespace
