// Small services of the menu: the busy counter that holds clicks while screens move, the shake
// of a reward image, acting on a tapped notification, and the logged fall-back of the safe
// lookups (menu.h).
#include <stdexcept>

#include "backend/notifications_os.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"

void Menu::addToIsDirty() { ++mainMenu.isDirty; }

void Menu::removeFromIsDirty() { --mainMenu.isDirty; }

// The lists are played from their last entry: a quick swell to 115 % and back, and a tilt to the
// largest angle followed by smaller swings from side to side, ending upright.
void Menu::animateImageShaking(engine::RectTransform* imageRectTranform, ScaleTweens& scaleTweens, RotTweens& rotTweens) {
  const engine::Vector3 s = imageRectTranform->localScale();
  scaleTweens.push_back(CorvelTween::tweenScale(imageRectTranform, s * 1.15f, s, 0.4f));
  scaleTweens.push_back(CorvelTween::tweenScale(imageRectTranform, s, s * 1.15f, 0.1f));
  const int n = rotationShakeCount;
  if (n <= 0) return;
  rotTweens.resize(rotTweens.size() + static_cast<std::size_t>(n));
  auto target = [n](int k) {
    if (k == 0) return engine::Quaternion::identity;
    const float angle = 10.0f / static_cast<float>(n) * static_cast<float>(k) + 2.0f;
    return engine::Quaternion::angleAxis(k % 2 == 1 ? angle : -angle, engine::Vector3::forward);
  };
  for (int k = n - 1; k >= 0; --k) {
    const engine::Quaternion from = k == n - 1 ? engine::Quaternion::identity : target(k + 1);
    const float duration = static_cast<float>(k + 1) / static_cast<float>(n) * 0.2f;
    rotTweens[static_cast<std::size_t>(k)] = CorvelTween::tweenLocRot(imageRectTranform, from, target(k), duration);
  }
}

void Menu::checkOSNotificationIntent() {
  if (NotificationsOS::lastNotificationIntentData() == NotificationIntent::GoToBattleTab) gotoBattleTab();
}

void Menu::logSafeAtMiss(const std::string& message) const { engine::logException(std::runtime_error(message)); }
