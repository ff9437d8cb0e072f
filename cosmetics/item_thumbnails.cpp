// The item grid's thumbnails: the render character wears one item at a time and the category's
// camera photographs it, one picture per 0.05 s of game time, from the worn item outwards through
// the grid, while the waiting slots show a turning placeholder; and the pool of released render
// textures, which hands a texture of exactly the asked size to one user at a time and frees one
// that stayed unused for 5 s of real time.
#include <algorithm>
#include <deque>
#include <utility>

#include "backend/services/services.h"
#include "engine/time.h"
#include "menu/menu.h"

namespace {

// Slots fill column by column: index a sits in column a / 3 and row a % 3, so index 7 is column 2,
// row 1.
constexpr int SLOT_ROWS = 3;
constexpr int THUMBNAIL_SIZE = 256;
constexpr float SPINNER_SCALE = 0.6f;
// Applied once per stepItemRenderSlots call and not scaled by time, so 72 calls make one full
// turn.
constexpr float SPINNER_DEGREES_PER_FRAME = -5.0f;

// Matches on the short code built from the id, so id 42 looks for "ITM_42". The result points into
// the service's own list and is null when there are no services or no item matches.
const ShopItem* shopItemFor(CC_ID id) {
  if (!Services::instance) return nullptr;
  const std::string shortCode = "ITM_" + std::to_string(id.value);
  for (const ShopItem& item : Services::instance->shopItems) {
    if (item.shortCode == shortCode) return &item;
  }
  return nullptr;
}

// 0 for ordinary items, 1 for rare ones, 2 for epic and set rewards.
int tierOf(CC_ID id) {
  // An empty id skips the search, and an item the shop does not list counts as ordinary.
  const ShopItem* shop = id == CC_ID::None ? nullptr : shopItemFor(id);
  if (!shop) return 0;
  switch (shop->priceCategory) {
    case PriceCategory::Rare:
      return 1;
    case PriceCategory::Epic:
    case PriceCategory::SetReward:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

// Only requests the reload. With the list empty, renderNextItemInCategory has nothing to do until
// rebuildItemRenders fills it again. createRenderItemList only appends, so the list has to be
// emptied before it runs.
void Menu::reloadItemRenders() {
  reloadItemRendersFlag = true;
  itemsToRender.clear();
}

void Menu::rebuildItemRenders() {
  // The old pictures go back to the pool and the references are dropped, so no entry here still
  // claims a texture that the pool may hand to someone else.
  for (std::shared_ptr<engine::RenderTexture>& texture : uiItemsRenderTextures) {
    if (texture) releaseRenderTexture(texture);
    texture = nullptr;
  }
  for (CC_UI_Item& slot : uiItems) {
    if (!slot.mainImage) continue;
    // The placeholder texture itself marks a slot as waiting: stepItemRenderSlots turns the slots
    // that show it and fades in the others.
    slot.mainImage->texture = ccSpinner;
    slot.mainImage->color = engine::Color::white;
    slot.mainImageGO->transform()->setLocalScale(engine::Vector3(SPINNER_SCALE, SPINNER_SCALE, SPINNER_SCALE));
  }
  reloadItemRendersFlag = false;
  // The entries copy their new marks out of newItems here, before the category's notifications are
  // touched, so the marks survive until each picture is shown.
  createRenderItemList();
  setCategoryItemsNotificationsToSeen();
  nextItemToRenderIndex = 0;
  // Starting the clock now makes the first picture wait out the same delay as the later ones.
  lastRenderTime = engine::Time::time();
}

// Walks the grid breadth first from the worn item over its eight neighbours, so the nearest items
// are photographed first. With 10 unlocked items and index 4 worn, the order is 4, 0, 3, 6, 1, 7,
// 2, 5, 8, 9.
void Menu::createRenderItemList() {
  CC_Category& active = getActiveRenderCategory();
  const std::vector<engine::Ref<CC_Item>>& items = getGenderItems(active);
  const int n = static_cast<int>(items.size());
  // Rounds up so that a partly filled last column counts: 10 items give 4 columns.
  const int columns = (n + SLOT_ROWS - 1) / SLOT_ROWS;
  const auto entryFor = [&](CC_Item* item) {
    const bool isNew = std::any_of(newItems.begin(), newItems.end(),
                                   [&](const ItemNotification& mark) { return mark.item && mark.item->ID == item->ID; });
    const ShopItem* shop = shopItemFor(item->ID);
    return RenderItem{item, isNew, shop && !shop->ccSet.empty()};
  };
  int worn = -1;
  for (int a = 0; a < n; ++a) {
    if (items[static_cast<std::size_t>(a)]->ID == active.activeItemID) {
      worn = a;
      break;
    }
  }
  // Without a worn item in this body's list the walk has no start, and nothing is queued.
  if (worn < 0) return;
  std::vector<bool> visited(static_cast<std::size_t>(n), false);
  std::deque<int> work{worn};
  visited[static_cast<std::size_t>(worn)] = true;
  itemsToRender.push_back(entryFor(items[static_cast<std::size_t>(worn)].get()));
  while (!work.empty()) {
    const int a = work.front();
    work.pop_front();
    for (int row = -1; row <= 1; ++row) {
      for (int column = -1; column <= 1; ++column) {
        const int c = a / SLOT_ROWS + column;
        const int r = a % SLOT_ROWS + row;
        const int at = a + row + SLOT_ROWS * column;
        // The row test stops a neighbour from wrapping into the next column: one row below index 2
        // would be index 3, which is the top of column 1. The test on n cuts off the empty end of
        // the last column.
        if (c < 0 || c >= columns || r < 0 || r >= SLOT_ROWS || at < 0 || at >= n) continue;
        if (visited[static_cast<std::size_t>(at)]) continue;
        visited[static_cast<std::size_t>(at)] = true;
        // A locked item still joins the walk so that the items behind it are reached; it just gets
        // no picture.
        work.push_back(at);
        CC_Item* item = items[static_cast<std::size_t>(at)].get();
        if (isItemUnlocked(*item)) itemsToRender.push_back(entryFor(item));
      }
    }
  }
}

// Takes at most one picture per call. It dresses the render character in the candidate,
// photographs it, puts the previous visibility back and then fills the candidate's slot.
void Menu::renderNextItemInCategory() {
  if (nextItemToRenderIndex < 0 || static_cast<std::size_t>(nextItemToRenderIndex) >= itemsToRender.size()) return;
  const float now = engine::Time::time();
  if (now - lastRenderTime <= TIME_FOR_FAKE_LOADING) return;
  CC_Category& active = getActiveRenderCategory();
  CC_Item* shown = itemsToRender[static_cast<std::size_t>(nextItemToRenderIndex)].item.get();
  const bool isNew = itemsToRender[static_cast<std::size_t>(nextItemToRenderIndex)].isNew;
  // Index and time move on before the null check, so an empty entry is passed over instead of
  // being tried again on each call.
  ++nextItemToRenderIndex;
  lastRenderTime = now;
  if (!shown) return;
  engine::Camera* camera = active.renderCamera.get();
  if (camera) camera->setEnabled(true);

  // Every category shows its worn item; the active one shows the candidate instead, and what the
  // worn items cancel with the candidate worn is hidden.
  std::vector<CC_Category>& categories = renderCharacterData->ccCategories;
  // What a category showed before the photograph, kept so that the last loop over the categories
  // can restore it.
  struct Worn {
    CC_Item* item;
    bool shown;
    bool banner;
  };
  std::vector<Worn> worn;
  for (CC_Category& category : categories) {
    CC_Item* item = getItemFromID(getGenderItems(category), category.activeItemID);
    const bool banner = category.isNamed(CharacterData::BANNER_CATEGORY_NAME);
    // An entry is added even when the category wears nothing, because the later loops rely on
    // worn[c] belonging to categories[c].
    worn.push_back({item, item && item->gameObject()->activeSelf(), banner});
    if (item) setItemActive(*item, true, banner, &activeBannerTextures);
  }
  const bool activeIsBanner = active.isNamed(CharacterData::BANNER_CATEGORY_NAME);
  // Hiding comes before showing: when the candidate is the worn item itself, the opposite order
  // would leave it invisible in its own picture.
  if (CC_Item* own = getItemFromID(getGenderItems(active), active.activeItemID)) {
    setItemActive(*own, false, activeIsBanner, &activeBannerTextures);
  }
  setItemActive(*shown, true, activeIsBanner, &activeBannerTextures);
  const std::vector<engine::Ref<CC_Item>>& list = getGenderItems(active);
  const auto found = std::find_if(list.begin(), list.end(), [&](const engine::Ref<CC_Item>& i) { return i.get() == shown; });
  // The position in the body's full list, not in the render queue, names the slot, so skipped
  // locked items do not shift the pictures.
  const std::size_t s = static_cast<std::size_t>(found - list.begin());

  const CC_ID ownId = active.activeItemID;
  // The candidate poses as the active item so that the combination check below sees it as worn;
  // the real id is put back right after the loop.
  active.activeItemID = shown->ID;
  for (std::size_t c = 0; c < categories.size(); ++c) {
    CC_Item* wearer = &categories[c] == &active ? shown : worn[c].item;
    if (!wearer || !wearer->combinations) continue;
    for (const CC_ItemCombination& combination : *wearer->combinations) {
      // Only the first item of a cancelling combination gets hidden, and only while the second is
      // the active item of its own category.
      if (!combination.canceling || combination.firstItemID != wearer->ID) continue;
      const CC_Item* second = getItemFromID(categories, combination.secondItemID);
      if (!second || second->category < 0 || static_cast<std::size_t>(second->category) >= categories.size()) continue;
      if (categories[static_cast<std::size_t>(second->category)].activeItemID == second->ID) {
        setItemActive(*wearer, false, categories[c].isNamed(CharacterData::BANNER_CATEGORY_NAME), &activeBannerTextures);
      }
    }
  }
  active.activeItemID = ownId;

  std::shared_ptr<engine::RenderTexture> picture =
      camera ? createTextureAndRender(camera, THUMBNAIL_SIZE, THUMBNAIL_SIZE) : nullptr;
  // Hidden before the restore loop, which shows it again if it was the worn item and visible
  // before.
  setItemActive(*shown, false, activeIsBanner, &activeBannerTextures);
  CC_UI_Item* slot = s < uiItems.size() ? &uiItems[s] : nullptr;
  if (slot && slot->mainImage) {
    // Starts fully transparent so that stepItemRenderSlots fades the picture in. The scale and
    // rotation left by the placeholder are reset below.
    slot->mainImage->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    slot->mainImage->texture = picture;
    slot->mainImageGO->transform()->setLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    slot->mainImageGO->transform()->setLocalRotation(engine::Quaternion::identity);
    if (slot->notificationGO) {
      slot->notificationGO->setActive(false);
      if (isNew) slot->notificationGO->setActive(true);
    }
    // Remembered so that the next rebuildItemRenders can return the picture to the pool.
    if (s < uiItemsRenderTextures.size()) uiItemsRenderTextures[s] = picture;
  } else if (picture) {
    // No slot can show the picture, so it goes straight back to the pool.
    releaseRenderTexture(picture);
  }
  for (std::size_t c = 0; c < categories.size(); ++c) {
    if (worn[c].item) setItemActive(*worn[c].item, worn[c].shown, worn[c].banner, &activeBannerTextures);
  }
  if (camera) camera->setEnabled(false);

  if (!slot) return;
  const int tier = tierOf(shown->ID);
  if (slot->root) {
    if (auto* background = slot->root->gameObject()->getComponent<engine::Image>()) {
      background->sprite = graphicsLib ? graphicsLib->itemButton : nullptr;
    }
  }
  if (slot->selectionGlow && graphicsLib && graphicsLib->selectionGlows.size() > 1) {
    slot->selectionGlow->sprite = graphicsLib->selectionGlows[tier == 0 ? 0 : 1];
  }
  if (slot->frame) {
    if (tier == 0) {
      slot->frame->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
      slot->frame->sprite = nullptr;
    } else {
      slot->frame->color = engine::Color::white;
      // Ordinary items have no frame, so the frame list starts at tier 1: tier 2 uses index 1.
      const std::size_t frame = static_cast<std::size_t>(tier - 1);
      slot->frame->sprite =
          graphicsLib && frame < graphicsLib->itemFramesByRarity.size() ? graphicsLib->itemFramesByRarity[frame] : nullptr;
    }
  }
}

void Menu::stepItemRenderSlots() {
  const float step = RENDER_ITEM_ALPHA_CHANGE_SPEED * engine::Time::deltaTime();
  for (CC_UI_Item& slot : uiItems) {
    if (!slot.mainImage) continue;
    if (slot.mainImage->texture == ccSpinner) {
      engine::Transform* turned = slot.mainImageGO->transform();
      turned->setLocalRotation(turned->localRotation() * engine::Quaternion::euler(0.0f, 0.0f, SPINNER_DEGREES_PER_FRAME));
    } else if (slot.mainImage->color.a < 1.0f) {
      slot.mainImage->color.a = std::min(1.0f, slot.mainImage->color.a + step);
    }
  }
}

// The camera must not be null. It points at the texture for this single render only, so later
// renders do not draw over the picture. The caller holds the texture until it passes it to
// releaseRenderTexture.
std::shared_ptr<engine::RenderTexture> Menu::createTextureAndRender(engine::Camera* camera, int width, int height) {
  std::shared_ptr<engine::RenderTexture> texture = grabRenderTexture(width, height);
  camera->targetTexture = texture;
  camera->render();
  camera->targetTexture = nullptr;
  return texture;
}

std::shared_ptr<engine::RenderTexture> Menu::grabRenderTexture(int width, int height) {
  for (std::size_t i = 0; i < unusedTextures.size(); ++i) {
    std::shared_ptr<engine::RenderTexture> texture = unusedTextures[i].texture;
    if (texture->width() != width || texture->height() != height) continue;
    // The last entry fills the gap, as the pool's order does not matter; the local reference keeps
    // the texture alive meanwhile.
    unusedTextures[i] = std::move(unusedTextures.back());
    unusedTextures.pop_back();
    // A reused texture still holds its previous picture, which would show through wherever the
    // camera draws nothing.
    texture->clear(true, true, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    return texture;
  }
  return std::make_shared<engine::RenderTexture>(width, height, 16, engine::RenderTextureFormat::ARGB32);
}

// A texture already in the pool stays there once: two grabs must never share it.
void Menu::releaseRenderTexture(const std::shared_ptr<engine::Texture>& texture) {
  // Null and textures of other kinds fail the cast and are ignored, so callers need not check
  // first.
  auto released = std::dynamic_pointer_cast<engine::RenderTexture>(texture);
  if (!released) return;
  const bool pooled = std::any_of(unusedTextures.begin(), unusedTextures.end(),
                                  [&](const TemporaryTexture& entry) { return entry.texture == released; });
  if (pooled) return;
  unusedTextures.push_back({released, engine::Time::realtimeSinceStartup()});
}

void Menu::updateRenderTextures() {
  const float now = engine::Time::realtimeSinceStartup();
  for (std::size_t i = 0; i < unusedTextures.size();) {
    if (now - unusedTextures[i].unusedSince >= DELAY_BEFORE_TEXTURE_RELEASE) {
      unusedTextures[i].texture->release();
      // The index stays put after a removal because the moved entry has not been tested yet: if
      // the first of A, B, C expires, C takes its place and is tested next.
      unusedTextures[i] = std::move(unusedTextures.back());
      unusedTextures.pop_back();
    } else {
      ++i;
    }
  }
}
