// Card pictures of cosmetics and colours: the render character in the neutral look wearing the
// item in a fixed colour, photographed by its category's card camera, or the colour's bottle; the
// card job that renders every card once per body over the menu's first frames; and the skin
// colour of the neutral look, which follows the player's.
#include <algorithm>
#include <cctype>
#include <string>

#include "engine/log.h"
#include "engine/render/animator.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"

namespace {

// Cards show the item in the palette's eighth colour.
constexpr int32_t CARD_COLOR_POSITION = 7;
constexpr int CARD_SIZE = 512;
constexpr int FRAMES_PER_PASS = 2;

std::string lowerCaseName(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

int32_t positionOfColor(const CC_ColorCollection& palette, int32_t id) {
  for (std::size_t c = 0; c < palette.colors.size(); ++c) {
    if (palette.colors[c].id == id) return static_cast<int32_t>(c);
  }
  return 0;
}

void setCardPassLayer(engine::Animator* animator, float weight) {
  if (!animator) return;
  const int male = animator->getLayerIndex("Male");
  if (male >= 0) animator->setLayerWeight(male, weight);
}

// One pass's pictures of the vault's premium cosmetics, for one body: the male pass renders the
// item's male counterpart, so a reward stored as a female item shows the man's variant to a man.
void renderVaultCardsPass(Menu& m, bool femalePass) {
  for (const engine::Ref<VaultButton>& level : m.vaultTab.levelElements) {
    if (!level || !level->premiumReward || !level->premiumReward->virtualGood) continue;
    const std::optional<int32_t> id = vaultCosmeticId(*level->premiumReward);
    if (!id) {
      engine::logWarning("Vault: the reward \"" + *level->premiumReward->virtualGood + "\" names no cosmetic; no picture");
      continue;
    }
    CC_ID item{*id};
    if (!femalePass) item = m.getOppositeGenderItemId(item);
    std::string categoryName;
    bool isColor = false;
    level->itemTexturesByGender[femalePass ? 0 : 1] = m.renderItemImage(item, femalePass, true, categoryName, isColor);
  }
}

}  // namespace

std::shared_ptr<engine::RenderTexture> Menu::renderItemImage(CC_ID ccItemId, bool renderFemaleGender, bool isCardImage,
                                                             std::string& categoryName, bool& isColor) {
  isColor = false;
  categoryName.clear();
  const bool shownBody = characterIsFemale;
  characterIsFemale = renderFemaleGender;
  std::vector<CC_Category>& categories = renderCharacterData->ccCategories;

  // The requested body's item, else the other body's (worn as its variant), else a colour.
  CC_Category* found = nullptr;
  CC_ID id = ccItemId;
  const ColorData* colour = nullptr;
  for (CC_Category& category : categories) {
    if (getItemFromID(getGenderItems(category, renderFemaleGender), id)) {
      found = &category;
    } else if (CC_Item* other = getItemFromID(getGenderItems(category, !renderFemaleGender), id)) {
      found = &category;
      id = other->oppositeGenderID;
    } else if (category.colorCollection) {
      for (const ColorData& entry : category.colorCollection->colors) {
        if (entry.id == id.value) colour = &entry;
      }
      if (colour) categoryName = category.colorCollection->name;
    }
    if (found) categoryName = found->name;
    if (found || colour) break;
  }

  std::shared_ptr<engine::RenderTexture> picture;
  if (found) {
    const std::vector<int32_t>& neutral = renderFemaleGender ? defaultFemaleCustomisationItems : defaultMaleCustomisationItems;
    for (std::size_t k = 0; k < categories.size(); ++k) {
      CC_Category& category = categories[k];
      if (category.name == found->name) {
        category.activeItemID = id;
        category.activeColorIndex = CARD_COLOR_POSITION;
        continue;
      }
      category.activeItemID = k < neutral.size() ? CC_ID{neutral[k]} : CC_ID::None;
      category.activeColorIndex = 0;
      const CC_ColorCollection* palette = category.colorCollection.get();
      if (palette && palette->name == "shirt" && !defaultCustomisationColors.empty()) {
        category.activeColorIndex = positionOfColor(*palette, defaultCustomisationColors[0].colorId);
      } else if (palette && palette->name == "skin" && defaultCustomisationColors.size() > 3) {
        category.activeColorIndex = positionOfColor(*palette, defaultCustomisationColors[3].colorId);
      }
    }
    updateItems(categories, &activeBannerTextures);
    updateColorOffset(*renderCharacterData);
    engine::Camera* camera = isCardImage ? found->renderCardCamera.get() : found->renderCamera.get();
    if (camera) picture = createTextureAndRender(camera, CARD_SIZE, CARD_SIZE);
  } else if (colour) {
    for (const engine::Ref<engine::GameObject>& bottle : colorBottles) {
      if (!bottle) continue;
      const bool shown = lowerCaseName(bottle->name()).find(categoryName) != std::string::npos;
      bottle->setActive(shown);
      if (!shown) continue;
      for (engine::Renderer* renderer : bottle->getComponentsInChildren<engine::Renderer>(true)) {
        for (const std::shared_ptr<engine::Material>& material : renderer->materials()) {
          if (material && lowerCaseName(material->name()).find("color") != std::string::npos) material->setColor(colour->color);
        }
      }
    }
    isColor = true;
    if (colorBottleCamera) picture = createTextureAndRender(colorBottleCamera.get(), CARD_SIZE, CARD_SIZE);
  }

  characterIsFemale = shownBody;
  syncRenderDataWithCharacter();
  updateItems(categories, &activeBannerTextures);
  updateColorOffset(*renderCharacterData);
  return picture;
}

// One pass's pictures of the shop's cosmetic cards, for one body: a good meant for the other body
// alone gets none. A colour's bottle is the same for both bodies and goes on the card at once; an
// item's picture is kept per body.
void Menu::renderShopCardsPass(bool femalePass) {
  const auto cc = static_cast<std::size_t>(ItemCategoryId::CC);
  if (cc >= shopTab.categories.size()) return;
  for (MenuUIItem& card : shopTab.categories[cc].items) {
    if (!card.shopItem || !card.elements) continue;
    const ShopItem& good = *card.shopItem;
    if (!good.isUnisex && (femalePass ? good.isMaleOnly : good.isFemaleOnly)) continue;
    std::string categoryName;
    bool isColor = false;
    std::shared_ptr<engine::RenderTexture> picture = renderItemImage(CC_ID{card.customiseId}, femalePass, true, categoryName, isColor);
    ShopItemButton& elements = *card.elements;
    if (elements.rawItemImage) elements.rawItemImage->gameObject()->setActive(true);
    if (isColor) {
      if (elements.rawItemImage) elements.rawItemImage->texture = picture;
      card.rawImage = picture;
    } else {
      elements.itemTexturesByGender[femalePass ? 0 : 1] = picture;
    }
    card.name = Localization::lookupInDictionary(isColor ? "color" + categoryName : categoryName);
    const std::string descriptionKey = "cosmetic" + std::string(isColor ? "Color" : "") + categoryName + "Desc";
    card.description = Localization::lookupInDictionary(descriptionKey);
    if (elements.buttonName) elements.buttonName->text = card.name;
  }
}

// The shop's and the vault's cosmetic cards get their pictures here, a female pass and a male pass.
void Menu::setCustomiseItemsCards() {
  if (!renderCharacterAnimator) return;
  if (customiseItemsRenderFrame == 0) {
    setCardPassLayer(renderCharacterAnimator.get(), 0.0f);
    customiseItemsRenderFrame = engine::Time::frameCount();
    return;
  }
  if (customiseItemsRenderFrame == -1) return;
  if (engine::Time::frameCount() - customiseItemsRenderFrame < FRAMES_PER_PASS) return;
  const int male = renderCharacterAnimator->getLayerIndex("Male");
  const bool femalePass = male < 0 || renderCharacterAnimator->getLayerWeight(male) == 0.0f;
  if (femalePass) {
    assignShoesCamera(shoesCustomiseCameraF.get(), shoesCardCameraF.get());
    renderShopCardsPass(true);
    renderVaultCardsPass(*this, true);
    setCardPassLayer(renderCharacterAnimator.get(), 1.0f);
    customiseItemsRenderFrame = engine::Time::frameCount();
    return;
  }
  assignShoesCamera(shoesCustomiseCameraM.get(), shoesCardCameraM.get());
  renderShopCardsPass(false);
  renderVaultCardsPass(*this, false);
  setCardPassLayer(renderCharacterAnimator.get(), characterIsFemale ? 0.0f : 1.0f);
  if (characterIsFemale) {
    assignShoesCamera(shoesCustomiseCameraF.get(), shoesCardCameraF.get());
  } else {
    assignShoesCamera(shoesCustomiseCameraM.get(), shoesCardCameraM.get());
  }
  refreshCustomiseItemsAccordingToGender();
  customiseItemsRenderFrame = -1;
}

// Shows the prepared pictures of the player's body on the shop's cosmetic cards, or the other
// body's where the player's has none; the same for the vault's premium cosmetics.
void Menu::refreshCustomiseItemsAccordingToGender() {
  const std::size_t own = characterIsFemale ? 0 : 1;
  const auto chosen = [own](const std::array<std::shared_ptr<engine::Texture>, 2>& pictures) {
    return pictures[own] ? pictures[own] : pictures[1 - own];
  };
  for (const engine::Ref<VaultButton>& level : vaultTab.levelElements) {
    if (!level || !level->premiumReward || !level->premiumReward->virtualGood || !level->premiumRawImage) continue;
    level->premiumRawImage->texture = chosen(level->itemTexturesByGender);
  }
  const auto cc = static_cast<std::size_t>(ItemCategoryId::CC);
  if (cc >= shopTab.categories.size()) return;
  for (MenuUIItem& card : shopTab.categories[cc].items) {
    if (card.isColor || !card.elements) continue;
    const std::shared_ptr<engine::Texture> picture = chosen(card.elements->itemTexturesByGender);
    if (card.elements->rawItemImage) card.elements->rawItemImage->texture = picture;
    card.rawImage = picture;
  }
}

void Menu::setNewDefaultSkinColor(int index) {
  for (const engine::Ref<CC_ColorCollection>& palette : characterData->ccColorCollections) {
    if (!palette || palette->name != "skin") continue;
    if (index < 0 || static_cast<std::size_t>(index) >= palette->colors.size()) return;
    for (renderDefaultColors& entry : defaultCustomisationColors) {
      if (entry.colorName == "skin") entry.colorId = palette->colors[static_cast<std::size_t>(index)].id;
    }
    return;
  }
}
