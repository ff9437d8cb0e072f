// The currency display in the real scene: the counter text format, the change labels, counters
// and sounds a change of gems or gold sets going, the flying icons (how many, their draws, where
// they go, when they land), the remembered amounts after a log-out and after a match, the counters'
// hold without focus and their exact end, and the sound queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "backend/save/player_data.h"
#include "engine/host.h"
#include "engine/math/quaternion.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "framework/tween/tween_create.h"
#include "tests/support/menu_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/currency_anim_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

using BM = BattleMenuUI;
using CA = CurrencyAnimUI;

bool overlayShown() { return CA::root->gameObject()->activeSelf(); }

// Float draws answered from a script, each checked for its range.
class FloatDraws : public engine::Random::Generator {
 public:
  // One expected draw: the bounds the caller must ask for and the answer it gets.
  struct Draw {
    float min, max, result;
  };
  explicit FloatDraws(std::deque<Draw> script) : script_(std::move(script)) {}
  // A draw left in the script fails the test when the generator is destroyed, so a script must
  // hold exactly as many draws as the code makes, neither more nor fewer.
  ~FloatDraws() override { EXPECT_TRUE(script_.empty()) << script_.size() << " draws not made"; }
  // The script holds only float draws, so an integer one is a failure in itself; the 0 merely lets
  // the test run on to its other checks.
  int range(int, int) override {
    ADD_FAILURE() << "an integer draw";
    return 0;
  }
  float range(float min, float max) override {
    // A draw past the end is reported and answered with its own lower bound, which keeps the
    // caller in range and avoids reading an empty deque.
    if (script_.empty()) {
      ADD_FAILURE() << "a draw beyond the script";
      return min;
    }
    // Copied, not referenced: pop_front destroys the front element while its fields are still
    // needed below.
    const Draw draw = script_.front();
    script_.pop_front();
    EXPECT_FLOAT_EQ(min, draw.min);
    EXPECT_FLOAT_EQ(max, draw.max);
    return draw.result;
  }
  float value() override {
    ADD_FAILURE() << "a value draw";
    return 0.0f;
  }

 private:
  std::deque<Draw> script_;
};

class MenuCurrencyTest : public testing_support::MenuSceneTest {
 protected:
  Menu* open() {
    Menu* m = start();
    endFade();
    return m;
  }
  static PlayerData& player() { return *PlayerData::instance; }
  // The counters of one currency on the vault, battle and other screens.
  static std::vector<std::string> counters(bool gems) {
    if (gems) {
      return {VaultUI::TogglePoint_TopRight_Status_Gems_Count->text, BM::TogglePoint_TopRight_Currency_Status_Gems_Count->text,
              MainMenuUI::SafeArea_Currency_Status_Gems_Count->text};
    }
    return {VaultUI::TogglePoint_TopRight_Status_Coins_Count->text, BM::TogglePoint_TopRight_Currency_Status_Coins_Count->text,
            MainMenuUI::SafeArea_Currency_Status_Coins_Count->text};
  }
  // The same text three times, to compare with the three screens that counters() reads in one
  // check.
  static std::vector<std::string> all(const std::string& text) { return {text, text, text}; }
  // Steps frames until the test holds (at most ten seconds).
  static bool stepUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 600; ++frame) {
      // Tested before each step, so a condition that already holds costs no frame; the call after
      // the loop covers the last step.
      if (done()) return true;
      engine::Host::step();
    }
    return done();
  }
  // The menu started with 50 gems and 500 gold: the gold counter shows 400 first when animated.
  void rememberedAmounts(bool animated) {
    // The amounts must be in place before start(), because the counters are checked right after
    // it, before any animation has been set going.
    player().gems = 50;
    player().gold = 500;
    Menu* m = start();
    EXPECT_EQ(counters(false), all(animated ? "400" : "500"));
    m->setResourcesAnimations();
    EXPECT_EQ(m->goldAmountTween != nullptr, animated);
    // Animated, the gain is 500 - 400 = 100 gold, which flies as 10 icons; otherwise nothing
    // differs and nothing flies.
    EXPECT_EQ(m->currencyAnims[1].size(), animated ? 10u : 0u);
    // Gems are 50 in both uses of this helper, so no counter may start for them.
    EXPECT_FALSE(m->gemsAmountTween);
    // -1 marks the delay as idle, which is how these tests recognise that the counters have
    // finished. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(stepUntil([&] { return m->refreshResourcesDelayCounter == -1.0f; }));
    EXPECT_EQ(counters(false), all("500"));
  }
  // Sets both the value a counter last showed and the amount it was heading for, as if an earlier
  // animation had finished there. The next setResourcesAnimations() then sees the difference to
  // the player's amounts as the change. Tests that call open() do this afterwards, so that
  // whatever the start left behind does not count.
  static void remember(int32_t gems, int32_t gold, int32_t keys) {
    Menu::lastTweeningGems = Menu::lastFinalGems = gems;
    Menu::lastTweeningGold = Menu::lastFinalGold = gold;
    Menu::lastTweeningKeys = Menu::lastFinalKeys = keys;
  }
};

// Shortening cuts instead of rounding: 9,999,999 gives 9999k, not 10000k. The limits are
// inclusive, so 100,000 is the first amount with a k and 10,000,000 the first with an M.
TEST(MenuCurrencyFormat, CountersShortenLargeAmounts) {
  const std::pair<int32_t, const char*> cases[] = {
      {99'999, "99999"}, {100'000, "100k"}, {9'999'999, "9999k"}, {10'000'000, "10M"}, {-5, "-5"}};
  for (const auto& [amount, text] : cases) EXPECT_EQ(Menu::formatCurrency(amount), text) << amount;
}

TEST_F(MenuCurrencyTest, AGainFliesItsSquareRootInIconsRoundedUpEachCurrencyToItsTarget) {
  Menu* m = open();
  const std::pair<int32_t, std::size_t> counts[] = {{1, 1}, {2, 2}, {9, 3}, {10, 4}, {100, 10}, {0, 0}, {-4, 0}};
  for (const auto& [amount, icons] : counts) {
    // Emptied before each call so that the size is this call's icons alone. The root of 2 is 1.41
    // and gives 2 icons, that of 10 is 3.16 and gives 4; zero and losses give none.
    m->currencyAnims[1].clear();
    m->animateCurrency(amount, CurrencyType::Gold);
    EXPECT_EQ(m->currencyAnims[1].size(), icons) << amount;
  }
  struct Kind {
    CurrencyType type;
    engine::Vector2 size;
    std::size_t sprite;
    const engine::Component* target;
  };
  // The sprite order differs from the order of the currency types: gold is sprite 0 and gems
  // sprite 1, while in currencyAnims gems come first.
  const Kind kinds[] = {
      {CurrencyType::Gems, {93, 63}, 1, BM::TogglePoint_TopRight_Currency_Status_Gems_Icon.get()},
      {CurrencyType::Gold, {30, 32}, 0, BM::TogglePoint_TopRight_Currency_Status_Coins_Icon.get()},
      {CurrencyType::Keys, {52, 52}, 2, MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault.get()},
  };
  const engine::RectTransform& startPoint = *CA::SafeArea_CoinsStartPos;
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(static_cast<int>(kind.type));
    // The currency types used here count from 1 and the lists from 0: gems are list 0, gold 1 and
    // keys 2.
    std::vector<CurrencyAnim>& flying = m->currencyAnims[static_cast<std::size_t>(kind.type) - 1];
    flying.clear();
    m->animateCurrency(1, kind.type);
    ASSERT_EQ(flying.size(), 1u);
    const CurrencyAnim& icon = flying[0];
    EXPECT_EQ(icon.type, kind.type);
    EXPECT_EQ(icon.image->transform()->parent(), startPoint.parent());
    EXPECT_TRUE(icon.image->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(icon.image->rectTransform()->sizeDelta().x, kind.size.x);
    EXPECT_FLOAT_EQ(icon.image->rectTransform()->sizeDelta().y, kind.size.y);
    EXPECT_EQ(icon.image->sprite, m->graphicsLib->currencyAnimSprites[kind.sprite]);
    EXPECT_EQ(icon.posTween->start, startPoint.position());
    EXPECT_EQ(icon.posTween->end, kind.target->transform()->position());
  }
}

TEST_F(MenuCurrencyTest, EachIconDrawsItsBendTurnAndFlightTimeInThatOrderTurningToAlternateSides) {
  Menu* m = open();
  // Four gems make two icons with three draws each: the bend, the turn in degrees and the seconds
  // of flight. The bounds are checked as well as the order, so swapping two draws in
  // animateCurrency fails here.
  engine::Random::setGenerator(std::make_unique<FloatDraws>(std::deque<FloatDraws::Draw>{
      {0.4f, 1.11f, 0.5f}, {0.0f, 90.0f, 30.0f}, {1.05f, 1.25f, 1.1f},
      {0.4f, 1.11f, 1.0f}, {0.0f, 90.0f, 60.0f}, {1.05f, 1.25f, 1.2f}}));
  m->animateCurrency(4, CurrencyType::Gems);
  // Takes the script out again, so that nothing after this one call draws from it.
  engine::Random::setGenerator(nullptr);
  ASSERT_EQ(m->currencyAnims[0].size(), 2u);
  const engine::Vector3 direction = (m->currencyAnims[0][0].posTween->end - m->currencyAnims[0][0].posTween->start).normalized();
  // The second icon drew a turn of 60 but is expected at -60: every other icon bends to the
  // opposite side.
  const struct {
    float bend, turn, seconds;
  } expected[] = {{0.5f, 30.0f, 1.1f}, {1.0f, -60.0f, 1.2f}};
  for (std::size_t i = 0; i < 2; ++i) {
    const CurrencyAnim& icon = m->currencyAnims[0][i];
    // The control point is checked as an offset without the start added: the unit direction to the
    // target, scaled by the bend and turned about the z axis. The first icon's is 0.5 long at 30
    // degrees, the second's 1.0 long at -60.
    const engine::Vector3 control =
        engine::Quaternion::angleAxis(expected[i].turn, engine::Vector3::forward) * (direction * expected[i].bend);
    EXPECT_NEAR(icon.controlPointPos.x, control.x, 1e-5) << i;
    EXPECT_NEAR(icon.controlPointPos.y, control.y, 1e-5) << i;
    EXPECT_FLOAT_EQ(icon.posTween->duration, expected[i].seconds) << i;
  }
}

// Worked for t = 0.25: the start weighs 0.5625, the control point 0.375 and the end 0.0625, so x =
// 0.375 * 2 + 0.0625 * 4 = 1 and y = 0.375 * 4 = 1.5.
TEST_F(MenuCurrencyTest, TheCurveIsTheQuadraticBezierOfItsThreePoints) {
  Menu* m = open();
  const engine::Vector2 s{0, 0}, e{4, 0}, c{2, 4};
  const std::pair<float, engine::Vector2> points[] = {{0.0f, s}, {0.5f, {2, 2}}, {1.0f, e}, {0.25f, {1, 1.5f}}};
  for (const auto& [t, point] : points) {
    const engine::Vector2 q = m->calcBezeirPos(s, e, c, t);
    EXPECT_FLOAT_EQ(q.x, point.x) << t;
    EXPECT_FLOAT_EQ(q.y, point.y) << t;
  }
}

TEST_F(MenuCurrencyTest, AGainAndALossShowTheirLabelsQueueTheirSoundsAndRunTheCounters) {
  Menu* m = open();
  remember(50, 500, 0);
  player().gems = 60;
  player().gold = 495;
  // One clip already waits, so the checks below can tell whether a new clip joined at the front or
  // at the back.
  m->currencySounds = {testing_support::testClip("waiting")};
  m->setResourcesAnimations();

  EXPECT_TRUE(overlayShown());
  // The two formats differ: a gain has a plus and then a space, a loss a leading space and then
  // the number with its own minus sign.
  EXPECT_EQ(CA::SafeArea_TopRight_GemsAmount_Text->text, "+ 10");
  EXPECT_EQ(CA::SafeArea_TopRight_GemsAmount_Text->color, engine::Color::white);
  EXPECT_EQ(CA::SafeArea_TopRight_GoldAmount_Text->text, " -5");
  EXPECT_EQ(CA::SafeArea_TopRight_GoldAmount_Text->color, engine::Color(0.8f, 0.19215687f, 0.19215687f, 1.0f));
  // Each label stands over the battle tab's counter of its currency.
  EXPECT_FLOAT_EQ(CA::SafeArea_TopRight_GoldAmount->position().x,
                  BM::TogglePoint_TopRight_Currency_Status_Coins_Count->transform()->position().x);
  EXPECT_FLOAT_EQ(CA::SafeArea_TopRight_GemsAmount->position().x,
                  BM::TogglePoint_TopRight_Currency_Status_Gems_Count->transform()->position().x);
  // The gain's clip goes first, the loss's after what waits.
  ASSERT_EQ(m->currencySounds.size(), 3u);
  // In both clip lists used here entry 1 is the sound of a gain and entry 0 that of a loss.
  EXPECT_EQ(m->currencySounds[0], m->audioLib->gems[1]);
  EXPECT_EQ(m->currencySounds[2], m->audioLib->coins[0]);
  EXPECT_FLOAT_EQ(m->gemsAmountTween->start, 50.0f);
  EXPECT_FLOAT_EQ(m->gemsAmountTween->end, 60.0f);
  EXPECT_FLOAT_EQ(m->goldAmountTween->start, 500.0f);
  EXPECT_FLOAT_EQ(m->goldAmountTween->end, 495.0f);
  EXPECT_FLOAT_EQ(m->currencyAnimDisplayTween->duration, 2.0f);
  // The root of 10 is 3.16, rounded up to 4 icons.
  EXPECT_EQ(m->currencyAnims[0].size(), 4u);
  EXPECT_TRUE(m->currencyAnims[1].empty()) << "a loss flies nothing";
  EXPECT_EQ(m->refreshResourcesDelayCounter, engine::Time::time());
  // The final amounts move to the new values at once, long before the counters arrive, so the next
  // call measures its change from them.
  EXPECT_EQ(Menu::lastFinalGems, 60);
  EXPECT_EQ(Menu::lastFinalGold, 495);

  ASSERT_TRUE(stepUntil([&] { return m->refreshResourcesDelayCounter == -1.0f; }));
  EXPECT_EQ(counters(true), all("60"));
  EXPECT_EQ(counters(false), all("495"));
}

// The second gain of 200 would fly 15 icons on its own, yet the ten already in the air stay the
// only ones. The counter still gets a new tween to the new amount, and the label shows 300 - 100,
// counted from the last final amount and not from what the counter shows at that moment.
TEST_F(MenuCurrencyTest, AGainWhileThatCurrencysIconsFlyOnlyRunsTheCounter) {
  Menu* m = open();
  remember(0, 0, 0);
  player().gold = 100;
  m->setResourcesAnimations();
  ASSERT_EQ(m->currencyAnims[1].size(), 10u);
  engine::Host::step();
  const auto first = m->goldAmountTween;
  player().gold = 300;
  m->setResourcesAnimations();
  EXPECT_EQ(m->currencyAnims[1].size(), 10u);
  EXPECT_NE(m->goldAmountTween, first);
  EXPECT_FLOAT_EQ(m->goldAmountTween->end, 300.0f);
  EXPECT_EQ(CA::SafeArea_TopRight_GoldAmount_Text->text, "+ 200");
}

// After a log-out that forgets the account the amounts show at once; back from a match the
// counters start at what they showed and run up after the start.
TEST_F(MenuCurrencyTest, AfterALogOutTheAmountsShowAtOnce) {
  remember(50, 400, 0);
  // Must follow remember(): it drops the remembered amounts, so the start has no old value to run
  // up from and shows the player's 500 directly.
  Menu::clearStatic();
  rememberedAmounts(false);
}

TEST_F(MenuCurrencyTest, BackFromAMatchTheCountersRunFromWhatTheyShowed) {
  remember(50, 400, 0);
  rememberedAmounts(true);
}

TEST_F(MenuCurrencyTest, CountersHoldWithoutFocusAndEndOnThePlayersAmountItself) {
  Menu* m = open();
  remember(0, 0, 0);
  player().gold = 1000;
  m->setResourcesAnimations();
  engine::Host::focus(false);
  // At 60 frames a second this is two seconds.
  engine::Host::step(120);
  EXPECT_EQ(counters(false), all("0"));
  // The wait moves on with the frames once it is over: it stays at its length.
  EXPECT_LE(engine::Time::time() - m->refreshResourcesDelayCounter, m->refreshResourcesDelayCount + 1.5f / 60.0f);
  engine::Host::focus(true);
  // Moved on the server while the counter ran: the end is the amount, not the tween's value.
  player().gold = 1001;
  int32_t last = 0;
  bool rising = true;
  // The condition also samples the counter on each frame, so a step backwards at any point clears
  // rising for good.
  ASSERT_TRUE(stepUntil([&] {
    rising = rising && Menu::lastTweeningGold >= last;
    last = Menu::lastTweeningGold;
    return m->refreshResourcesDelayCounter == -1.0f;
  }));
  EXPECT_TRUE(rising);
  // The tween was made for 1000, so 1001 can only come from reading the player's amount at the
  // end.
  EXPECT_EQ(Menu::lastTweeningGold, 1001);
  EXPECT_EQ(counters(false), all("1001"));
}

TEST_F(MenuCurrencyTest, ShownValuesRoundHalfToEven) {
  Menu* m = open();
  const std::pair<float, int32_t> cases[] = {{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}, {-0.5f, 0}};
  for (const auto& [value, shown] : cases) {
    // With equal start and end the tween keeps its value however much time the frame takes, so
    // only the rounding is tested.
    m->gemsAmountTween = CorvelTween::tweenFloat(value, value, 10.0f);
    // Sets the delay's beginning a second back, so that the wait is already over and the next
    // frame writes the shown value.
    m->refreshResourcesDelayCounter = engine::Time::time() - 1.0f;
    engine::Host::step();
    EXPECT_EQ(Menu::lastTweeningGems, shown) << value;
  }
}

TEST_F(MenuCurrencyTest, WithBothCountersRunningTheDelayStaysArmedUntilTheLaterEnds) {
  Menu* m = open();
  remember(0, 0, 0);
  player().gems = 10;
  m->setResourcesAnimations();
  // Gold starts a second after gems, so the gems counter is the first to end.
  engine::Host::step(60);
  player().gold = 10;
  m->setResourcesAnimations();
  ASSERT_TRUE(stepUntil([&] { return !m->gemsAmountTween; }));
  // Both counters share this one delay: the first to finish must not set it idle while the other
  // still runs.
  EXPECT_NE(m->refreshResourcesDelayCounter, -1.0f);
  EXPECT_TRUE(m->goldAmountTween);
  ASSERT_TRUE(stepUntil([&] { return !m->goldAmountTween; }));
  EXPECT_EQ(m->refreshResourcesDelayCounter, -1.0f);
}

TEST_F(MenuCurrencyTest, AnIconLandsOnceTheCurveReachesNinetyFivePercentOrItIsCloseToItsEnd) {
  Menu* m = open();
  struct Case {
    const char* name;
    float curve;  // the curve's value all along
    float endX;   // the path from the origin to (endX, 0) bent through the end itself
    bool lands;
  };
  // With the control point on the end, a curve value c covers 2c - c^2 of the way. 0.95 gives
  // 99.75 of 100, still 0.25 short, so only the curve's limit can land it. 0.9 gives 99 of 100,
  // which is 1 short and stays up, but 0.495 of 0.5, which is 0.005 short and lands.
  const Case cases[] = {
      {"the curve at 0.95, far from the end", 0.95f, 100.0f, true},
      {"the curve at 0.9, far from the end", 0.9f, 100.0f, false},
      {"the curve at 0.9, within 0.06 of the end", 0.9f, 0.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m->currencyAnims[1].clear();
    m->currencyAnimDisplayTween = nullptr;
    // A single key holds its value at all times, which makes the result independent of how far the
    // flight has run.
    m->currencyAnimCurve = engine::AnimationCurve({engine::Keyframe(0.0f, c.curve)});
    m->animateCurrency(1, CurrencyType::Gold);
    CurrencyAnim& icon = m->currencyAnims[1][0];
    // Taken before the step because landing removes the entry from the list, after which the icon
    // reference above must not be used. The Ref turns empty once the image is destroyed.
    const engine::Ref<engine::Image> image = icon.image;
    icon.posTween->start = engine::Vector3(0, 0, 0);
    icon.posTween->end = engine::Vector3(c.endX, 0, 0);
    icon.controlPointPos = icon.posTween->end;
    CA::root->gameObject()->setActive(true);
    engine::Host::step();
    EXPECT_EQ(m->currencyAnims[1].empty(), c.lands);
    EXPECT_EQ(!image, c.lands) << "a landed icon is destroyed at once";
    EXPECT_EQ(overlayShown(), !c.lands) << "the last icon down hides the overlay";
    if (!c.lands) {
      // Placed on the curve: 2c(1 - c) + c^2 of the way, at the start's depth.
      EXPECT_NEAR(image->transform()->position().x, c.endX * (2 * c.curve - c.curve * c.curve), 1e-3);
    }
  }
}

TEST_F(MenuCurrencyTest, KeyIconsShowTheOverlayAndSoundOncePerBatch) {
  Menu* m = open();
  remember(0, 0, 0);
  // Hidden first, so that seeing it below proves the key icons brought it up without any counter
  // or label.
  CA::root->gameObject()->setActive(false);
  testing_support::SoundCapture sounds;
  player().keys = 9;
  m->setResourcesAnimations();
  ASSERT_EQ(m->currencyAnims[2].size(), 3u);
  EXPECT_TRUE(overlayShown());
  EXPECT_FALSE(m->gemsAmountTween || m->goldAmountTween) << "keys run no counter";
  EXPECT_TRUE(m->currencySounds.empty()) << "and queue no sound";
  EXPECT_TRUE(log.contains("PlayerData.instance.keys:9 lastFinalKeys: 0 9"));
  ASSERT_TRUE(stepUntil([&] { return m->currencyAnims[2].empty(); }));
  // Three icons land but the clip plays once for all of them.
  EXPECT_EQ(std::count(sounds.played().begin(), sounds.played().end(), "keys"), 1);
  int lines = 0;
  // Entries are counted one by one because contains() would not notice a repeated line.
  for (const auto& entry : log.entries()) lines += entry.message == "CurrencyAnimUI: True";
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(overlayShown());
}

TEST_F(MenuCurrencyTest, QueuedSoundsPlayOneAtATimeInTheirOrder) {
  Menu* m = open();
  testing_support::SoundCapture sounds;
  m->currencySounds = {testing_support::testClip("first", 0.1f), testing_support::testClip("second", 0.1f)};
  engine::Host::step();
  ASSERT_EQ(sounds.played(), std::vector<std::string>{"first"});
  const CorvelSoundRef first = m->playingCurrencySound;
  bool firstEndedBefore = true;
  for (int frame = 0; frame < 60 && sounds.played().size() < 2; ++frame) {
    // Read before the step, since the step that starts the second clip must already find the first
    // one finished. Reading it afterwards would not show which came first.
    const bool firstPlaying = CorvelAudio::isPlaying(first);
    engine::Host::step();
    if (sounds.played().size() == 2) firstEndedBefore = !firstPlaying;
  }
  EXPECT_TRUE(firstEndedBefore) << "the next sound waits for the one playing";
  EXPECT_EQ(sounds.played(), (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(m->currencySounds.empty());
}

}  // namespace
