// The vault tab's strip of levels, built at start-up from the backend's rewards. The vault's own
// operations are in cosmetics/vault.cpp, its reward shakes and status pulses in menu_shakes.cpp.
#include <algorithm>
#include <memory>
#include <string>

#include "backend/services/services.h"
#include "engine/object/instantiate.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/tween/ease_curve.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "ui/corvel_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

constexpr float VAULT_SHINE_HALF_TURN = 15.0f;  // seconds per half turn of a highlighted level's shines

// Gives the graphic a material that no other level shares, so a change to one level's picture
// can't show on the rest. The result is never null: a graphic without a material gets a default
// one, and resetLevel relies on this when it dereferences the premium copy.
std::shared_ptr<engine::Material> copyOfMaterial(const engine::Graphic& graphic) {
  return graphic.material ? std::make_shared<engine::Material>(*graphic.material) : std::make_shared<engine::Material>();
}

// Null both for an unbound part and for one whose transform is not a RectTransform, so callers
// need a single check.
engine::RectTransform* rectOfLevelPart(const engine::Component* component) {
  return component ? dynamic_cast<engine::RectTransform*>(component->transform()) : nullptr;
}

template <class C>
void hideLevelPart(const engine::Ref<C>& part) {
  if (part) part->gameObject()->setActive(false);
}

// A fresh level: its number, its key badge, nothing collected, empty bars, the premium track open
// to every player, pictures hidden on materials of its own.
void resetLevel(VaultButton& b, int index, const engine::Color& unselected, const FinalMenuGraphicLib* graphics) {
  if (b.vaultName) {
    b.vaultName->text = std::to_string(index + 1);
    b.vaultName->color = unselected;
  }
  // Badges go up in tens from the 0-based index: index 0 asks for 10, index 4 for 50.
  if (b.badge && graphics) b.badge->sprite = graphics->getBadge(10 * (index + 1), false);
  if (b.basicCollect) b.basicCollect->setActive(false);
  // Zero height flattens the bar, which leaves it active but empty.
  if (b.fillBarVertical) b.fillBarVertical->transform()->setLocalScale({1.0f, 0.0f, 0.0f});
  if (engine::RectTransform* bar = rectOfLevelPart(b.keysFillBar.get())) {
    bar->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 0.0f);
  }
  hideLevelPart(b.premiumLockBar);
  if (b.basicImage) {
    b.basicImage->material = copyOfMaterial(*b.basicImage);
    b.basicImage->gameObject()->setActive(false);
  }
  if (b.premiumImage) {
    b.premiumImage->material = copyOfMaterial(*b.premiumImage);
    // Copied from the premium picture's new material, so this has to follow the line above. From
    // here on the two materials are separate, and a change to one doesn't reach the other.
    if (b.premiumRawImage) b.premiumRawImage->material = std::make_shared<engine::Material>(*b.premiumImage->material);
    b.premiumImage->gameObject()->setActive(false);
  }
  b.itemTexturesByGender = {};
}

// A track with no reward counts as not highlighted.
bool highlighted(const std::optional<VaultRewardConfig>& reward) { return reward && reward->highlighted; }

}  // namespace

// Needs Services::instance and its rewards in place. The order of the steps matters: the levels
// must exist before rewards are assigned to them, and the pictures must be set before step 6 looks
// for missing ones.
void Menu::buildVaultTab() {
  // 1.
  vaultTab.toggleBars = std::make_shared<std::vector<engine::Ref<engine::RectTransform>>>(
      std::vector<engine::Ref<engine::RectTransform>>{VaultUI::TogglePoint_TopLeft, VaultUI::TogglePoint_TopRight, nullptr,
                                                      VaultUI::TogglePoint_BottomRight});
  vaultTab.keysCount = 10;
  vaultTab.levelReached = 0;
  // -1 means no level is selected; vaultTabClick ignores the dialogs' action buttons while it
  // holds.
  vaultTab.selectedLevelIndex = -1;
  // 2.
  const std::vector<VaultRewardConfig>& rewards = Services::instance->vaultRewards;
  // Starting at -1 makes an empty reward list reserve nothing and build no levels. Levels count
  // from 0, so a highest level of 9 gives ten elements.
  vaultTab.levelMax = -1;
  for (const VaultRewardConfig& reward : rewards) vaultTab.levelMax = std::max(vaultTab.levelMax, reward.level);
  // 3-4.
  vaultTab.levelElements.clear();
  vaultTab.levelElements.reserve(static_cast<std::size_t>(vaultTab.levelMax + 1));
  engine::RectTransform* area = VaultUI::TogglePoint_ScrollArea_Viewport_Area.get();
  float sum = 0.0f;
  for (int i = 0; i <= vaultTab.levelMax && area && vaultButton; ++i) {
    engine::GameObject* object = engine::instantiate(vaultButton.get(), area);
    object->setName("VaultButton" + std::to_string(i + 1));
    VaultButton* b = object->getComponent<VaultButton>();
    if (!b) {
      engine::logError("Vault: the level template has no VaultButton");
      engine::destroy(object);
      // Stopping, rather than skipping, keeps each element's index equal to its level number,
      // which vaultTabClick passes on as the level tapped.
      break;
    }
    resetLevel(*b, i, COLOR_UNSELECTED, graphicsLib.get());
    // The levels overlap by the offset; the first one stands the offset in.
    auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    const float w = rect ? rect->rect().width : 0.0f;
    // With a width of 200 and an offset of 20, the levels stand at 20, 200, 380 and 560: an even
    // step of 180, because the first is pushed in by the offset and the second is not pulled back.
    // The sum for these four is 4 * 200 - 3 * 20 = 740.
    float x = w * static_cast<float>(i);
    if (i == 0) {
      x += vaultButtonOffsetX;
    } else {
      x -= vaultButtonOffsetX * static_cast<float>(i - 1);
      sum -= vaultButtonOffsetX;
    }
    if (rect) rect->setAnchoredPosition({x, 0.0f});
    vaultTab.levelElements.push_back(b);
    if (b->basicButton) CorvelUI::addButtonListeners(b->basicButton.get());
    if (b->premiumButton) CorvelUI::addButtonListeners(b->premiumButton.get());
    sum += w;
  }
  // 5. A later reward for the same level and track replaces an earlier one.
  for (const VaultRewardConfig& reward : rewards) {
    VaultButton* b = vaultElement(reward.level);
    // A reward whose level has no element is passed over.
    if (!b) continue;
    (reward.premium ? b->premiumReward : b->basicReward) = reward;
    SetVaultRewardImage(*b, reward);
  }
  // 6. Only a missing basic picture empties the basic reward; a level without a premium picture
  // keeps its basic reward claimable.
  for (const engine::Ref<VaultButton>& b : vaultTab.levelElements) {
    if (!b) continue;
    if (!b->basicImage || !b->basicImage->sprite) b->basicRewardIsEmpty = true;
    const bool shine = highlighted(b->basicReward) || highlighted(b->premiumReward);
    if (b->highlight) b->highlight->setActive(shine);
    if (!shine) continue;
    // Linear easing keeps the speed even at 12 degrees per second; any other curve would make each
    // repeat visibly slow or surge.
    const CorvelTween::Extras turning(CorvelTween::Loop::Repeat, CorvelTween::EaseCurve::EaseLinear(), nullptr, 0.0f, 0);
    for (engine::RectTransform* shineOf : {b->highlightShineBasic.get(), b->highlightShinePremium.get()}) {
      if (!shineOf) continue;
      // Handed to twPlayer and kept in no field, so the stepTweens groups don't advance it.
      CorvelTween::tweenRot(shineOf, *twPlayer, engine::Quaternion::identity, engine::Quaternion::euler(0.0f, 0.0f, 180.0f),
                            VAULT_SHINE_HALF_TURN, turning);
    }
  }
  // 7.
  if (area) area->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, sum);
  vaultTab.newWidth = sum;
  // 8.
  vaultTab.levelUpDelayCount = 1.0f;
  vaultTab.levelUpDelayCounter = -1.0f;
  vaultTab.keysCounterTween.clear();
  vaultTab.keysBarTween.clear();
  vaultTab.keysBarRectTransforms.clear();
  vaultTab.basicItemShakeScaleTweens.clear();
  vaultTab.basicItemShakeRotTweens.clear();
  vaultTab.premiumItemShakeScaleTweens.clear();
  vaultTab.premiumItemShakeRotTweens.clear();
  vaultTab.pulseTimerCounter = -1.0f;
  // stepTweensB walks this list, and an empty one gives it nothing to do.
  vaultTab.pulseBarsTween.clear();
  // 9.
  refreshVaultUI();
}
