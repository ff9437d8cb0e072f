// Starting a chest reveal: the card count and its layout, the screens and the chest, the card
// order (gold, gems, cosmetics, duplicate cosmetics, pieces, duplicate pieces) with its random
// slots, and each card's face.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "backend/services/services.h"
#include "cosmetics/lootbox_records.h"
#include "engine/ascii.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/random.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/audio/corvel_audio.h"
#include "framework/localization/localization.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "ui/screens/loot_box_back_ui.h"
#include "ui/screens/loot_box_front_ui.h"

namespace {

// Turns a set of rewards into a chest reveal that is ready to play. The rewards become an ordered
// list of entries, cut to the card limit; their number picks the layout, and each entry gets a
// slot whose pooled card and face-down card are filled and placed. Pooled objects are used again,
// so every part a former reveal may have left on is reset before the new face is set. The last
// step starts the background fade and blocks taps; Lootbox::update() carries on from that fade and
// deals the first card.
constexpr int MAX_CARDS = 9;
constexpr float PATTERN_ALPHA = 0.06666667f;

// One card of the set, before it has a slot.
struct RevealEntry {
  std::optional<CC_ID> cosmetic;
  std::optional<std::string> piece;
  bool duplicate = false;
  // Stays -1 for a new cosmetic or piece, which has no amount to show.
  int32_t amount = -1;  // gold or gems; a duplicate's gold
  int tier = 0;
  enum class Kind { Gold, Gems, Cosmetic, Piece } kind = Kind::Cosmetic;
};

// The piece string's name (lower-cased, before the first "_") and its number (0 when the server
// sent none that reads as one).
std::string pieceName(const std::string& piece) { return engine::lowerAscii(piece.substr(0, piece.find('_'))); }
int pieceNumber(const std::string& piece) {
  const std::size_t at = piece.find('_');
  if (at == std::string::npos) return 0;
  int number = 0;
  const char* begin = piece.data() + at + 1;
  // from_chars leaves number at 0 when no digits can be read or the value does not fit, so no
  // error check is needed. "roomkitchen_3" gives 3 and "roomkitchen_x" gives 0.
  std::from_chars(begin, piece.data() + piece.size(), number);
  return number;
}

// The gold of entry i of a parallel list; 0, with a warning, when the server sent too few.
int32_t goldOf(const std::optional<std::vector<int32_t>>& golds, std::size_t i) {
  if (golds && i < golds->size()) return (*golds)[i];
  engine::logWarning("Lootbox: no gold for duplicate " + std::to_string(i) + "; shown as 0");
  return 0;
}

// Tier 1 from the third chest kind's least gold less one, tier 2 from the fifth's. A kind the
// server did not list counts as not reached.
int goldTier(int32_t gold) {
  const std::vector<LootboxConfig>& kinds = Services::instance->lootboxConfigs;
  const auto reached = [&](std::size_t kind) {
    if (kind >= kinds.size()) {
      engine::logWarning("Lootbox: the server lists " + std::to_string(kinds.size()) + " chest kinds; the gold tier of kind " +
                         std::to_string(kind) + " is not reached");
      return false;
    }
    // With least amounts of 100 for the third kind and 500 for the fifth, 98 gold is tier 0, 99 is
    // tier 1 and 499 is tier 2.
    return gold >= kinds[kind].goldReward.min - 1;
  };
  // The third kind is tested first, so gold below it never reaches the fifth, nor the warning for
  // it.
  if (!reached(2)) return 0;
  return reached(4) ? 2 : 1;
}

// The price category less one of the shop good of that short code, else `tier`.
int shopTier(const std::string& shortCode, int tier) {
  for (const ShopItem& item : Services::instance->shopItems) {
    // The first good with the code decides. A price category of 3 gives tier 2, which makes the
    // card legendary.
    if (item.shortCode == shortCode) return static_cast<int>(item.priceCategory) - 1;
  }
  return tier;
}

void showCardPart(engine::Component* part, bool shown) {
  if (part) part->gameObject()->setActive(shown);
}
// The room is a GameObject and not a component, so it needs its own overload.
void showCardPart(engine::GameObject* part, bool shown) {
  if (part) part->setActive(shown);
}

// Null past the end or for an unset entry; the card loop skips such a slot, for instance after a
// template could not be copied.
template <class T>
T* pooled(const std::vector<engine::Ref<T>>& list, std::size_t index) {
  return index < list.size() ? list[index].get() : nullptr;
}

}  // namespace

void Menu::showLootBox(int index) {
  // Written here and not in the overload below, so a caller that passes its own rewards has to set
  // the index itself.
  lootBoxRevelation.lootboxIndex = index;
  const std::vector<LootboxRewards>& sets = Services::instance->lootboxesRewards;
  // The check comes before the set is read; on a bad index nothing is shown and the reveal's other
  // state stays as it was.
  if (index < 0 || index >= static_cast<int>(sets.size())) {
    engine::logError("Lootbox: no reward set " + std::to_string(index) + " of " + std::to_string(sets.size()));
    return;
  }
  const LootboxRewards& set = sets[static_cast<std::size_t>(index)];
  showLootBox(set, set.rarity, set.awardedGold, set.gemsGiven);
}

void Menu::showLootBox(const ItemRewards& rewards, int rarity, int bonusGold, int gemsGiven) {
  LootBoxRevelation& dialog = lootBoxRevelation;
  // 8. The cards in their order.
  std::vector<RevealEntry> entries;
  // Gold takes its tier from its amount, while gems take the chest's rarity. Cosmetics and pieces
  // start at 0 and get theirs from the shop list later.
  if (bonusGold >= 1) entries.push_back({{}, {}, false, bonusGold, goldTier(bonusGold), RevealEntry::Kind::Gold});
  if (gemsGiven > 0) entries.push_back({{}, {}, false, gemsGiven, rarity, RevealEntry::Kind::Gems});
  for (const CC_ID& id : rewards.awardedItems) entries.push_back({id, {}, false, -1, 0, RevealEntry::Kind::Cosmetic});
  for (std::size_t i = 0; i < rewards.duplicateItems.size(); ++i) {
    entries.push_back({rewards.duplicateItems[i], {}, true, goldOf(rewards.duplicateItemsAwardedGold, i), 0,
                       RevealEntry::Kind::Cosmetic});
  }
  for (const std::string& piece : rewards.awardedPuzzles) entries.push_back({{}, piece, false, -1, 0, RevealEntry::Kind::Piece});
  for (std::size_t i = 0; i < rewards.duplicatePuzzles.size(); ++i) {
    entries.push_back({{}, rewards.duplicatePuzzles[i], true, goldOf(rewards.duplicatePuzzlesAwardedGold, i), 0,
                       RevealEntry::Kind::Piece});
  }
  // 1. No layout holds more than nine cards: the first nine are shown.
  if (entries.size() > MAX_CARDS) {
    engine::logWarning("Lootbox: " + std::to_string(entries.size()) + " rewards; the first " + std::to_string(MAX_CARDS) +
                       " are shown");
    // The cut takes from the end, so duplicate pieces are the first to be left out and gold and
    // gems stay.
    entries.resize(MAX_CARDS);
  }
  const int count = static_cast<int>(entries.size());
  dialog.numberOfCards = count;
  dialog.openedCards.clear();
  engine::log("numberOfCards: " + std::to_string(count));
  // A set of no cards has nothing to show: it ends at once through the normal close.
  if (count == 0) {
    dialog.cardsByCountIndex = -1;
    dialog.dissolveTween.clear();
    dialog.revealDuplicateTweens.clear();
    dialog.isActive = true;
    dialog.isDirty = false;
    dialog.closed = true;
    endChestReveal();
    return;
  }

  // 2.
  const auto& layouts = LootBoxFrontUI::SafeArea_CardsPos_CardsCount_List;
  dialog.cardsByCountIndex = -1;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    // A layout is known by its number of children, one per card: five cards need a layout with
    // five children. If two match, the later one is used.
    if (layouts[i] && layouts[i]->transform()->childCount() == count) dialog.cardsByCountIndex = static_cast<int>(i);
  }
  engine::RectTransform* layout =
      dialog.cardsByCountIndex >= 0 ? layouts[static_cast<std::size_t>(dialog.cardsByCountIndex)].get() : nullptr;
  // Returns before any screen is turned on and before the reveal is marked active.
  if (!layout) {
    engine::logError("Lootbox: no card layout of " + std::to_string(count) + " cards");
    return;
  }
  // One empty place per slot. This also drops tweens left from the reveal before, and its length
  // is the bound that the frame code checks slots against.
  dialog.dissolveTween.assign(static_cast<std::size_t>(count), nullptr);
  dialog.revealDuplicateTweens.assign(static_cast<std::size_t>(count), nullptr);

  // 3.
  LootBoxBackUI::root->gameObject()->setActive(true);
  LootBoxFrontUI::root->gameObject()->setActive(true);
  layout->gameObject()->setActive(true);
  engine::Image* shadow = LootBoxBackUI::SafeArea_ChestPos_Shadow.get();
  engine::Image* radial = LootBoxBackUI::SafeArea_ChestPos_Radial.get();
  // Both start invisible. The shadow fades in at once, while the radial waits until update() sees
  // the end of the background's fade.
  if (shadow) shadow->color = engine::Color(0, 0, 0, 0);
  if (radial) radial->color = engine::Color(0, 0, 0, 0);
  if (shadow) CorvelTween::tweenCol(shadow, *twPlayer, SHADOW_COLOR, TWEEN_VERY_SHORT_DURATION);
  // More cards get a weaker vignette: 2 cards give 0.45, 9 give 0.2, and 5 give 0.45 - 0.25 * 3/7,
  // about 0.34.
  const float vignette = engine::Mathf::clamp01(engine::Mathf::lerp(0.45f, 0.2f, static_cast<float>(count - 2) / 7.0f));
  if (engine::Image* image = LootBoxFrontUI::Vignette.get()) image->color = engine::Color(1, 1, 1, vignette);

  // 4.
  if (audioLib) {
    // Stays null for a rarity outside 0 to 4, and then no sound is played.
    const CorvelAudioClipRef* sound = nullptr;
    if (rarity == 0 || rarity == 1) sound = &audioLib->SmallChest;
    if (rarity == 2 || rarity == 3) sound = &audioLib->MidChest;
    if (rarity == 4) sound = &audioLib->BigChest;
    if (sound && *sound) CorvelAudio::play2D(*sound, 0.0f);
  }
  if (lootBoxAnim) lootBoxAnim->playAnims(rarity, LootBoxAnimationId::Open);

  // 5.
  engine::Transform* mainPool = LootBoxFrontUI::SafeArea_CardsPoolMain.get();
  engine::Transform* hiddenPool = LootBoxFrontUI::SafeArea_CardsPoolHidden.get();
  // The pools grow only by what is missing: after a reveal of nine cards, one of three copies
  // nothing.
  while (mainPool && hiddenPool && mainPool->childCount() < count) {
    engine::GameObject* card = engine::instantiate(lootBoxCardPrefab.get(), mainPool);
    engine::GameObject* hidden = engine::instantiate(lootBoxHiddenCardPrefab.get(), hiddenPool);
    if (!card || !hidden) {
      engine::logError("Lootbox: the card templates cannot be copied");
      break;
    }
    // New copies start hidden; a card's face is turned on by its flip and the face-down card by
    // revealCard().
    card->setActive(false);
    hidden->setActive(false);
    // Both lists are extended together because one slot number is used for the two of them.
    dialog.cardsPool.emplace_back(card->getComponent<ShopItemButton>());
    dialog.hiddenCardsPool.emplace_back(hidden->getComponent<HiddenCard>());
  }

  // 6. The first two cards keep the first two slots; the others take the rest in random order.
  std::vector<int> slots;
  slots.reserve(static_cast<std::size_t>(count));
  slots.push_back(0);
  slots.push_back(1);
  // Draws again until a free slot comes up, which must exist while fewer than count are taken.
  // Taps deal the slots in rising order, so the shuffle mixes the order in which the later kinds
  // of reward appear.
  while (static_cast<int>(slots.size()) < count) {
    int slot = engine::Random::range(0, count);
    while (std::find(slots.begin(), slots.end(), slot) != slots.end()) slot = engine::Random::range(0, count);
    slots.push_back(slot);
  }

  // 7.
  PowerupCounter notOwnedPuzzlesCounter;
  PowerupCounter ownedPuzzlesCounter;
  // Counted down once per piece, before the loop: two awarded pieces of one name lower its count
  // by two. The full reward lists are used, including pieces cut by the card limit, and
  // powerupLevel() gets both counters.
  for (const std::string& piece : rewards.awardedPuzzles) --notOwnedPuzzlesCounter[pieceName(piece)];
  for (const std::string& piece : rewards.duplicatePuzzles) --ownedPuzzlesCounter[pieceName(piece)];

  for (int c = 0; c < count; ++c) {
    const RevealEntry& entry = entries[static_cast<std::size_t>(c)];
    const std::size_t slot = static_cast<std::size_t>(slots[static_cast<std::size_t>(c)]);
    ShopItemButton* card = pooled(dialog.cardsPool, slot);
    HiddenCard* hidden = pooled(dialog.hiddenCardsPool, slot);
    if (!card || !hidden) continue;

    // Card set-up 1.
    if (hidden->cardTransition) hidden->cardTransition->effectFactor = 1.0f;
    if (hidden->effectTransition) hidden->effectTransition->effectFactor = 1.0f;
    // The button is turned off because the pooled card is not what takes taps; handleButtonClick()
    // looks for children of the layout.
    if (card->button) card->button->setInteractable(false);
    showCardPart(card->buyWith.get(), false);
    showCardPart(card->price.get(), false);
    showCardPart(card->priceTagCoins.get(), false);
    showCardPart(card->priceTagGems.get(), false);
    showCardPart(card->itemImage.get(), false);
    showCardPart(card->rawItemImage.get(), false);
    showCardPart(card->room.get(), false);
    showCardPart(card->powerupLevel.get(), false);
    // turnIntoGold() shows this value after the flip; the flag below decides whether a card gets
    // there at all.
    card->duplicateGoldValue = entry.duplicate ? entry.amount : -1;
    card->lootBoxCardIsDuplicate = entry.duplicate;

    // 2.
    int tier = entry.tier;
    if (entry.kind == RevealEntry::Kind::Gold) {
      if (card->header) card->header->text = std::to_string(entry.amount) + " " + Localization::lookupInDictionary("coins");
      if (card->itemImage && graphicsLib) {
        // Gems carry the chest's rarity as tier, but gold is already 0 to 2; the clamp keeps the
        // index valid before the cast to an unsigned type.
        const std::size_t shown = static_cast<std::size_t>(std::clamp(tier, 0, 2));
        card->itemImage->sprite = shown < graphicsLib->coins.size() ? graphicsLib->coins[shown].image : nullptr;
      }
      showCardPart(card->itemImage.get(), true);
    } else if (entry.kind == RevealEntry::Kind::Gems) {
      if (card->header) {
        card->header->text =
            std::to_string(entry.amount) + " " + Localization::lookupInDictionary(entry.amount <= 1 ? "gem" : "gems");
      }
      // Gems use the first picture whatever their amount, unlike gold.
      if (card->itemImage && graphicsLib) card->itemImage->sprite = graphicsLib->gems.empty() ? nullptr : graphicsLib->gems[0].image;
      showCardPart(card->itemImage.get(), true);
    } else if (entry.cosmetic) {
      // A cosmetic with the value 12 is looked up as "ITM_12"; without such a good the tier stays
      // 0.
      tier = shopTier("ITM_" + std::to_string(entry.cosmetic->value), tier);
    } else if (entry.piece) {
      // Uses the piece string as the server sent it, number and case included, and not the
      // lower-cased name used below.
      tier = shopTier("PZL_" + *entry.piece, tier);
    }

    // 3.
    if (card->image && graphicsLib && !graphicsLib->lootBoxCardTiers.empty()) {
      const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(std::clamp(tier, 0, 2)),
                                                      graphicsLib->lootBoxCardTiers.size() - 1);
      card->image->sprite = graphicsLib->lootBoxCardTiers[shown];
    }
    // Taken from the tier before clamping, so gems of rarity 2 and up count too. revealCard()
    // picks its sound by this flag.
    card->legendary = tier > 1;

    // 4.
    if (entry.kind == RevealEntry::Kind::Cosmetic && entry.cosmetic) {
      // renderItemImage() fills these two, so the scale and the header can be set only after the
      // call.
      std::string categoryName;
      bool isColor = false;
      std::shared_ptr<engine::RenderTexture> picture =
          renderItemImage(*entry.cosmetic, isItemFemaleGender(*entry.cosmetic), true, categoryName, isColor);
      if (card->rawItemImage) {
        card->rawItemImage->texture = picture;
        const float scale = isColor ? 1.2f : 1.4f;
        card->rawItemImage->transform()->setLocalScale(engine::Vector3(scale, scale, scale));
      }
      showCardPart(card->rawItemImage.get(), true);
      // A color is looked up under "color" plus its category, any other cosmetic under the
      // category alone.
      if (card->header) card->header->text = Localization::lookupInDictionary(isColor ? "color" + categoryName : categoryName);
    }

    // 5.
    if (entry.kind == RevealEntry::Kind::Piece && entry.piece) {
      const std::string name = pieceName(*entry.piece);
      const int number = pieceNumber(*entry.piece);
      if (name.find("room") != std::string::npos) {
        showCardPart(card->room.get(), true);
        const std::vector<std::shared_ptr<engine::Sprite>> sprites = getPuzzlePiecesSprites(name);
        // The whole room is shown, with the awarded piece in full color and the others gray, so
        // every piece is set again on a reused card.
        for (std::size_t k = 0; k < card->roomPieces.size(); ++k) {
          engine::Image* piece = card->roomPieces[k].get();
          if (!piece) continue;
          showCardPart(piece, true);
          piece->sprite = k < sprites.size() ? sprites[k] : nullptr;
          // Piece numbers count from one: number 3 lights index 2. A number of 0 gives -1, which
          // matches no piece.
          const bool awarded = static_cast<int>(k) == number - 1;
          piece->color = awarded ? engine::Color(1, 1, 1, 1) : COLOR_GRAY_ROOM_PIECE;
          // Each piece gets its own copy of the material. With a shared one, the value set below
          // would change the other pieces too, and the last one set would win.
          piece->material = piece->material ? std::make_shared<engine::Material>(*piece->material)
                                            : std::make_shared<engine::Material>();
          piece->material->setFloat("_Desaturation", awarded ? 0.0f : 1.0f);
        }
        if (card->header) {
          // Drops the leading "room": "roomkitchen" is looked up as "kitchen". A name of just
          // "room" leaves an empty key.
          const std::string room = name.size() > 4 ? name.substr(4) : std::string();
          card->header->text = Localization::lookupInDictionary(room) + " " + std::to_string(number);
        }
      } else {
        if (card->itemImage && graphicsLib) card->itemImage->sprite = graphicsLib->getPowerup(name);
        showCardPart(card->itemImage.get(), true);
        if (card->header) {
          std::string key = name;
          // Removes the seven letters of "powerup" to get the key; a name without that word is
          // looked up as it is.
          if (const std::size_t word = key.find("powerup"); word != std::string::npos) key.erase(word, 7);
          card->header->text = Localization::lookupInDictionary(key);
        }
        showCardPart(card->powerupLevel.get(), true);
        // New and duplicate pieces are counted apart, so the duplicate flag goes along with both
        // counters.
        const int32_t level = powerupLevel(name, entry.duplicate, ownedPuzzlesCounter, notOwnedPuzzlesCounter);
        if (card->powerupLevelText) card->powerupLevelText->text = std::to_string(level);
      }
    }

    // 6.
    engine::Transform* place = layout->transform()->childCount() > static_cast<int>(slot)
                                   ? layout->transform()->getChild(static_cast<int>(slot))
                                   : layout->transform();
    // Only the world position is copied; the card keeps its pool as parent. The layout was chosen
    // by its child count, so the slot normally has a child, and the layout's own position is the
    // fallback.
    card->transform()->setPosition(place->position());
    card->transform()->setLocalScale(engine::Vector3(LOOTBOX_CARD_SCALE, LOOTBOX_CARD_SCALE, LOOTBOX_CARD_SCALE));
    hidden->transform()->setPosition(place->position());
    // Scale zero is where revealCard() starts the growth. The face already has its full size,
    // since the flip sets its width anew while it turns.
    hidden->transform()->setLocalScale(engine::Vector3(0, 0, 0));
    hidden->gameObject()->setActive(false);
  }

  // 9.
  if (engine::Button* background = LootBoxBackUI::Background.get()) {
    background->gameObject()->setActive(true);
    if (engine::Image* image = background->getComponent<engine::Image>()) {
      // Starts clear and ends at alpha 1, which update() reads as the end of a fade-in and not of
      // a close.
      image->color = engine::Color(0, 0, 0, 0);
      dialog.backgroundTween = CorvelTween::tweenCol(image, engine::Color(1, 1, 1, 1), TWEEN_SHORT_DURATION);
    }
  }
  if (engine::RawImage* pattern = LootBoxBackUI::Pattern.get(); pattern && pattern->material) {
    // Kept in the dialog without a player, so update() has to step it.
    dialog.patternMatTween =
        CorvelTween::tweenCol(pattern->material, engine::Color(1, 1, 1, PATTERN_ALPHA), TWEEN_SHORT_DURATION);
  }
  dialog.openedCards.clear();
  // Clears a close that no frame has reported yet; otherwise the first frame of this reveal would
  // answer that it had ended.
  dialog.closed = false;
  // Taps stay blocked through the background fade and the wait after it, until revealCard() deals
  // slot 0.
  dialog.isDirty = true;
  dialog.isActive = true;
}
