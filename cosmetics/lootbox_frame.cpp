// The chest reveal after its start: the frame (the radial's spin, the chest's shadow, the fades,
// the flips and the duplicates' turn into gold), the taps that deal the cards and close the
// reveal, and the dealing of one card.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "cosmetics/lootbox_records.h"
#include "cosmetics/shop_records.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/audio/corvel_audio.h"
#include "framework/localization/localization.h"
#include "framework/tween/tween_create.h"
#include "menu/lootbox.h"
#include "ui/audio_libs.h"
#include "ui/graphic_lib.h"
#include "ui/screens/loot_box_back_ui.h"
#include "ui/screens/loot_box_front_ui.h"

namespace {

// Runs a chest reveal frame by frame and answers its taps. update() steps the tweens kept in
// LootBoxRevelation; once the background has faded in, it queues a wait whose end makes
// revealCard() deal slot 0. Later taps reach handleButtonClick(), which deals the lowest slot not
// yet dealt or, with all of them out, starts the close. A dealt card grows and then stores a flip
// in dissolveTween; a duplicate's flip is followed by a wait and the turn into gold. Tweens given
// to the Autoplayer end in callbacks that write to the same dialog, so the dialog has to outlive
// them.
constexpr std::uint32_t REVEAL_TAG = 1;
constexpr float RADIAL_DEGREES_PER_SECOND = -5.0f;
constexpr float DEAL_GROW_DURATION = 0.5f;
constexpr float DEAL_FLIGHT_DURATION = 0.3f;
constexpr float DEAL_FLIGHT_OFFSET = -0.1f;
constexpr float DEAL_FLIGHT_RISE = 100.0f;
constexpr float CHEST_MOUTH_HEIGHT = 0.15f;
constexpr float FIRST_CARD_WAIT = 1.8f;
// The size of this offset plus FADE_IN_DURATION, 1.6 + 0.2, equals FIRST_CARD_WAIT, 1.8. Change
// the three together to keep the radial's fade matched to the first card.
constexpr float RADIAL_FADE_OFFSET = -1.6f;
constexpr float FADE_IN_DURATION = 0.2f;
constexpr float FADE_OUT_DURATION = 0.15f;
constexpr float DUPLICATE_WAIT = 0.5f;
constexpr float DUPLICATE_EFFECT_SCALE = 0.2f;
constexpr float DUPLICATE_EFFECT_LIFETIME = 2.0f;
// The zero alpha matters beyond the look: update() tells a finished close from a finished fade-in
// by the background's alpha.
const engine::Color REVEAL_CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
const engine::Color REVEAL_WHITE{1.0f, 1.0f, 1.0f, 1.0f};

void showRevealPart(engine::Component* part, bool shown) {
  if (part) part->gameObject()->setActive(shown);
}

// Null for an index past the end as well as for an unset entry, so callers need one check. The
// pools and the per-slot tween lists can differ in length, because the pools keep the cards of
// larger reveals.
template <class T>
T* slotOf(const std::vector<engine::Ref<T>>& list, std::size_t index) {
  return index < list.size() ? list[index].get() : nullptr;
}

// Null while no layout is chosen (index -1), in which case handleButtonClick() accepts the
// background alone.
engine::RectTransform* shownLayout(const LootBoxRevelation& dialog) {
  const auto& layouts = LootBoxFrontUI::SafeArea_CardsPos_CardsCount_List;
  if (dialog.cardsByCountIndex < 0 || dialog.cardsByCountIndex >= static_cast<int>(layouts.size())) return nullptr;
  return layouts[static_cast<std::size_t>(dialog.cardsByCountIndex)].get();
}

// The chest's size on its shadow: the playing part's mean scale and its height over the floor.
float shadowSize(const LootBoxAnimate* animation) {
  const engine::Transform* chest = animation ? animation->chestTransform() : nullptr;
  // Once the chest stops playing there is no part to measure, and the shadow goes to its full
  // size.
  if (!chest) return 1.0f;
  // With a scale of 1 on each axis and a local z of -0.12, the first factor is 1.0 and the second
  // is lerp(1.0, 0.8, 0.5) = 0.9, so the shadow is 0.9 of its size. A larger z gives a smaller
  // shadow.
  const engine::Vector3 scale = chest->localScale();
  const float mean = (scale.x + scale.y + scale.z) / 3.0f;
  return engine::Mathf::lerp(0.5f, 1.0f, mean) * engine::Mathf::lerp(1.0f, 0.8f, chest->localPosition().z * 5.0f + 1.1f);
}

// A dealt duplicate becomes the gold it was converted to.
void turnIntoGold(ShopItemButton& card, FinalMenuGraphicLib* graphicsLib, FinalMenuAudioLib* audioLib,
                  const engine::GameObject* duplicateCardEffect) {
  // The card may be showing a cosmetic, a room or a powerup. The first two have parts of their own
  // to hide; a powerup uses itemImage, which simply gets the coin sprite below.
  showRevealPart(card.rawItemImage.get(), false);
  showRevealPart(card.powerupLevel.get(), false);
  if (card.room) card.room->setActive(false);
  if (card.itemImage) {
    card.itemImage->sprite = graphicsLib && !graphicsLib->coins.empty() ? graphicsLib->coins[0].image : nullptr;
    showRevealPart(card.itemImage.get(), true);
  }
  showRevealPart(card.buyWith.get(), true);
  showRevealPart(card.price.get(), true);
  if (card.price) card.price->text = Localization::lookupInDictionary("duplicate");
  // duplicateGoldValue was stored by showLootBox(); with 50 in it the header reads "50" followed
  // by the localized word for coins.
  if (card.header) card.header->text = std::to_string(card.duplicateGoldValue) + " " + Localization::lookupInDictionary("coins");
  if (duplicateCardEffect && card.itemImage) {
    engine::Vector3 at = card.itemImage->transform()->position();
    // Pulls the effect's world z one percent toward zero, so that it does not lie at exactly the
    // depth of the picture.
    at.z *= 0.99f;
    // The effect becomes a child of the card, so hiding the card at the close hides it too; the
    // timed destroy below keeps effects from piling up on a pooled card.
    if (engine::GameObject* effect =
            engine::instantiate(duplicateCardEffect, at, engine::Quaternion::identity, card.transform())) {
      effect->transform()->setLocalScale(
          engine::Vector3(DUPLICATE_EFFECT_SCALE, DUPLICATE_EFFECT_SCALE, DUPLICATE_EFFECT_SCALE));
      engine::destroy(effect, DUPLICATE_EFFECT_LIFETIME);
    }
  }
  if (audioLib && audioLib->duplicateTing) CorvelAudio::play2D(audioLib->duplicateTing, 0.0f);
}

}  // namespace

// Returns true for a single frame after a close. The background's fade is stepped here as well, so
// calls must go on after that answer for the screens to be hidden.
bool Lootbox::update(LootBoxRevelation& dialog, FinalMenuGraphicLib* graphicsLib, FinalMenuAudioLib* audioLib,
                     LootBoxAnimate* animation, const engine::GameObject* duplicateCardEffect,
                     CorvelTween::Autoplayer& twPlayer) {
  const float deltaTime = engine::Time::deltaTime();
  engine::Image* radial = LootBoxBackUI::SafeArea_ChestPos_Radial.get();
  engine::Image* shadow = LootBoxBackUI::SafeArea_ChestPos_Shadow.get();
  // 1.-2.
  if (radial) {
    engine::Transform* spin = radial->transform();
    spin->setLocalRotation(spin->localRotation() *
                           engine::Quaternion::euler(engine::Vector3(0.0f, 0.0f, RADIAL_DEGREES_PER_SECOND * deltaTime)));
  }
  if (shadow) {
    const float f = shadowSize(animation);
    shadow->transform()->setLocalScale(engine::Vector3(f, f, f));
  }

  // 3. The fade-in's end starts the wait for card 0; the close's end hides the screens.
  if (std::shared_ptr<CorvelTween::TweenImgCol> fade = dialog.backgroundTween) {
    bool started = false;
    if (CorvelTween::eval(*fade, started, deltaTime)) {
      dialog.backgroundTween = nullptr;
      engine::Button* background = LootBoxBackUI::Background.get();
      const engine::Image* image = background ? background->getComponent<engine::Image>() : nullptr;
      // The same field holds the fade-in and the close's fade. The first ends at alpha 1 and goes
      // on to the cards; the second ends at alpha 0 and turns both screens off.
      const bool stay = image && image->color.a != 0.0f;
      if (background) background->gameObject()->setActive(stay);
      LootBoxBackUI::root->gameObject()->setActive(stay);
      LootBoxFrontUI::root->gameObject()->setActive(stay);
      if (stay) {
        if (radial) {
          CorvelTween::Extras late;
          late.offset = RADIAL_FADE_OFFSET;
          CorvelTween::tweenCol(radial, twPlayer, RADIAL_COLOR, FADE_IN_DURATION, late);
        }
        // The player runs this tween for its end alone; its value from 0 to 1 is not read.
        std::shared_ptr<CorvelTween::TweenFloat> wait = CorvelTween::tweenFloat(twPlayer, 0.0f, 1.0f, FIRST_CARD_WAIT);
        engine::Ref<LootBoxAnimate> chest(animation);
        engine::Ref<FinalMenuAudioLib> sounds(audioLib);
        CorvelTween::Autoplayer* player = &twPlayer;
        // The dialog is captured by reference and the player by pointer, so both must still exist
        // 1.8 seconds later. The chest and the sounds are held through engine::Ref instead of the
        // raw arguments.
        wait->onEnd = [&dialog, chest, sounds, player] { revealCard(dialog, chest.get(), sounds.get(), 0, *player); };
      }
    }
  }
  // 4.
  if (std::shared_ptr<CorvelTween::TweenMatCol> fade = dialog.patternMatTween) {
    bool started = false;
    if (CorvelTween::eval(*fade, started, deltaTime)) dialog.patternMatTween = nullptr;
  }

  // 5. A flip turns the face-down card edge on, then the card's face out of it.
  for (std::size_t i = 0; i < dialog.dissolveTween.size(); ++i) {
    std::shared_ptr<CorvelTween::TweenFloat> flip = dialog.dissolveTween[i];
    if (!flip) continue;
    const auto [t, ended] = CorvelTween::eval(*flip, deltaTime);
    // c runs from 1 through 0 to -1. At t = 0.25 it is about 0.71, so the face-down card is about
    // 0.49 wide against 0.7 high; where c reaches zero the card is edge on and the two change
    // places unnoticed.
    const float c = std::cos(std::numbers::pi_v<float> * t);
    const engine::Vector3 scale(LOOTBOX_CARD_SCALE * c, LOOTBOX_CARD_SCALE, LOOTBOX_CARD_SCALE);
    ShopItemButton* card = slotOf(dialog.cardsPool, i);
    HiddenCard* hidden = slotOf(dialog.hiddenCardsPool, i);
    if (hidden) {
      hidden->transform()->setLocalScale(scale);
      hidden->gameObject()->setActive(c > 0.0f);
    }
    if (card) {
      card->transform()->setLocalScale(scale);
      card->gameObject()->setActive(c <= 0.0f);
    }
    // Tested after the scales are set, so the last step of the flip is still applied.
    if (!ended) continue;
    dialog.dissolveTween[i] = nullptr;
    if (card && card->lootBoxCardIsDuplicate && i < dialog.revealDuplicateTweens.size()) {
      // The loop below runs later in this same frame, so the wait already counts this frame's
      // time.
      dialog.revealDuplicateTweens[i] = CorvelTween::tweenFloat(0.0f, 1.0f, DUPLICATE_WAIT);
    }
  }

  // 6.
  for (std::size_t i = 0; i < dialog.revealDuplicateTweens.size(); ++i) {
    std::shared_ptr<CorvelTween::TweenFloat> wait = dialog.revealDuplicateTweens[i];
    if (!wait || !CorvelTween::eval(*wait, deltaTime).second) continue;
    dialog.revealDuplicateTweens[i] = nullptr;
    if (ShopItemButton* card = slotOf(dialog.cardsPool, i)) turnIntoGold(*card, graphicsLib, audioLib, duplicateCardEffect);
  }

  // 7.
  if (!dialog.closed) return false;
  // Cleared as it is read, so one close is reported once.
  dialog.closed = false;
  return true;
}

// Returns true only for the tap that starts the close; a dealt card and an ignored tap both answer
// false.
bool Lootbox::handleButtonClick(engine::Button* button, LootBoxRevelation& dialog, LootBoxAnimate* animation,
                                FinalMenuAudioLib* audioLib, CorvelTween::Autoplayer& twPlayer) {
  // 1.
  if (!button || dialog.isDirty || (animation && animation->isPlaying())) return false;
  // 2. Any card of the layout or the background; which one does not matter.
  engine::RectTransform* layout = shownLayout(dialog);
  // The layout's own children are the tap targets. The dealt cards stay under their pools and are
  // merely placed over them.
  const bool onCard = layout && button->transform()->parent() == layout;
  const bool onBackground = button == LootBoxBackUI::Background.get();
  if (!onCard && !onBackground) return false;
  if (static_cast<int>(dialog.openedCards.size()) < dialog.numberOfCards) {
    // Finds the lowest slot not dealt: with 0 and 1 opened, next is 2. A free slot below
    // numberOfCards exists because fewer than that many have been opened.
    int next = 0;
    while (std::find(dialog.openedCards.begin(), dialog.openedCards.end(), next) != dialog.openedCards.end()) ++next;
    // The jump makes isPlaying() true, so further taps are ignored until it has ended.
    if (animation) animation->playAnims(LootBoxAnimationId::Jump);
    revealCard(dialog, animation, audioLib, next, twPlayer);
    return false;
  }
  // 3. The close waits for the last flip.
  if (std::any_of(dialog.dissolveTween.begin(), dialog.dissolveTween.end(), [](const auto& flip) { return flip != nullptr; })) {
    return false;
  }
  // Goes over the whole pool, which may hold more cards than this reveal used.
  for (const engine::Ref<ShopItemButton>& card : dialog.cardsPool) showRevealPart(card.get(), false);
  if (animation && animation->mainChestGO) animation->mainChestGO->setActive(false);
  std::fill(dialog.dissolveTween.begin(), dialog.dissolveTween.end(), nullptr);
  if (engine::Button* background = LootBoxBackUI::Background.get()) {
    if (engine::Image* image = background->getComponent<engine::Image>()) {
      // No player is given here: update() steps this tween and needs to see its end to hide the
      // screens.
      dialog.backgroundTween = CorvelTween::tweenCol(image, REVEAL_CLEAR, FADE_IN_DURATION);
    }
  }
  if (engine::RawImage* pattern = LootBoxBackUI::Pattern.get(); pattern && pattern->material) {
    dialog.patternMatTween = CorvelTween::tweenCol(pattern->material, REVEAL_CLEAR, FADE_IN_DURATION);
  }
  for (engine::Image* image : {LootBoxBackUI::SafeArea_ChestPos_Radial.get(), LootBoxBackUI::SafeArea_ChestPos_Shadow.get()}) {
    // These fades take 0.15 seconds against the background's 0.2, so both images are gone before
    // their screen is turned off.
    if (image) CorvelTween::tweenCol(image, twPlayer, REVEAL_CLEAR, FADE_OUT_DURATION);
  }
  // A card may still be growing here, since its flip does not exist yet and the check above cannot
  // see it. Dropping the tagged tweens keeps that growth from starting a flip after the close.
  CorvelTween::removeWithTag(twPlayer, REVEAL_TAG);
  dialog.closed = true;
  return true;
}

void Lootbox::revealCard(LootBoxRevelation& dialog, LootBoxAnimate* animation, FinalMenuAudioLib* audioLib, int index,
                         CorvelTween::Autoplayer& twPlayer) {
  HiddenCard* hidden = index >= 0 ? slotOf(dialog.hiddenCardsPool, static_cast<std::size_t>(index)) : nullptr;
  const ShopItemButton* card = index >= 0 ? slotOf(dialog.cardsPool, static_cast<std::size_t>(index)) : nullptr;
  // Nothing is recorded for a slot without both of its cards, so openedCards lists only slots that
  // were really dealt.
  if (!hidden || !card) return;
  // 1.
  dialog.openedCards.push_back(index);
  // showLootBox() left this card at scale zero, so it can be turned on before the growth starts
  // without popping up.
  hidden->gameObject()->setActive(true);

  // 2.
  CorvelTween::Extras dealt;
  dealt.easeCurve = CorvelTween::EaseCurve::Physical();
  dealt.tags = REVEAL_TAG;
  engine::Transform* face = hidden->transform();
  std::shared_ptr<CorvelTween::TweenScale> grow = CorvelTween::tweenScale(
      face, twPlayer, engine::Vector3(0, 0, 0), engine::Vector3(LOOTBOX_CARD_SCALE, LOOTBOX_CARD_SCALE, LOOTBOX_CARD_SCALE), DEAL_GROW_DURATION, dealt);
  if (hidden->Border) {
    CorvelTween::tweenCol(hidden->Border.get(), twPlayer, engine::Color(1, 1, 1, 0.5f), REVEAL_WHITE, DEAL_GROW_DURATION, dealt);
  }

  // 3. Out of the chest's mouth, over an arc, into the slot.
  auto* rect = dynamic_cast<engine::RectTransform*>(face);
  auto* parent = rect ? dynamic_cast<engine::RectTransform*>(rect->parent()) : nullptr;
  const engine::Camera* camera = engine::Camera::main();
  if (rect && parent && camera && animation) {
    const engine::Vector3 mouth = animation->transform()->position() + engine::Vector3(0.0f, CHEST_MOUTH_HEIGHT, 0.0f);
    const engine::Vector3 screen = camera->worldToScreenPoint(mouth);
    engine::Vector2 local;
    engine::RectTransformUtility::screenPointToLocalPointInRectangle(*parent, engine::Vector2(screen.x, screen.y), local);
    const engine::Vector3 start(local.x, local.y, 0.0f);
    // The slot's position has to be read before the flight begins to move the card; showLootBox()
    // placed it there.
    const engine::Vector2 slot = rect->anchoredPosition();
    const engine::Vector3 end(slot.x, slot.y, 0.0f);
    // The control point lies 100 above the higher end, over the x of the lower one. From (0, -200)
    // to (300, 50) it is (0, 150); from (0, 0) to (300, -80) it is (300, 100).
    const engine::Vector3 control = end.y > start.y ? engine::Vector3(start.x, end.y + DEAL_FLIGHT_RISE, 0.0f)
                                                    : engine::Vector3(end.x, start.y + DEAL_FLIGHT_RISE, 0.0f);
    CorvelTween::Extras flight;
    flight.easeCurve = CorvelTween::EaseCurve::EaseInOut();
    flight.offset = DEAL_FLIGHT_OFFSET;
    CorvelTween::tweenAnchorPos(rect, twPlayer, start, end, DEAL_FLIGHT_DURATION, control, flight);
  }

  // 4. Grown, it sounds and flips.
  const bool legendary = card->legendary;
  engine::Ref<FinalMenuAudioLib> sounds(audioLib);
  // Set on the tween after the player already has it, which works because the growth takes time to
  // end. The slot and the legendary flag are copied, so the callback does not depend on the card
  // pointer.
  grow->onEnd = [&dialog, sounds, legendary, index] {
    if (sounds) {
      const CorvelAudioClipRef& clip = legendary ? sounds->LegendaryCardReveal : sounds->RegularCardReveal;
      if (clip) CorvelAudio::play2D(clip, 0.0f);
    }
    // A later reveal may have made the list shorter, hence the check before the flip is stored.
    if (static_cast<std::size_t>(index) < dialog.dissolveTween.size()) {
      dialog.dissolveTween[static_cast<std::size_t>(index)] = CorvelTween::tweenFloat(0.0f, 1.0f, CARD_REVEAL_DURATION);
    }
  };
  // 5.
  if (index == 0) dialog.isDirty = false;
}
