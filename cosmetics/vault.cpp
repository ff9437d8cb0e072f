// The vault: a level every ten keys, each with a basic and a premium reward. The reward pictures,
// the levels' refresh, the opening of the tab with its key bars filling from the keys of the last
// visit, the shake lists, the centring on the furthest level, the background copy, the badge of
// unclaimed rewards, a reward's tap and dialog, and its claim.
#include <algorithm>
#include <string>

#include "backend/analytics.h"
#include "backend/save/player_data.h"
#include "backend/save/save_data.h"
#include "backend/services/services.h"
#include "cosmetics/vault_records.h"
#include "engine/log.h"
#include "engine/object/game_object.h"
#include "engine/time.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/audio/corvel_audio.h"
#include "framework/localization/localization.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "menu/popup.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/menu_background_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

// The keys of one level; the key texts and the bar arithmetic are in tenths.
constexpr int VAULT_KEYS_PER_LEVEL = 10;
constexpr float VAULT_KEY_BAR_DURATION = 0.6f;     // a whole bar's fill, in seconds
constexpr float VAULT_CENTRING_MARGIN = 40.0f;     // the reached level stands this far from the left edge
constexpr int VAULT_BADGE_MAX = 99;

// Takes a null object, so callers can pass optional scene parts unchecked.
void showVaultPart(engine::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}
// Switches the whole game object that carries the component.
void showVaultPart(engine::Component* component, bool shown) {
  if (component) component->gameObject()->setActive(shown);
}

engine::RectTransform* rectOfVaultPart(const engine::Component* component) {
  return component ? dynamic_cast<engine::RectTransform*>(component->transform()) : nullptr;
}

// A missing bar measures zero by zero, which lets the width and height helpers below skip their
// own null checks.
engine::Vector2 vaultBarSize(const engine::RectTransform* bar) {
  if (!bar) return {};
  const engine::Rect rect = bar->rect();
  return {rect.width, rect.height};
}
void setVaultBarSize(engine::RectTransform* bar, const engine::Vector2& size) {
  if (!bar) return;
  // Sets the real size whatever the anchors are; a plain size delta would be added to the anchors'
  // span on a stretched bar.
  bar->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
  bar->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
}

float vaultBarWidth(const engine::Image* bar) { return vaultBarSize(rectOfVaultPart(bar)).x; }
float vaultBarHeight(const engine::Image* bar) { return vaultBarSize(rectOfVaultPart(bar)).y; }

void setVaultText(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

// The basic and the premium reward of a level are claimed apart, each under its own pair. The
// level is zero-based, the same number as the element's index.
bool isVaultRewardClaimed(int level, bool premium) {
  const std::set<std::pair<int32_t, bool>>& opened = PlayerData::instance->openedVaultLevels;
  return opened.count({level, premium}) > 0;
}

void stopVaultList() {
  if (engine::ScrollRect* list = VaultUI::TogglePoint_ScrollArea.get()) list->stopMovement();
}

// The first chest kind of a chest reward, when the library has a picture for it.
std::shared_ptr<engine::Sprite> vaultChestPicture(const std::vector<MenuGraphic>& pictures, const VaultRewardConfig& reward) {
  // The caller must have found the kind to be Chests, because front needs a non-empty list.
  // Further chests of the reward do not affect the picture.
  const int32_t kind = reward.rewardLootboxes->front();
  if (kind < 0 || static_cast<std::size_t>(kind) >= pictures.size()) {
    engine::logWarning("Vault: no picture for the chest kind " + std::to_string(kind) + " of level " +
                       std::to_string(reward.level));
    return nullptr;
  }
  return pictures[static_cast<std::size_t>(kind)].image;
}

// Takes the source's placement: put under the source's parent, the source's scale and offsets,
// the source's x at the vault's own height and depth, then back under its own parent where it
// now stands.
void takeVaultPlacement(engine::RectTransform* target, const engine::RectTransform* source, float y, float z) {
  if (!target || !source) return;
  // Remembered before the move, as the next line overwrites it.
  engine::Transform* ownParent = target->parent();
  // Without keeping the world placement, because the source's offsets describe the same rectangle
  // only under the source's own parent.
  target->setParent(source->parent(), false);
  target->setLocalScale(source->localScale());
  target->setOffsetMax(source->offsetMax());
  target->setOffsetMin(source->offsetMin());
  // After the offsets, which move the rectangle too and would undo the height and depth set here.
  target->setPosition({source->position().x, y, z});
  // Keeps the world placement this time, so the target stays where it was just put.
  target->setParent(ownParent, true);
  // Last, since the change of parent with a kept world placement may rewrite the local scale.
  target->setLocalScale(engine::Vector3::one);
}

}  // namespace

// Takes a zero-based index and returns null, with a warning, outside the list. The callers must
// test the result, because levels can be counted beyond the last element.
VaultButton* Menu::vaultElement(int index) const {
  const std::vector<engine::Ref<VaultButton>>& elements = vaultTab.levelElements;
  if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) {
    engine::logWarning("Vault: no level element " + std::to_string(index) + " of " + std::to_string(elements.size()));
    return nullptr;
  }
  return elements[static_cast<std::size_t>(index)].get();
}

// Signed, so that it compares directly with key levels and levelReached.
int Menu::vaultElementCount() const { return static_cast<int>(vaultTab.levelElements.size()); }

// Chooses the picture by the kind of reward and, for most kinds, by its amount, then shows it at a
// scale set per kind. Cosmetics go another way: they use the raw image on the premium card.
void Menu::SetVaultRewardImage(VaultButton& element, const VaultRewardConfig& data) {
  engine::Image* image = (data.premium ? element.premiumImage : element.basicImage).get();
  const FinalMenuGraphicLib* graphics = graphicsLib.get();
  const VaultRewardKind kind = vaultRewardKind(data);
  if (kind == VaultRewardKind::Cosmetic) {
    showVaultPart(element.premiumCardGO.get(), true);
    showVaultPart(element.premiumRawImage.get(), true);
    // Emptied on purpose: vaultDialogItem prefers a premium sprite to the raw texture, so a
    // leftover sprite would appear in the dialog instead of the cosmetic.
    if (image) image->sprite = nullptr;
    return;
  }
  if (!image || !graphics) return;
  std::shared_ptr<engine::Sprite> picture;
  float scale = 1.0f;
  // The lists hold pictures for different amounts; a list with no fitting entry yields null.
  const auto pick = [](const std::vector<MenuGraphic>& list, int64_t amount) {
    const MenuGraphic* chosen = MenuGraphic::pick(list, static_cast<float>(amount));
    return chosen ? chosen->image : nullptr;
  };
  switch (kind) {
    case VaultRewardKind::Gems:
      picture = pick(graphics->gems, data.gems);
      break;
    case VaultRewardKind::Gold:
      picture = pick(graphics->coins, data.gold);
      scale = 0.9f;
      break;
    case VaultRewardKind::FutureKeys:
      picture = pick(graphics->futureKeys, data.futureKeys);
      scale = 0.6f;
      break;
    case VaultRewardKind::Chests:
      // The closed chest; updateVaultElement exchanges it for the open one when the level is
      // reached.
      picture = vaultChestPicture(graphics->chestsClose, data);
      scale = 0.8f;
      break;
    case VaultRewardKind::SpeedUpDays:
      picture = graphics->lootBoxSpeedup.image;
      scale = 0.45f;
      break;
    // Already dealt with by the early return above.
    case VaultRewardKind::Cosmetic:
      break;
  }
  // Assigned even when null, so no picture of an earlier reward remains; visibility, scale and
  // colour then stay as they were.
  image->sprite = picture;
  if (!picture) return;
  showVaultPart(image, true);
  image->transform()->setLocalScale({scale, scale, scale});
  image->color = engine::Color::white;
}

// Brings one level into line with the claimed set and levelReached. It can be repeated freely, and
// it must follow any change to levelReached that it is meant to show.
void Menu::refreshVaultElement(int index) {
  VaultButton* element = vaultElement(index);
  if (!element) return;
  // 1.
  element->basicOpened = isVaultRewardClaimed(index, false);
  element->premiumOpened = isVaultRewardClaimed(index, true);
  showVaultPart(element->basicCollectedSymbol.get(), element->basicOpened);
  showVaultPart(element->premiumCollectedSymbol.get(), element->premiumOpened);
  // 2.
  if (index >= vaultTab.levelReached) return;
  showVaultPart(element->basicCollect.get(), !element->basicOpened && !element->basicRewardIsEmpty);
  // A level without a premium reward has nothing to claim there.
  showVaultPart(element->premiumCollect.get(), !element->premiumOpened && element->premiumReward.has_value());
  if (element->vaultName) element->vaultName->color = engine::Color::white;
  if (element->fillBarVertical) element->fillBarVertical->transform()->setLocalScale(engine::Vector3::one);
}

void Menu::refreshVaultUI() {
  setVaultText(VaultUI::TogglePoint_TopRight_Status_FutureKeys_Count.get(),
               std::to_string(PlayerData::instance->futureKeys));
  for (int i = 0; i < vaultElementCount(); ++i) refreshVaultElement(i);
}

// Lights the next level, the one at index levelReached, so the caller raises levelReached after
// this call and not before.
void Menu::updateVaultElement() {
  VaultButton* element = vaultElement(vaultTab.levelReached);
  if (!element) return;
  const FinalMenuGraphicLib* graphics = graphicsLib.get();
  const auto open = [&](const std::optional<VaultRewardConfig>& reward, engine::Image* image) {
    if (!graphics || !image || !reward || vaultRewardKind(*reward) != VaultRewardKind::Chests) return;
    // Without an open picture the chest keeps the closed one.
    if (std::shared_ptr<engine::Sprite> picture = vaultChestPicture(graphics->chestsOpen, *reward)) image->sprite = picture;
  };
  open(element->basicReward, element->basicImage.get());
  open(element->premiumReward, element->premiumImage.get());
  if (element->vaultName) element->vaultName->color = engine::Color::white;
  stopVaultList();
}

// Puts the tab back to the state of the last visit, queues the fills up to the present keys, and
// stores those keys for next time. Despite its name, lastVaultLevel holds a number of keys, not a
// level.
void Menu::enterVaultTab() {
  SaveData& disk = *PlayerData::instance->disk;
  const int32_t keys = PlayerData::instance->keys;
  const float now = engine::Time::time();
  // 1.
  engine::log("current lastVaultLevel: " + std::to_string(disk.lastVaultLevel) + " keys: " + std::to_string(keys));
  // 2.
  centerVaultScrollAreaOnFrame = engine::Time::frameCount() + 1;
  // The -1 stands until the tab is entered, so the list is sent to its left end then and keeps its
  // place on later entries. The test has to come before the counter is set below.
  if (vaultTab.pulseTimerCounter == -1.0f) {
    if (engine::ScrollRect* list = VaultUI::TogglePoint_ScrollArea.get()) list->setHorizontalNormalizedPosition(0.0f);
  }
  if (engine::RectTransform* area = VaultUI::TogglePoint_ScrollArea_Viewport_Area.get()) {
    area->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, vaultTab.newWidth);
  }
  vaultTab.pulseTimerCounter = now;
  // 3.
  if (disk.lastVaultLevel == -1) {
    disk.lastVaultLevel = keys;
    SaveData::flush();
  }
  // 4.
  const int lastLevel = disk.lastVaultLevel / VAULT_KEYS_PER_LEVEL;
  const int lastKeys = disk.lastVaultLevel % VAULT_KEYS_PER_LEVEL;
  const int newLevel = keys / VAULT_KEYS_PER_LEVEL;
  const int newKeys = keys % VAULT_KEYS_PER_LEVEL;
  // Only logged; the loops over the elements stop at the last one by themselves.
  if (std::max(lastLevel, newLevel) > vaultElementCount()) {
    engine::log("vault: the keys reach beyond the " + std::to_string(vaultElementCount()) + " levels");
  }
  // 5. Levels past the last one are counted as reached but have no element to light.
  while (vaultTab.levelReached < lastLevel) {
    if (vaultTab.levelReached < vaultElementCount()) updateVaultElement();
    ++vaultTab.levelReached;
  }
  if (keys == disk.lastVaultLevel) {
    // 6.
    engine::log("vault update");
    engine::log("vaultTab.levelReached: " + std::to_string(vaultTab.levelReached));
    updateVaultKeysBars(lastLevel, lastKeys);
    SetVaultShakeTweenLists();
  } else {
    // 7.
    updateVaultKeysBars(lastLevel, lastKeys);
    if (lastLevel == newLevel && lastKeys == newKeys) {
      SetVaultShakeTweenLists();
    } else {
      animateVaultKeyBars(lastLevel, newKeys, newLevel);
      // Starts the pause that updateVaultKeyBars waits out before the first bar moves.
      vaultTab.levelUpDelayCounter = now;
      vaultTab.itemShakeTimeCounter = -1.0f;
    }
    // Stored as soon as the fill is queued, not when it ends, so leaving the tab halfway does not
    // queue the same fill again.
    disk.lastVaultLevel = keys;
    SaveData::flush();
  }
  // 8. The tab change puts the vault's background pattern on after its entry.
  canvasUpdatePositionsFrame = engine::Time::frameCount();
  // After the catch-up above, because the elements are lit according to levelReached.
  refreshVaultUI();
}

// Sets the bars of the reached levels without animation: those below lastLevel full and without a
// key text, the others at lastKeys tenths with the text. Levels count from 1 here, so level n has
// its bar on element n - 1.
void Menu::updateVaultKeysBars(int lastLevel, int lastKeys) {
  const int last = std::min(vaultTab.levelReached, vaultElementCount());
  for (int level = 1; level <= last; ++level) {
    VaultButton& element = *vaultTab.levelElements[static_cast<std::size_t>(level - 1)];
    // The full width comes from the horizontal bar behind the fill; the fill's own width changes
    // and cannot serve as a measure.
    const float width = vaultBarWidth(element.fillBarHorizontal.get());
    const float height = vaultBarHeight(element.keysFillBar.get());
    engine::RectTransform* bar = rectOfVaultPart(element.keysFillBar.get());
    if (level < lastLevel) {
      setVaultBarSize(bar, {width, height});
      showVaultPart(element.keysStatus.get(), false);
    } else {
      // With a full width of 200 and 7 keys, the fill is 200 / 10 * 7 = 140 wide.
      setVaultBarSize(bar, {width / VAULT_KEYS_PER_LEVEL * static_cast<float>(lastKeys), height});
      showVaultPart(element.keysStatus.get(), true);
      setVaultText(element.keysStatus.get(), std::to_string(lastKeys) + " / " + std::to_string(VAULT_KEYS_PER_LEVEL));
    }
    if (element.fillBarVertical) element.fillBarVertical->transform()->setLocalScale(engine::Vector3::one);
  }
}

// Queues one tween per bar, from the level of the last visit to the present one. Going from 27 to
// 41 keys queues bars 2, 3 and 4: the first two fill up, and the last stops at one tenth.
void Menu::animateVaultKeyBars(int lastLevel, int newKeys, int newLevel) {
  // There is no bar before the first level; levels past the last element have none either.
  const int last = std::min(newLevel, vaultElementCount());
  for (int level = std::max(lastLevel, 1); level <= last; ++level) {
    VaultButton& element = *vaultTab.levelElements[static_cast<std::size_t>(level - 1)];
    engine::RectTransform* bar = rectOfVaultPart(element.keysFillBar.get());
    // Skipped before either list grows, so the tweens and their bars stay paired.
    if (!bar) continue;
    const float width = vaultBarWidth(element.fillBarHorizontal.get());
    // The time shrinks with the part already filled: a bar at 140 on its way to 200 takes (1 -
    // 0.7) * 0.6 = 0.18 s. A target width of zero gets the whole duration, which avoids dividing
    // by it.
    const engine::Vector2 start = vaultBarSize(bar);
    const engine::Vector2 target{level == newLevel ? width / VAULT_KEYS_PER_LEVEL * static_cast<float>(newKeys) : width,
                                 vaultBarHeight(element.keysFillBar.get())};
    // A bar already past its target (fewer keys than at the last visit) jumps there at once.
    const float duration =
        target.x > 0.0f ? std::max(0.0f, (1.0f - start.x / target.x) * VAULT_KEY_BAR_DURATION) : VAULT_KEY_BAR_DURATION;
    // The two lists run side by side, entry for entry, and updateVaultKeyBars also removes from
    // both together.
    vaultTab.keysBarTween.push_back(CorvelTween::tweenVec2(start, target, duration));
    vaultTab.keysBarRectTransforms.push_back(bar);
  }
}

// Plays the queued bars one after another: just the front tween advances, and the next one starts
// on the call after it has ended.
void Menu::updateVaultKeyBars() {
  if (vaultTab.keysBarTween.empty()) return;
  if (engine::Time::time() - vaultTab.levelUpDelayCounter <= vaultTab.levelUpDelayCount) return;
  auto [size, ended] = CorvelTween::eval(*vaultTab.keysBarTween.front(), engine::Time::deltaTime());
  // Applied before the test for the end, so the bar also receives its final size.
  if (!vaultTab.keysBarRectTransforms.empty()) setVaultBarSize(vaultTab.keysBarRectTransforms.front().get(), size);
  if (!ended) return;
  vaultTab.keysBarTween.erase(vaultTab.keysBarTween.begin());
  if (!vaultTab.keysBarRectTransforms.empty()) vaultTab.keysBarRectTransforms.erase(vaultTab.keysBarRectTransforms.begin());
  // A finished bar moves the level on, so the levels light up in step with the bars.
  animateVaultButton();
}

// Closes the bar that has just filled and lights the level it leads to. With 41 keys and
// levelReached at 2, the end of bar 2 raises levelReached to 3 and lights element 2; bar 3 does
// the same for element 3; after bar 4 the count stays at 4 and the key text returns as "1/10".
void Menu::animateVaultButton() {
  // 1.
  const int index = vaultTab.levelReached;
  if (index == 0) return;
  // 2.
  VaultButton* element = index - 1 < vaultElementCount() ? vaultElement(index - 1) : nullptr;
  if (element) showVaultPart(element->keysStatus.get(), false);
  // 3.
  const int32_t keys = PlayerData::instance->keys;
  // Raised by one per finished bar, never straight to the present level, so the remaining bars
  // still find their elements.
  if (vaultTab.levelReached < keys / VAULT_KEYS_PER_LEVEL) {
    ++vaultTab.levelReached;
  } else if (element) {
    showVaultPart(element->keysStatus.get(), true);
    setVaultText(element->keysStatus.get(), std::to_string(keys % VAULT_KEYS_PER_LEVEL) + "/" + std::to_string(VAULT_KEYS_PER_LEVEL));
  }
  // 4.
  if (index < vaultElementCount()) refreshVaultElement(index);
  if (audioLib && audioLib->LevelUpSound) CorvelAudio::play2D(audioLib->LevelUpSound, 0.0f);
  stopVaultList();
}

void Menu::SetVaultShakeTweenLists() {
  vaultTab.itemShakeTimeCounter = engine::Time::time();
  // The max keeps a negative count from turning into a huge size.
  const auto entries = static_cast<std::size_t>(std::max(vaultTab.levelReached, 0));
  // Replaces the old entries with empty ones, one per reached level, so tweens from an earlier
  // entry into the tab are dropped.
  vaultTab.basicItemShakeRotTweens.assign(entries, {});
  vaultTab.basicItemShakeScaleTweens.assign(entries, {});
  vaultTab.premiumItemShakeRotTweens.assign(entries, {});
  vaultTab.premiumItemShakeScaleTweens.assign(entries, {});
}

// Works out the scroll position, as a share of the scrollable width, that brings the furthest
// reached level near the left edge. Missing parts give 0, the left end.
float Menu::vaultCentringTarget() const {
  const engine::ScrollRect* list = VaultUI::TogglePoint_ScrollArea.get();
  if (!list || vaultTab.levelElements.empty()) return 0.0f;
  // Level 0 centres on the first element, and levels past the end on the last. The clamp needs at
  // least one element, which the test above ensures.
  const int index = std::clamp(vaultTab.levelReached - 1, 0, vaultElementCount() - 1);
  const engine::RectTransform* reached = vaultTab.levelElements[static_cast<std::size_t>(index)]->root.get();
  const engine::RectTransform* first = vaultTab.levelElements.front()->root.get();
  const engine::RectTransform* own = rectOfVaultPart(list);
  if (!reached || !first || !own || !list->content) return 0.0f;
  // Measured from the first element: a level at 900 with the first at 100 gives 900 - 40 - 100 =
  // 760. With content 2600 wide and a view of 600, the target is 760 / 2000 = 0.38.
  const float offset = reached->anchoredPosition().x - VAULT_CENTRING_MARGIN - first->anchoredPosition().x;
  return engine::Mathf::inverseLerp(0.0f, list->content->rect().width - own->rect().width, offset);
}

void Menu::centerVaultScrollArea(bool animate) {
  engine::ScrollRect* list = VaultUI::TogglePoint_ScrollArea.get();
  if (!list || vaultTab.levelElements.empty()) return;
  const float target = vaultCentringTarget();
  if (animate) {
    // Only prepares the movement, starting at the present position; the other branch moves the
    // list at once.
    vaultTab.scrollAreaCenteringTween =
        CorvelTween::tweenFloat(list->horizontalNormalizedPosition(), target, TWEEN_SHORT_DURATION);
  } else {
    list->setHorizontalNormalizedPosition(target);
  }
}

// Lays copies of the menu's background and pattern into the vault's scroll area so that they line
// up with the originals horizontally.
void Menu::setVaultFakeBackground() {
  engine::Canvas* root = VaultUI::root.get();
  engine::RectTransform* togglePoint = VaultUI::TogglePoint.get();
  if (!root || !togglePoint) return;
  engine::GameObject* screen = root->gameObject();
  // Kept so that the screen can be put back as it was found; it is switched on in between so that
  // its layout can be measured.
  const bool wasActive = screen->activeSelf();
  screen->setActive(true);
  // Forces the layout now; otherwise the position read below could still be the one from before
  // the layout pass.
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(togglePoint);
  const float y = togglePoint->position().y;
  const float z = root->transform()->position().z;
  takeVaultPlacement(rectOfVaultPart(VaultUI::TogglePoint_ScrollArea_FakeBg_Background.get()),
                rectOfVaultPart(MenuBackgroundUI::Background.get()), y, z);
  takeVaultPlacement(rectOfVaultPart(VaultUI::TogglePoint_ScrollArea_FakeBg_Pattern.get()),
                rectOfVaultPart(MenuBackgroundUI::Pattern.get()), y, z);
  screen->setActive(wasActive);
}

// Counts from the keys rather than levelReached, so a newly earned level counts before its bar has
// filled in the tab. With 37 keys, the elements 0 to 2 are looked at, at most six rewards.
int Menu::unclaimedVaultRewards() const {
  const int reached = std::min(PlayerData::instance->keys / VAULT_KEYS_PER_LEVEL, vaultElementCount());
  int count = 0;
  for (int i = 0; i < reached; ++i) {
    const VaultButton* element = vaultTab.levelElements[static_cast<std::size_t>(i)].get();
    if (!element) continue;
    // Matches the conditions under which refreshVaultElement shows the claim buttons, so the badge
    // and the buttons agree; a change to one belongs in the other.
    if (!element->basicRewardIsEmpty && !isVaultRewardClaimed(i, false)) ++count;
    if (element->premiumReward && !isVaultRewardClaimed(i, true)) ++count;
  }
  return count;
}

void Menu::refreshNotificationsVault() {
  engine::Image* badge = MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault_Notification.get();
  if (!badge) return;
  const int count = unclaimedVaultRewards();
  badge->gameObject()->setActive(count >= 1);
  if (count >= 1) {
    setVaultText(MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault_Notification_Text.get(),
                 std::to_string(std::min(VAULT_BADGE_MAX, count)));
  }
}

// Decides what a tap means (claim, already claimed or not reached), notes the choice in vaultTab,
// and shows the fitting dialog. vaultDialogAction later acts on the stored choice without looking
// at the reward again.
void Menu::vaultRewardTap(int level, bool premium) {
  // 1.
  const std::vector<VaultRewardConfig>& rewards = Services::instance->vaultRewards;
  // A reward must be in the services' list and also on the element; either one missing ends the
  // tap without changing the selection.
  const bool listed = std::any_of(rewards.begin(), rewards.end(), [&](const VaultRewardConfig& reward) {
    return reward.level == level && reward.premium == premium;
  });
  if (!listed) return;
  VaultButton* element = vaultElement(level);
  if (!element) return;
  const std::optional<VaultRewardConfig>& reward = premium ? element->premiumReward : element->basicReward;
  if (!reward) return;
  // 2.
  vaultTab.selectedLevelIndex = level;
  // Set before the dialog opens, because showVaultDialog reports the selected level and side to
  // the analytics.
  vaultTab.selectedLevelItemIsPremium = premium;
  // 3.
  DialogAction action = DialogAction::VaultCollect;
  // Levels are zero-based here: with levelReached at 3, level 2 is reached and level 3 is not.
  const bool reached = level < vaultTab.levelReached;
  if (isVaultRewardClaimed(level, premium) || !reached) {
    vaultTab.selectedLevelIsOpenabled = false;
    // In this branch a reached level can only be one whose reward is claimed, so reached answers
    // both questions. An unreached level is never marked as claimed.
    vaultTab.selectedLevelIsClaimed = reached;
    action = reached ? DialogAction::VaultClaimed : DialogAction::VaultInsufficientLevel;
  } else {
    vaultTab.selectedLevelIsOpenabled = true;
    vaultTab.selectedLevelIsClaimed = false;
  }
  // 4.
  showVaultDialog(*element, *reward, action);
}

// Finds the category by looking for the id among the items of both bodies, so the player's own
// body makes no difference. The first match wins; an unknown code gives an empty name and a
// warning.
std::string Menu::vaultCosmeticCategory(const VaultRewardConfig& reward) const {
  const std::optional<int32_t> id = vaultCosmeticId(reward);
  if (id && characterData) {
    for (const CC_Category& category : characterData->ccCategories) {
      if (getItemFromID(category.maleItems, CC_ID{*id}) || getItemFromID(category.femaleItems, CC_ID{*id})) {
        return category.name;
      }
    }
  }
  engine::logWarning("Vault: the reward \"" + reward.virtualGood.value_or("") + "\" of level " +
                     std::to_string(reward.level) + " names no cosmetic");
  return {};
}

// Builds the dialog's entry from the reward for the texts and from the level's element for the
// picture, so the element's images must have been set beforehand.
MenuUIItem Menu::vaultDialogItem(const VaultButton& level, const VaultRewardConfig& rewardData) const {
  MenuUIItem item;
  item.isVaultItem = true;
  const auto text = [](const std::string& key) { return Localization::lookupInDictionary(key); };
  switch (vaultRewardKind(rewardData)) {
    case VaultRewardKind::Gold:
      item.name = std::to_string(rewardData.gold) + " " + text("coins");
      item.description = text("coinsDesc");
      item.shopCategory = ItemCategoryId::Coins;
      break;
    case VaultRewardKind::Gems:
      item.name = std::to_string(rewardData.gems) + " " + text("gems");
      item.description = text("gemsDesc");
      item.shopCategory = ItemCategoryId::Gems;
      break;
    case VaultRewardKind::FutureKeys:
      item.name = std::to_string(rewardData.futureKeys) + " " + text("futureKeys");
      item.description = text("futureKeyItemDesc");
      item.shopCategory = ItemCategoryId::Keys;
      break;
    case VaultRewardKind::SpeedUpDays:
      item.name = std::to_string(rewardData.doubleDays) + " " + text("doubleDays");
      item.description = text("doubleTimeDesc");
      item.shopCategory = ItemCategoryId::None;
      break;
    case VaultRewardKind::Cosmetic: {
      // A code that names no item of the model gets no texts rather than a lookup of nothing.
      const std::string category = vaultCosmeticCategory(rewardData);
      if (!category.empty()) {
        item.name = text(category);
        // The key is built around the category's name, which makes that name part of the
        // localization keys.
        item.description = text("cosmetic" + category + "Desc");
      }
      item.shopCategory = ItemCategoryId::CC;
      break;
    }
    case VaultRewardKind::Chests:
      // No texts here: showVaultDialog sends chests to their own dialog before it asks for an
      // entry.
      break;
  }
  if (!rewardData.premium) {
    if (level.basicImage && level.basicImage->sprite) item.image = level.basicImage->sprite;
  } else if (level.premiumImage && level.premiumImage->sprite) {
    // The sprite goes before the raw texture; a cosmetic reaches the texture because its sprite
    // was emptied.
    item.image = level.premiumImage->sprite;
  } else if (level.premiumRawImage && level.premiumRawImage->texture) {
    item.rawImage = level.premiumRawImage->texture;
  }
  return item;
}

// Takes one of three ways: the chest dialog, the general dialog, or a small popup at the button
// for a reward already claimed. The analytics hear of the first two.
void Menu::showVaultDialog(VaultButton& level, const VaultRewardConfig& rewardData, DialogAction dialogAction) {
  // An unreached level opens a dialog as well, so the player can see the reward; what its button
  // does is settled in vaultDialogAction.
  const bool opens = dialogAction == DialogAction::VaultCollect || dialogAction == DialogAction::VaultInsufficientLevel;
  // 1.
  if (vaultRewardKind(rewardData) == VaultRewardKind::Chests && opens) {
    PlayerDataLootbox chest;
    // The first chest stands for the whole reward, as it does in the picture.
    chest.rarity = rewardData.rewardLootboxes->front();
    showLootBoxDialog(chest, dialogAction, -1, false);
    Analytics::clickOnVaultReward(vaultTab.selectedLevelIndex, vaultTab.selectedLevelItemIsPremium);
    return;
  }
  // 2.
  if (opens) {
    // Kept in the menu rather than in a local, so the entry outlives this call.
    dialogItem = vaultDialogItem(level, rewardData);
    showInteractionDialog(*dialogItem, dialogAction, true);
    Analytics::clickOnVaultReward(vaultTab.selectedLevelIndex, vaultTab.selectedLevelItemIsPremium);
    return;
  }
  // 3.
  if (dialogAction != DialogAction::VaultClaimed) return;
  const engine::Ref<engine::Button>& button = rewardData.premium ? level.premiumButton : level.basicButton;
  Popup::open(popupWindow, rectOfVaultPart(button.get()), mainCamera.get(), audioLib.get(),
              Localization::lookupInDictionary("vaultClaimed"), "", {}, {});
}

// Carries out the dialog's button for the stored selection and returns whether there was anything
// to do.
bool Menu::vaultDialogAction() {
  if (vaultTab.selectedLevelIndex == -1) return false;
  if (vaultTab.selectedLevelIsOpenabled) {
    Services::instance->vaultOpen(vaultTab.selectedLevelIndex, vaultTab.selectedLevelItemIsPremium);
    // Cleared after the request, so a second press finds no selection and does not send the claim
    // again.
    vaultTab.selectedLevelIndex = -1;
    return true;
  }
  // A claimed reward has no action left; what remains below is a level not yet reached.
  if (vaultTab.selectedLevelIsClaimed) return false;
  // Not reached yet: the keys are sold in the shop.
  gotoShopTab(ItemCategoryId::Keys);
  return true;
}
