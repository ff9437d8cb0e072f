// The menu's start-up: what the controller is when it is made, and the sequence that runs once
// when the scene starts, before its first frame: the screens bound, the click handlers, the
// state records, the sound settings, the tabs, the save file's bookkeeping, the fade from black,
// a provisional name for a new player and, after a won match, a review or an ad. A sequence
// that throws (a screen whose object is missing) leaves the menu idle.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>

#include "backend/globals.h"
#include "backend/notifications_os.h"
#include "backend/save/save_data.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/render/animator.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "platform/store_review.h"
#include "ui/corvel_ui.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/credits_ui.h"
#include "ui/screens/currency_anim_ui.h"
#include "ui/screens/customise_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/error_ui.h"
#include "ui/screens/front_ui.h"
#include "ui/screens/loot_box_back_ui.h"
#include "ui/screens/loot_box_front_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/menu_background_ui.h"
#include "ui/screens/progress_ui.h"
#include "ui/screens/shop_ui.h"
#include "ui/screens/vault_ui.h"

// Runs the menu's start-up as one straight sequence under a single catch, so a failure part-way
// skips the remaining steps and startedUp_ is not set. The order carries the dependencies: the
// screens' static references are bound first, the tab records are then reset, and later steps fill
// them and read those references. The helpers below the sequence each handle one step, taking
// their input from PlayerData, its save record on disk, and Services. The results stay in Menu's
// fields, where the tab-changing code picks them up: the shown tab, the empty tween slots, the
// slide distance and the navigation arrays.
ENGINE_DEFINE_COMPONENT(Menu)

namespace {

// Used when the environment variable read in the constructor is unset or empty.
constexpr const char* kDefaultRateLink = "https://store.example/apps/quorvia-drimmel";

// A null component is skipped, so an optional scene object can be passed without a check.
void showObject(engine::Component* component, bool shown) {
  if (component) component->gameObject()->setActive(shown);
}

// Its own copy of the raw image's material, so that scrolling it moves no other picture.
void ownMaterial(engine::Graphic* graphic) {
  // A graphic without a material gets a new default one, so after this call the material of a
  // non-null graphic can be changed without a null check.
  if (!graphic) return;
  graphic->material = graphic->material ? std::make_shared<engine::Material>(*graphic->material)
                                        : std::make_shared<engine::Material>();
}

// Works on its own copy, so the caller keeps the original spelling. The lambda takes an unsigned
// char because std::tolower is undefined for negative values, which a plain char above 127 can
// give.
std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

Menu::Menu() {
  characterIsFemale = true;
  const char* link = std::getenv("QUORVIA_RATE_LINK");
  // The second test treats a variable that is set but empty like one that is not set.
  rateLink = link && *link ? link : kDefaultRateLink;
}

// Turns the vector counterclockwise (x right, y up) and keeps its length; the factor is pi / 180.
// Step 39 of the start-up passes (1, 1) and 210 degrees: the cosine is about -0.866 and the sine
// -0.5, so the result is about (-0.366, -1.366).
engine::Vector2 Menu::rotateVec2(const engine::Vector2& v, float degrees) {
  const float r = degrees * 0.017453292f;
  return {std::cos(r) * v.x - std::sin(r) * v.y, std::sin(r) * v.x + std::cos(r) * v.y};
}

// The flag is set only after the whole sequence has returned. Steps done before an exception are
// not undone, so a failed start can leave some screens bound and click handlers registered.
void Menu::start() {
  try {
    runStartUp();
    startedUp_ = true;
  } catch (const std::exception& error) {
    engine::logError(std::string("Menu: the start-up failed; the menu stays idle: ") + error.what());
  }
}

void Menu::runStartUp() {
  // 1.
  Globals::init(fontSwap.get());
  // 2. In this order.
  MainMenuUI::init();
  // The screens are bound before any later step, since those steps go straight to the screens'
  // static members.
  MenuBackgroundUI::init();
  ErrorUI::init();
  FrontUI::init();
  DialogsUI::init();
  VaultUI::init();
  CustomiseUI::init();
  ProgressUI::init();
  BattleMenuUI::init();
  ShopUI::init();
  LootBoxBackUI::init();
  LootBoxFrontUI::init();
  CurrencyAnimUI::init();
  CreditsUI::init();
  // 3.-5. Every click reaches this handler first, then the privacy button's, then the customise
  // tab's (step 18).
  engine::Ref<Menu> self(this);
  // The handler holds an engine reference and tests it on each click, so a click that comes after
  // the menu is gone does nothing.
  CorvelUI::addButtonClickDelegate([self](engine::Button* button) {
    if (self) self->onButtonClick(button);
  });
  twPlayer = std::make_unique<CorvelTween::Autoplayer>();
  privacyInit();
  // 6.
  Services::instance->dontShowSpinner = false;
  // 7.
  mainMenu = MenuTabs();
  // Fresh records drop whatever an earlier run left in them. This has to come before the steps
  // that fill them, such as fillNavigationArrays and the tab builders, or their work would be
  // wiped.
  vaultTab = VaultTab();
  customiseTab = CustomiseTab();
  battleTab = BattleTab();
  shopTab = ShopTab();
  progressTab = ProgressTab();
  lootBoxRevelation = LootBoxRevelation();
  settingsDialog = SettingsDialog();
  popupWindow = PopupWindow();
  // 8.
  NotificationsOS::init();
  // 9. The menu opens on the battle tab.
  activeTab = TabData();
  activeTab.value = MenuTab::Battle;
  activeTab.root = BattleMenuUI::root;
  activeTab.toggleTab = BattleMenuUI::TogglePoint;
  // The four slots are top left, top right, bottom left and bottom right, with null where the tab
  // has no bar. The tab change relies on this order: even slots close to the left and odd ones to
  // the right.
  activeTab.toggleBars = std::make_shared<std::vector<engine::Ref<engine::RectTransform>>>(
      std::vector<engine::Ref<engine::RectTransform>>{nullptr, BattleMenuUI::TogglePoint_TopRight, nullptr,
                                                      BattleMenuUI::TogglePoint_BottomRight});
  buttonAudioClip = nullptr;
  // 10.
  applySoundSettings();
  // 11. The three scrolling patterns.
  ownMaterial(MenuBackgroundUI::Pattern.get());
  MenuBackgroundUI::Pattern->texture = battleBackgroundPattern;
  playTheme.clear();
  ownMaterial(VaultUI::TogglePoint_ScrollArea_FakeBg_Pattern.get());
  ownMaterial(LootBoxBackUI::Pattern.get());
  // 12.
  updateTimersCounter = 1.0f;
  updateTimersCount = 1.0f;
  refreshResourcesDelayCount = 0.3f;
  refreshResourcesDelayCounter = -1.0f;
  // Both centrings are set for the frame after this one; gotoShopTab asks for its own in the same
  // way.
  centerShopScrollAreaOnFrame = engine::Time::frameCount() + 1;
  centerVaultScrollAreaOnFrame = engine::Time::frameCount() + 1;
  // 13.
  for (auto& anims : currencyAnims) anims.clear();
  currencySounds.clear();
  // The distance a panel slides in a tab change: one full height of the main menu's root, so that
  // a panel coming in starts just outside it. The sign is chosen there, by which of the two tabs
  // has the higher MenuTab value.
  tweenTabPosY = MainMenuUI::root->rectTransform()->rect().height;
  // Four bar slots, then two panels, the old and the new. Null means that no tween runs there, and
  // the goto operations test for just that, so the menu starts with no switch under way.
  barsClosePosTween.assign(4, nullptr);
  barsOpenPosTween.assign(4, nullptr);
  tabsPosTween.assign(2, nullptr);
  // 14. Covered until the fade of step 30.
  FrontUI::root->gameObject()->setActive(true);
  FrontUI::BlackOverlay->gameObject()->setActive(true);
  FrontUI::BlackOverlay->color = engine::Color(0, 0, 0, 1);
  // 15.-17.
  fillNavigationArrays();
  prepareSettingsLabels();
  updateBookkeeping();
  // 18.
  startCC();
  // 19. The banner stands beside the character's elements.
  if (characterDisplay && characterElements) {
    // Taken out from under the character, the banner no longer follows the character's moves,
    // turns and scaling, and setCharacterElementsPositions can place it by itself. Without a child
    // of this name, bannerDisplay is left as it was.
    if (engine::Transform* banners = characterDisplay->transform()->find("Banners")) {
      bannerDisplay = banners->gameObject();
      banners->setParent(characterElements->transform()->parent());
    }
  }
  // 20.
  canvasStartPositionsFrame = engine::Time::frameCount();
  // 21. Hidden again by the first layout.
  CurrencyAnimUI::root->gameObject()->setActive(true);
  LootBoxBackUI::root->gameObject()->setActive(true);
  LootBoxFrontUI::root->gameObject()->setActive(true);
  lootBoxRevelation.cardsPool.clear();
  lootBoxRevelation.hiddenCardsPool.clear();
  // 22.-25.
  buildVaultTab();
  setUpBattleTabRecords();
  buildShopTab();
  buildProgressTab();
  // 26.
  if (PlayerData::instance->newSeason) {
    FrontUI::root->gameObject()->setActive(true);
    FrontUI::Blur->gameObject()->setActive(true);
    FrontUI::SafeArea_SeasonDialog->gameObject()->setActive(true);
    Services::instance->clearNewSeasonFlag();
  }
  // 27.-29.
  showFirstWinOfTheDay();
  initResources();
  refreshTutorialFlags();
  // 30. Clicks wait for the fade.
  blackOverlayTween = CorvelTween::tweenCol(FrontUI::BlackOverlay.get(), engine::Color(0, 0, 0, 0),
                                            TWEEN_BLACKOVERLAY_DURATION);
  // The same busy count that switchToTab raises for a tab change.
  addToIsDirty();
  // 31.
  BattleMenuUI::TogglePoint_Account_FullInfo_PlayerName->text = PlayerData::instance->displayName;
  // A new player's name is still empty at this point; the provisional one is asked for in step 34.
  onDisplayNameChange();
  // 32.
  buildChestSlots();
  // 33.
  for (const auto& image : DialogsUI::SafeArea_InteractionDialog_Front_PowerupParts_Image_List) ownMaterial(image.get());
  // Each piece gets a material of its own, so a property changed on one does not show on its
  // neighbours.
  for (const auto& image : DialogsUI::SafeArea_InteractionDialog_Front_RoomParts_Image_List) ownMaterial(image.get());
  for (const auto& image : DialogsUI::SafeArea_InteractionDialog_Front_CardImage_Mask_RoomParts_Piece_List) {
    ownMaterial(image.get());
  }
  // 34.
  requestProvisionalName();
  // 35.
  CreditsUI::SafeArea_Version->text =
      "v" + Services::versionString + "\nSDK level: " + std::to_string(NotificationsOS::androidSdkLevel);
  // 36.-37.
  toggleSettingsFeedbackNotifications(false);
  Services::instance->checkForInvite();
  // 38. Music handed over by the match end plays on.
  if (!soundtrack && audioLib) soundtrack = CorvelAudio::play2D(audioLib->Music, 0.0f);
  // 39.
  patternDir = rotateVec2(engine::Vector2(1, 1), 210.0f);
  // 40.-41.
  promptAfterWin();
  // Cleared after promptAfterWin has read it, so that one win prompts once. Cleared any earlier,
  // the prompt would return at once.
  menuParams.lastMatchWon = false;
}

// A save without settings falls back to the defaults of GameSettings. The mixer takes decibel
// levels, so off is a low level and not zero. Without a mixer the dialog's icons are still set,
// one of each enabled and disabled pair being shown.
void Menu::applySoundSettings() {
  const GameSettings settings = PlayerData::instance->disk->settings.value_or(GameSettings{});
  if (masterMixer) {
    masterMixer->setFloat(mixerMusicVolumeId, settings.musicEnabled ? audioDBActive : audioDBInactive);
    masterMixer->setFloat(mixerSfxVolumeId, settings.soundEnabled ? audioDBActive : audioDBInactive);
  }
  showObject(DialogsUI::SafeArea_Settings_Background_ToggleMusic_Enabled.get(), settings.musicEnabled);
  showObject(DialogsUI::SafeArea_Settings_Background_ToggleMusic_Disabled.get(), !settings.musicEnabled);
  showObject(DialogsUI::SafeArea_Settings_Background_ToggleSounds_Enabled.get(), settings.soundEnabled);
  showObject(DialogsUI::SafeArea_Settings_Background_ToggleSounds_Disabled.get(), !settings.soundEnabled);
}

// The arrays are indexed by the buttons' child order, and the tab change looks them up with the
// MenuTab value as index. The order of the children in the scene must therefore match the enum, or
// the wrong button is highlighted.
void Menu::fillNavigationArrays() {
  engine::Transform* buttons = MainMenuUI::SafeArea_Navigation_Bar_Buttons.get();
  engine::Transform* images = MainMenuUI::SafeArea_Navigation_Bar_Images.get();
  const int n = buttons->childCount();
  mainMenu.navigationButtonsTransform.assign(static_cast<std::size_t>(n), nullptr);
  mainMenu.navigationButtonIcons.assign(static_cast<std::size_t>(n), nullptr);
  mainMenu.navigationButtonsTextTransform.assign(static_cast<std::size_t>(n), nullptr);
  mainMenu.navigationButtonsTextTweens.assign(2, nullptr);
  for (int i = 0; i < n; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    engine::Transform* button = buttons->getChild(i);
    mainMenu.navigationButtonsTransform[at] = dynamic_cast<engine::RectTransform*>(button);
    // With fewer images than buttons, the icons left over stay null.
    if (i < images->childCount()) {
      mainMenu.navigationButtonIcons[at] = images->getChild(i)->gameObject()->getComponent<engine::Image>();
    }
    if (engine::Text* label = button->gameObject()->getComponentInChildren<engine::Text>()) {
      mainMenu.navigationButtonsTextTransform[at] = label->rectTransform();
    }
  }
  mainMenu.navigationButtonScaleTweens = {};
  mainMenu.navigationButtonColorTweens = {};
}

// Gives four labels one common size, the smallest that auto-sizing chose for any of them, so that
// each text still fits. Sizes of 28, 24, 30 and 26 all become 24. The dialog is active only while
// it is measured.
void Menu::prepareSettingsLabels() {
  DialogsUI::root->gameObject()->setActive(true);
  DialogsUI::SafeArea_Settings->gameObject()->setActive(true);
  const bool platform = Services::instance->isAuthenticatedWith(AuthenticationProvider::Platform);
  showObject(DialogsUI::SafeArea_Settings_Background_ConnectMain_GPGConnected.get(), platform);
  showObject(DialogsUI::SafeArea_Settings_Background_ConnectMain_GPGDisconnected.get(), !platform);
  const std::array<engine::Text*, 4> labels{
      DialogsUI::SafeArea_Settings_Background_DataPrivacyButton_Text.get(),
      DialogsUI::SafeArea_Settings_Background_ButtonRate_Background_Text.get(),
      DialogsUI::SafeArea_Settings_Background_ButtonCredits_Background_Text.get(),
      DialogsUI::SafeArea_Settings_Background_ConnectMain_Button_Text.get()};
  float smallest = std::numeric_limits<float>::max();
  for (engine::Text* label : labels) {
    // Brings the automatic size up to date before it is read.
    label->forceMeshUpdate();
    if (smallest > label->fontSize) smallest = label->fontSize;
  }
  for (engine::Text* label : labels) {
    // Switched off first, or auto-sizing could replace the common size at the next mesh update.
    label->enableAutoSizing = false;
    label->fontSize = smallest;
  }
  DialogsUI::SafeArea_Settings->gameObject()->setActive(false);
  DialogsUI::root->gameObject()->setActive(false);
}

// What the player owns at the first start counts as seen; the file is written at most once.
void Menu::updateBookkeeping() {
  const PlayerData& player = *PlayerData::instance;
  SaveData& disk = *PlayerData::instance->disk;
  bool changed = false;
  // An empty optional means never recorded, which differs from a recorded empty list; only the
  // first is filled in here.
  if (!disk.lastUnlockedItems) {
    disk.lastUnlockedItems = player.ccSaveData.unlockedItems;
    changed = true;
  }
  if (!disk.lastRoomPuzzles) {
    std::vector<std::string> rooms;
    for (const std::string& puzzle : player.unlockedPuzzles) {
      const std::string lower = lowerCase(puzzle);
      // Keeps room pieces and leaves out combined ones, whatever their case: "Room_A" is kept and
      // "Room_Combine_A" is not. The original spelling is stored.
      if (lower.find("room") != std::string::npos && lower.find("combine") == std::string::npos) rooms.push_back(puzzle);
    }
    disk.lastRoomPuzzles = std::move(rooms);
    changed = true;
  }
  if (!disk.lastRewardedLootBoxes) {
    std::vector<int32_t> ids;
    for (const PlayerDataLootbox& chest : player.lootboxes) ids.push_back(chest.id);
    disk.lastRewardedLootBoxes = std::move(ids);
    changed = true;
  }
  // Unlike the lists above, this one starts empty, so no category counts as seen yet.
  if (!disk.lastSeenShopCategory) {
    disk.lastSeenShopCategory = std::vector<int32_t>();
    changed = true;
  }
  // Here -1 stands for no visit yet. The time stored is 24 * 3600 = 86,400 seconds before now, as
  // if the shop had last been entered a day ago.
  if (disk.lastShopEnterTicks == -1) {
    disk.lastShopEnterTicks = engine::Time::utcNowTicks() - 24 * 3600 * engine::Time::kTicksPerSecond;
    changed = true;
  }
  // This flush also writes the changes made above, so the flag matters only when the ids were
  // there already.
  if (!disk.osNotificationIds) {
    disk.osNotificationIds = std::vector<std::string>();
    SaveData::flush();
  } else if (changed) {
    SaveData::flush();
  }
}

void Menu::requestProvisionalName() {
  const PlayerData& player = *PlayerData::instance;
  // Either an initial name already set or a non-empty name is enough to stop.
  if (player.setInitialDisplayName || !player.displayName.empty()) return;
  const int n = engine::Random::range(10, 999);
  char digits[8];
  // Padded to three digits, so 10 gives "Player #010".
  std::snprintf(digits, sizeof digits, "%03d", n);
  Services::instance->changeDisplayName(std::string("Player #") + digits);
}

// Odd win counts from five on ask for a review while the save has not recorded one; even ones
// show an interstitial ad.
void Menu::promptAfterWin() {
  // Five wins ask for a review, six show an ad, seven ask again; four do nothing. Once the save
  // records a review request, odd counts show nothing at all, not an ad instead.
  const PlayerData& player = *PlayerData::instance;
  if (!menuParams.lastMatchWon || player.matchesWon < 5) return;
  if (player.matchesWon % 2 == 1) {
    if (player.disk->askedForRating) return;
    auto client = std::make_shared<engine::ReviewClient>();
    // The callback holds the client, which keeps it alive after this function returns and until
    // the answer comes. Without review info the attempt is logged and dropped.
    client->requestReviewFlow([client](const std::optional<engine::ReviewInfo>& info, const std::string&) {
      if (!info) {
        engine::log("Failed GooglePlay review");
        return;
      }
      client->launchReviewFlow(*info);
    });
  } else {
    Services::instance->showInterstitialAd();
  }
}
