// Where the three objects of the menu's stage stand: the character, its shadow and the banner,
// read from the layout's marker rects and placed for the shown tab, and the banner's scale by the
// screen's aspect ratio. The scene keeps the three under parents that are neither moved nor
// scaled, so the world positions read here are the local positions the tab change tweens to.
#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/ui/rect_transform.h"
#include "menu/menu.h"
#include "ui/screens/main_menu_ui.h"

namespace {

engine::Vector3 worldOf(const engine::RectTransform* marker) { return marker ? marker->position() : engine::Vector3(); }

void placeWorld(engine::GameObject* object, const engine::Vector3& position) {
  if (object) object->transform()->setPosition(position);
}

}  // namespace

void Menu::setCharacterElementsPositions() {
  using M = MainMenuUI;
  // 1.
  battleCharacterPos = worldOf(M::SafeArea_BattleCharacterPos.get());
  customiseCharacterPos = worldOf(M::SafeArea_CustomisationCharacterPos.get());
  battleShadowPos = worldOf(M::SafeArea_BattleShadowPos.get());
  customiseShadowPos = worldOf(M::SafeArea_CustomisationShadowPos.get());
  battleBannerPos = worldOf(M::SafeArea_BattleBannerPos.get());
  categoryBannerPos = worldOf(M::SafeArea_CategoryBannerPos.get());
  // 2. The same tilt, no turn.
  if (bannerDisplay) battleBannerRot = bannerDisplay->transform()->localRotation();
  const engine::Vector3 tilt = battleBannerRot.eulerAngles();
  categoryBannerRot = engine::Quaternion::euler(tilt.x, 0.0f, tilt.z);
  // 3.
  const engine::Vector3 face = worldOf(M::SafeArea_FaceCharacterPos.get());
  const engine::Vector3 head = worldOf(M::SafeArea_HeadCharacterPos.get());
  characterFaceZoomPos = engine::Vector3(face.x, faceZoomYPos, face.z);
  characterHeadZoomPos = engine::Vector3(head.x, headZoomYPos, head.z);
  // 4.
  engine::Vector3 character;
  engine::Vector3 shadow;
  engine::Vector3 banner;
  if (activeTab.value == MenuTab::Battle) {
    character = battleCharacterPos;
    shadow = battleShadowPos;
    banner = battleBannerPos;
  } else if (activeTab.value == MenuTab::CharacterCustomisation) {
    if (activeGeneralCategoryIndex == 0 || activeGeneralCategoryIndex == 2) {
      character = characterHeadZoomPos;
    } else if (activeGeneralCategoryIndex == 1) {
      character = characterFaceZoomPos;
    } else {
      character = customiseCharacterPos;
    }
    shadow = customiseShadowPos;
    banner = categoryBannerPos;
  }
  placeWorld(characterDisplay.get(), character);
  placeWorld(characterElements.get(), shadow);
  placeWorld(bannerDisplay.get(), banner);
}

// Narrow screens get the smallest scale, wide ones the largest, linearly in between.
void Menu::applyBannersScale(float minScale, float maxScale) {
  if (!bannerDisplay || !mainCamera) return;
  const float a = std::clamp(mainCamera->aspect(), bannerMinAspectRatio, bannerMaxAspectRatio);
  const float t = (a - bannerMinAspectRatio) / (bannerMaxAspectRatio - bannerMinAspectRatio);
  const float scale = minScale + (maxScale - minScale) * t;
  bannerDisplay->transform()->setLocalScale(engine::Vector3(scale, scale, scale));
}
