#pragma once
// Menu: the controller of the scene "Menu", the main menu between matches. It starts the scene,
// runs the menu's frame, dispatches every click, consumes the backend's request results and
// starts the match search that leads to every match after the tutorial. One class spread over
// files by concern:
//
//   menu_startup.cpp      construction defaults and the start-up sequence, in its order
//   menu_lifecycle.cpp    quit, pause and focus
//   menu_frame.cpp        the frame's step table; the re-layout after a rotation, the battle tab's
//                         lost connection and the name-length counter
//   menu_tweens.cpp       the hand-stepped tween groups and the tab-change sequence
//   menu_clicks.cpp       the click stages, the front layer and the chest reveal's end
//   menu_matchmaking.cpp  Play and Cancel, the match-server packets, the battle panel's slide
//   menu_battle_tab.cpp   the battle tab's records, its chest slots and its badge count
//   menu_results.cpp      the redraw from backend data and the reactions to request results
//   menu_dialogs.cpp      the error screen, the dialog window animation, delayed sounds
//   menu_dialogs_*.cpp    the info and interaction dialogs, the first win, the spinner, and
//                         the battle tab's dialog closing order
//   menu_tabs*.cpp        the goto operations, the tab change, entering and leaving a tab,
//                         the character's places and the banner's scale
//   menu_popup.cpp        the info bubble (popup.h)
//   menu_utilities.cpp    the busy counter, image shakes, the notification intent, safe lookups
//   menu_account.cpp      the sign-in section, the display name and its dialog, the settings
//                         badges and the privacy page
//   menu_settings_clicks.cpp  the settings dialog's opening and buttons, and the credits
//   menu_tutorial.cpp     the tutorial flags and the pointing hand
//   menu_character.cpp    the display character's drag rotation
//   dialogs_system*.cpp   the stacked dialogs and the fillers of their template
//   menu_clock.cpp        the time texts and the once-a-second pass over the menu's clocks
//   menu_currency.cpp     the currency counters, their change labels, flying icons and sounds
//   menu_shakes.cpp       the reward and chest shakes, their clean-up, the vault's pulses
//   cosmetics/chest_rules.cpp, chest_dialog.cpp, chest_slots.cpp
//                         the chest arithmetic on the server's clock, the chest dialog, a slot's tap
//   cosmetics/shop_catalogue.cpp, shop_refresh.cpp
//                         the shop's cards, their refresh, the daily deal and the shop badges
//   cosmetics/progress_tab.cpp, progress_dialogs.cpp
//                         the progress tab's powerups and rooms, their scroll and badges; its
//                         level-up and combine dialogs, info bubbles and clicks
// The calls the menu makes into parts of it that later work builds are declared here and idle,
// each in the file of its concern: menu_tabs.cpp (switching tabs),
// menu_popup.cpp (the info bubble), and the waiting calls of the files above.
//
// The class-wide fields (the currency counters' remembered values, the music, the match end's
// hand-over) outlive the scene; the export of the player's look lives in cosmetics/.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "backend/analytics.h"
#include "backend/prompt_question.h"
#include "backend/save/player_data.h"
#include "backend/services/rewards.h"
#include "backend/services/tables.h"
#include "cosmetics/customise_records.h"
#include "cosmetics/item_category.h"
#include "cosmetics/menu_looks.h"
#include "engine/device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/log.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/scene/templates.h"
#include "engine/ui/selectable.h"
#include "framework/audio/corvel_audio.h"
#include "framework/localization/font_swap.h"
#include "framework/tween/autoplayer.h"
#include "cosmetics/shop_records.h"
#include "menu/currency_anim.h"
#include "menu/menu_records.h"
#include "ui/audio_libs.h"
#include "ui/graphic_lib.h"

namespace engine {
class GameObject;
}  // namespace engine
struct NetFriendlyCode;
class DialogPrefabUI;

class Menu : public engine::Component, public MenuLooks {
 public:
  // Seconds, unless named otherwise.
  static constexpr float ICON_IMAGE_TWEEN_DURATION = 0.1f;
  static constexpr float RENDER_ITEM_ALPHA_CHANGE_SPEED = 7.0f;  // per second
  static constexpr float TIME_FOR_FAKE_LOADING = 0.05f;
  static constexpr float DELAY_BEFORE_TEXTURE_RELEASE = 5.0f;
  static constexpr float TWEEN_VERY_SHORT_DURATION = 0.15f;
  static constexpr float TWEEN_SHORT_DURATION = 0.2f;
  static constexpr float TWEEN_MEDIUM_DURATION = 0.4f;
  static constexpr float TWEEN_LONG_DURATION = 0.6f;
  static constexpr float TWEEN_VERY_LONG_DURATION = 1.1f;
  static constexpr float TWEEN_LONGEST_DURATION = 1.8f;
  static constexpr float ALPHA_TWEEN_DURATION = 0.15f;
  static constexpr float TWEEN_SCALE_DURATION = 0.2f;
  static constexpr float TWEEN_BLACKOVERLAY_DURATION = 1.0f;
  static constexpr int FRAME_STEP_COUNT = 27;

  // Class-wide, kept across scene loads.
  static inline MenuParams menuParams;
  // The menu's music; the match end may hand its own over here.
  static inline CorvelSoundRef soundtrack;
  static inline const engine::Color BLUR_END{0.8f, 0.8f, 0.8f, 1.0f};
  static inline const engine::Color COLOR_GRAY_ROOM_PIECE{130.0f / 255, 130.0f / 255, 130.0f / 255, 130.0f / 255};
  // The currency counters' values while tweening and the amounts taken into account; -1 for none.
  static inline int32_t lastTweeningGems = -1;
  static inline int32_t lastTweeningGold = -1;
  static inline int32_t lastTweeningKeys = -1;
  static inline int32_t lastFinalGems = -1;
  static inline int32_t lastFinalGold = -1;
  static inline int32_t lastFinalKeys = -1;
  static inline bool urlOpened = false;  // the privacy page was opened

  // Construction defaults.
  int centerCCScrollsOnFrame = -1;
  double keyEverySeconds = 3600.0;
  engine::Color unselectedColor{130.0f / 255, 130.0f / 255, 130.0f / 255, 1.0f};
  const engine::Vector3 CHARACTER_DISPLAY_DEFAULT_ROT{0.0f, -15.0f, 0.0f};
  const engine::Vector3 NAVIGATION_BUTTON_SCALE_NORMAL{1.0f, 1.0f, 1.0f};
  const engine::Vector3 NAVIGATION_BUTTON_SCALE_BIG{1.1f, 1.1f, 1.1f};
  const engine::Color COLOR_UNSELECTED{1.0f, 1.0f, 1.0f, 100.0f / 255};
  const engine::Color COLOR_ALPHA_UNSELECTED{0.0f, 0.0f, 0.0f, 100.0f / 255};
  const engine::Color COLOR_GRAY_POWERUP_PIECE{30.0f / 255, 30.0f / 255, 30.0f / 255, 50.0f / 255};
  engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::Portrait;
  // The game's page in the store (setting QUORVIA_RATE_LINK, else the build's).
  std::string rateLink;

  // Scene data.
  std::shared_ptr<FontSwap> fontSwap;
  std::shared_ptr<engine::AudioMixer> masterMixer;
  std::string mixerMusicVolumeId;
  std::string mixerSfxVolumeId;
  float audioDBActive = 0.0f;
  float audioDBInactive = -80.0f;
  std::shared_ptr<engine::Texture> battleBackgroundPattern;
  engine::Ref<FinalMenuAudioLib> audioLib;
  engine::Ref<FinalMenuGraphicLib> graphicsLib;
  // The model the battle and customise tabs show (its CharacterData is MenuLooks::characterData).
  engine::Ref<engine::GameObject> characterDisplay;
  engine::Ref<engine::GameObject> characterElements;
  engine::Ref<engine::Animator> characterAnimator;
  engine::Ref<engine::Button> androidBackButton;  // the back key's click
  engine::Ref<engine::Camera> mainCamera;
  engine::TemplateRef lootBoxButton;     // a chest slot
  engine::TemplateRef lootBoxEmptySlot;  // an empty chest slot
  engine::TemplateRef shopScrollAreaItemButton;      // a shop card
  engine::TemplateRef shopScrollAreaCategoryBorder;  // the header of a shop row
  engine::TemplateRef powerupPuzzleButtonPrefab;  // a powerup of the progress tab
  engine::TemplateRef roomPuzzleButtonPrefab;     // a room of the progress tab
  int customiseItemsScrollPaddingRight = 0;
  int customiseColorsScrollPaddingRight = 0;
  float bannerMinScaleBattle = 1.0f;
  float bannerMaxScaleBattle = 1.0f;
  float backgroundOffsetSpeed = 0.0f;
  int rotationShakeCount = 5;  // rotation steps of one shake
  float chestShakeCount = 0.0f;  // seconds between two shakes
  engine::Vector3 characterDefaultScale{1.0f, 1.0f, 1.0f};
  engine::Vector3 battleBannerPos;
  engine::Quaternion battleBannerRot;
  // The customise tab's: the hidden copy of the character that photographs items (its cameras
  // are its children), the shoes' cameras per body, the thumbnail placeholder, and the neutral
  // look of card pictures (one item id per category and body; entry 0 of the colours the shirt's,
  // entry 3 the skin's).
  engine::Ref<engine::GameObject> characterRender;
  engine::Ref<engine::Camera> shoesCustomiseCameraF;
  engine::Ref<engine::Camera> shoesCustomiseCameraM;
  engine::Ref<engine::Camera> shoesCardCameraF;
  engine::Ref<engine::Camera> shoesCardCameraM;
  std::shared_ptr<engine::Texture> ccSpinner;
  std::vector<int32_t> defaultMaleCustomisationItems;
  std::vector<int32_t> defaultFemaleCustomisationItems;
  std::vector<renderDefaultColors> defaultCustomisationColors;
  // The display character's framing: the whole body, the head and the face zoomed, and the
  // banner stand's place; the background patterns of the general view and of each group.
  engine::Vector3 customiseCharacterPos;
  engine::Vector3 characterHeadZoomPos;
  engine::Vector3 characterHeadZoomScale{1.0f, 1.0f, 1.0f};
  engine::Vector3 characterFaceZoomPos;
  engine::Vector3 characterFaceZoomScale{1.0f, 1.0f, 1.0f};
  engine::Vector3 categoryBannerPos;
  engine::Quaternion categoryBannerRot;
  std::shared_ptr<engine::Texture> customiseBackgroundPattern;
  std::vector<std::shared_ptr<engine::Texture>> customiseCategoriesBackgroundPatterns;  // one per group
  engine::Ref<engine::ParticleSystem> characterRandomEffect;
  // Colour cards: one bottle per palette, named after it, and the camera that photographs them.
  std::vector<engine::Ref<engine::GameObject>> colorBottles;
  engine::Ref<engine::Camera> colorBottleCamera;
  // The tab change's three phases (bars out, panels, bars in), the close-ups' heights, the
  // banner's scale range over the screen's aspect range, and the other tabs' patterns.
  float tabChangeBarCloseSpeed = 0.15f;
  float tabChangeBarSpeed = 0.25f;
  float tabChangeBarOpenSpeed = 0.15f;
  float faceZoomYPos = 0.0f;
  float headZoomYPos = 0.0f;
  float bannerMinAspectRatio = 1.0f;
  float bannerMaxAspectRatio = 2.0f;
  float bannerMinScaleCC = 1.0f;
  float bannerMaxScaleCC = 1.0f;
  std::shared_ptr<engine::Texture> vaultBackgroundPattern;
  std::shared_ptr<engine::Texture> shopBackgroundPattern;
  std::shared_ptr<engine::Texture> progressBackgroundPattern;
  // The chest reveal's card, face-down card and duplicate effect templates, and the chest model.
  engine::TemplateRef lootBoxCardPrefab;
  engine::TemplateRef lootBoxHiddenCardPrefab;
  engine::TemplateRef duplicateCardEffect;
  engine::Ref<LootBoxAnimate> lootBoxAnim;
  // One vault level, and the strip's offset: the first level stands this far in, the others
  // overlap by it.
  engine::TemplateRef vaultButton;
  float vaultButtonOffsetX = 0.0f;
  // Read from the layout's markers with the positions above.
  engine::Vector3 battleCharacterPos;
  engine::Vector3 battleShadowPos;
  engine::Vector3 customiseShadowPos;
  // The currency display's: one flying icon, its progress along the path against its time, and
  // the seconds between two pulses of the vault's status bars.
  engine::TemplateRef currencyPrefab;
  engine::AnimationCurve currencyAnimCurve;
  float pulseTimerCount = 0.0f;

  // State set by the start-up.
  std::unique_ptr<CorvelTween::Autoplayer> twPlayer;
  MenuTabs mainMenu;
  VaultTab vaultTab;
  CustomiseTab customiseTab;
  BattleTab battleTab;
  ShopTab shopTab;
  ProgressTab progressTab;
  LootBoxRevelation lootBoxRevelation;
  SettingsDialog settingsDialog;
  PopupWindow popupWindow;
  TabData activeTab;
  TabData previousTab;
  CorvelAudioClipRef buttonAudioClip;     // the click's sounds, chosen while it is handled
  CorvelAudioClipRef buttonSecondaryClip;
  std::string playTheme;  // the theme of the last match found
  float updateTimersCounter = 1.0f;  // game time of the last timer pass; -1 stops them
  float updateTimersCount = 1.0f;
  float refreshResourcesDelayCount = 0.3f;
  float refreshResourcesDelayCounter = -1.0f;
  int centerShopScrollAreaOnFrame = -1;
  int centerVaultScrollAreaOnFrame = -1;
  int centerProgressScrollAreaOnFrame = -1;
  int canvasStartPositionsFrame = -1;   // the first layout's frame mark; -1 once served
  int canvasUpdatePositionsFrame = -1;  // a rotation's re-layout mark; -1 when none is pending
  std::array<std::vector<CurrencyAnim>, 3> currencyAnims;  // flying gems, gold, keys
  std::shared_ptr<CorvelTween::TweenFloat> currencyAnimDisplayTween;  // keeps the change labels shown
  std::vector<CorvelAudioClipRef> currencySounds;
  CorvelSoundRef playingCurrencySound;  // the queued sound now playing
  std::shared_ptr<CorvelTween::TweenFloat> gemsAmountTween;  // the counters' run to the new amounts
  std::shared_ptr<CorvelTween::TweenFloat> goldAmountTween;
  float tweenTabPosY = 0.0f;
  AnchorTweens barsClosePosTween;
  AnchorTweens barsOpenPosTween;
  AnchorTweens tabsPosTween;
  engine::Ref<engine::GameObject> bannerDisplay;
  std::shared_ptr<CorvelTween::TweenImgCol> blackOverlayTween;  // the opening fade from black
  std::shared_ptr<CorvelTween::TweenRot> frontUISpinnerTween;
  std::shared_ptr<CorvelTween::TweenPos> characterPosTween;
  std::shared_ptr<CorvelTween::TweenPos> characterShadowPosTween;
  std::shared_ptr<CorvelTween::TweenScale> characterScaleTween;
  std::shared_ptr<CorvelTween::TweenRot> characterRotTween;
  int activeGeneralCategoryIndex = 0;  // the customise tab's group; 4 is the banners
  std::shared_ptr<ItemRewards> firstWinOfTheDayAward;  // waits behind the info dialog
  std::optional<MenuUIItem> dialogItem;  // the item the interaction dialog shows
  engine::Vector2 patternDir;
  bool checkOSNotification = false;  // a tapped notification waits for the dialogs to close
  PromptQuestion promptQuestion = PromptQuestion::None;
  bool confirmedRng = false;
  bool androidBackButtonConsumed = false;
  bool joinLobbyRequestSent = false;  // the match request went out on this connection
  bool joinFriendlyLobby = false;
  std::string joinFriendlyCode;
  // A found match went to the match start: later packets are left queued for it and the room.
  bool matchFound = false;
  bool hasTutorialLootbox = false;
  bool openedFirstVaultLevel = false;
  // The deal's end last acted on, so one expiry is acted on once (unset until then).
  std::optional<int64_t> dailyDealEndHandled;
  // Shop and progress scroll contents' base right padding, read from their layouts at start.
  int shopScrollPaddingRight = 0;
  int progressScrollPaddingRight = 0;

  // The customise tab's state, built by startCC.
  engine::Ref<engine::Animator> renderCharacterAnimator;
  engine::Ref<engine::Button> entryRoot;  // the item slot template
  engine::Ref<engine::Button> colorRoot;  // the swatch template
  std::vector<engine::Ref<engine::Button>> categoryButtons;  // in category order
  std::vector<CC_UI_Item> uiItems;
  std::vector<std::shared_ptr<engine::RenderTexture>> uiItemsRenderTextures;  // one per slot
  std::vector<CC_UI_Color> uiColors;
  std::vector<ItemNotification> newItems;
  std::vector<RenderItem> itemsToRender;
  std::vector<TemporaryTexture> unusedTextures;
  std::vector<CC_ID> oppositeGenderItemIds;  // what a gender switch puts on, per category
  int activeCategoryIndex = 0;
  int beardCategoryIndex = 0;
  int beardSwapCategoryIndex = 0;
  CorvelAudioClipRef customisationAudioClip;
  bool reloadItemRendersFlag = false;
  int nextItemToRenderIndex = 0;
  float lastRenderTime = 0.0f;
  int customiseItemsRenderFrame = 0;

  // Sees every frame step with whether its guard let it run; empty in the game.
  std::function<void(int step, bool ran)> stepObserver;

  template <class V>
  void fields(V& v) {
    v("fontSwap", fontSwap);
    v("masterMixer", masterMixer);
    v("mixerMusicVolumeId", mixerMusicVolumeId);
    v("mixerSfxVolumeId", mixerSfxVolumeId);
    v("audioDBActive", audioDBActive);
    v("audioDBInactive", audioDBInactive);
    v("battleBackgroundPattern", battleBackgroundPattern);
    v("audioLib", audioLib);
    v("graphicsLib", graphicsLib);
    v("characterDisplay", characterDisplay);
    v("characterElements", characterElements);
    v("characterAnimator", characterAnimator);
    v("androidBackButton", androidBackButton);
    v("mainCamera", mainCamera);
    v("lootBoxButton", lootBoxButton);
    v("lootBoxEmptySlot", lootBoxEmptySlot);
    v("shopScrollAreaItemButton", shopScrollAreaItemButton);
    v("shopScrollAreaCategoryBorder", shopScrollAreaCategoryBorder);
    v("powerupPuzzleButtonPrefab", powerupPuzzleButtonPrefab);
    v("roomPuzzleButtonPrefab", roomPuzzleButtonPrefab);
    v("customiseItemsScrollPaddingRight", customiseItemsScrollPaddingRight);
    v("customiseColorsScrollPaddingRight", customiseColorsScrollPaddingRight);
    v("bannerMinScaleBattle", bannerMinScaleBattle);
    v("bannerMaxScaleBattle", bannerMaxScaleBattle);
    v("backgroundOffsetSpeed", backgroundOffsetSpeed);
    v("rotationShakeCount", rotationShakeCount);
    v("chestShakeCount", chestShakeCount);
    v("characterDefaultScale", characterDefaultScale);
    v("battleBannerPos", battleBannerPos);
    v("battleBannerRot", battleBannerRot);
    v("characterRender", characterRender);
    v("shoesCustomiseCameraF", shoesCustomiseCameraF);
    v("shoesCustomiseCameraM", shoesCustomiseCameraM);
    v("shoesCardCameraF", shoesCardCameraF);
    v("shoesCardCameraM", shoesCardCameraM);
    v("ccSpinner", ccSpinner);
    v("defaultMaleCustomisationItems", defaultMaleCustomisationItems);
    v("defaultFemaleCustomisationItems", defaultFemaleCustomisationItems);
    v("defaultCustomisationColors", defaultCustomisationColors);
    v("customiseCharacterPos", customiseCharacterPos);
    v("characterHeadZoomPos", characterHeadZoomPos);
    v("characterHeadZoomScale", characterHeadZoomScale);
    v("characterFaceZoomPos", characterFaceZoomPos);
    v("characterFaceZoomScale", characterFaceZoomScale);
    v("categoryBannerPos", categoryBannerPos);
    v("categoryBannerRot", categoryBannerRot);
    v("customiseBackgroundPattern", customiseBackgroundPattern);
    v("customiseCategoriesBackgroundPatterns", customiseCategoriesBackgroundPatterns);
    v("characterRandomEffect", characterRandomEffect);
    v("colorBottles", colorBottles);
    v("colorBottleCamera", colorBottleCamera);
    v("tabChangeBarCloseSpeed", tabChangeBarCloseSpeed);
    v("tabChangeBarSpeed", tabChangeBarSpeed);
    v("tabChangeBarOpenSpeed", tabChangeBarOpenSpeed);
    v("faceZoomYPos", faceZoomYPos);
    v("headZoomYPos", headZoomYPos);
    v("bannerMinAspectRatio", bannerMinAspectRatio);
    v("bannerMaxAspectRatio", bannerMaxAspectRatio);
    v("bannerMinScaleCC", bannerMinScaleCC);
    v("bannerMaxScaleCC", bannerMaxScaleCC);
    v("vaultBackgroundPattern", vaultBackgroundPattern);
    v("shopBackgroundPattern", shopBackgroundPattern);
    v("progressBackgroundPattern", progressBackgroundPattern);
    v("lootBoxCardPrefab", lootBoxCardPrefab);
    v("lootBoxHiddenCardPrefab", lootBoxHiddenCardPrefab);
    v("duplicateCardEffect", duplicateCardEffect);
    v("lootBoxAnim", lootBoxAnim);
    v("vaultButton", vaultButton);
    v("vaultButtonOffsetX", vaultButtonOffsetX);
    v("currencyPrefab", currencyPrefab);
    v("currencyAnimCurve", currencyAnimCurve);
    v("pulseTimerCount", pulseTimerCount);
  }

  Menu();

  // True once the start-up has run to its end; until then (and after a start-up that failed)
  // the menu does nothing.
  bool startedUp() const { return startedUp_; }

  // Start-up and hooks (menu_startup.cpp, menu_lifecycle.cpp).
  static engine::Vector2 rotateVec2(const engine::Vector2& v, float degrees);

  // The frame (menu_frame.cpp).
  struct FrameStep {
    int step;
    bool (*guard)(const Menu&);
    void (*run)(Menu&);
  };
  static const std::array<FrameStep, FRAME_STEP_COUNT>& frameSteps();
  void relayout();
  void checkLostConnection();
  void updateNameLengthCounter();

  // Tween groups (menu_tweens.cpp).
  void stepTweensA();
  void stepTabChange();
  void stepTweensB();
  void stepTweensC();

  // Clicks (menu_clicks.cpp).
  void onButtonClick(engine::Button* button);
  bool isAndroidBackButton(const engine::Button* button);
  // The end of a chest reveal, once its last card is open.
  void endChestReveal();

  // Matchmaking (menu_matchmaking.cpp).
  void playButtonClick();
  void cancelMatchSearch();
  void readNetPackets();
  void toggleBattleTab(bool close);

  // Friendly games (menu_friendly_games.cpp): a code asked of the match server or typed, one
  // taken from an invite link, and the code shared.
  void playFriendly(const std::optional<std::string>& code);
  void checkAndJoinFriendlyGames();
  void shareCode();
  // FRIENDLY_CODE: the match server's code for the lobby asked for.
  void showFriendlyCode(const NetFriendlyCode* data);
  // The play-with-friends dialog: its opening, and its make-a-code and join buttons.
  void openPlayWithFriends();
  void playWithFriendsClick(engine::Button* button);

  // The battle tab (menu_battle_tab.cpp).
  void setUpBattleTabRecords();
  void buildChestSlots();
  void refreshNotificationsBattle();
  void refreshBattleTabBadgeAndName();

  // Backend results (menu_results.cpp).
  void serverRefresh();
  void consumeServicesRequestResult();
  static int64_t safeTicks(int64_t ticks);

  // Dialogs (menu_dialogs.cpp).
  void showErrorDialog(const std::string& logError);
  void closeErrorDialog();
  void tweenDialogOpening(engine::RectTransform* dialogRoot, engine::RectTransform* buttonLayout,
                          engine::RectTransform* lootBoxGoldLayout);
  void tweenDialogClosing(engine::RectTransform* dialogMainImage);
  void delaySound(const CorvelAudioClipRef& audio, float delay);
  // The info and interaction dialogs, the busy spinner, and the battle tab's dialog closing
  // (menu_dialogs_info.cpp, menu_dialogs_interaction.cpp, menu_dialogs_closing.cpp).
  void showInfoDialog(const std::string& name);
  void showInfoDialog(const std::string& name, const std::string& description);
  void showInfoDialog(const std::string& name, const std::shared_ptr<engine::Sprite>& sprite);
  void showInfoDialog(const MenuUIItem& itemData, DialogAction action);
  void showInteractionDialog(const MenuUIItem& itemData, DialogAction action, bool showInfoButton);
  void closeInfoDialog();
  void closeInteractionDialog();
  void showLoadingSpinner();
  void hideLoadingSpinner();
  // The battle tab's dialogs close one at a time, the first open one in a fixed order, by a
  // close button, the blur or the back key (whose press the test takes).
  bool closesBattleTabDialog(engine::Button* button);
  void closeBattleTabDialog();

  // Utilities (menu_utilities.cpp).
  void addToIsDirty();
  void removeFromIsDirty();
  void animateImageShaking(engine::RectTransform* imageRectTranform, ScaleTweens& scaleTweens, RotTweens& rotTweens);
  void checkOSNotificationIntent();
  template <class T, std::size_t N>
  T safeAt(const std::array<T, N>& array, int index, const std::string& log) const;
  template <class T>
  T safeAt(const std::vector<T>& list, int index, const std::string& log) const;
  template <class Map>
  typename Map::mapped_type safeAt(const Map& dict, const typename Map::key_type& key, const std::string& log) const;

  // Account and settings (menu_account.cpp).
  void onDisplayNameChange();
  void toggleSettingsFeedbackNotifications(bool active);
  void privacyInit();
  static void onPrivacyButtonClick(engine::Button* button);
  static void privacyApplicationFocus(bool hasFocus);
  void refreshSettings();
  // The change-name dialog, the rule a new name meets and its action (link 6 of the battle
  // tab); the privacy address's two answers.
  static constexpr int NAME_CHANGE_GEMS = 5;
  static bool nameChangeCostsGems();
  void showDisplayNameDialog(bool force);
  static bool isUsernameValid(const std::string& username);
  void changeNameClick();
  static void openUrl(const std::string& url);
  static void onFailure(const std::string& reason);

  // The settings dialog (menu_settings_clicks.cpp): its opening, its buttons while it shows, the
  // credits screen's close, and the support mail (the address a setting, QUORVIA_SUPPORT_ADDRESS).
  std::string supportAddress = defaultSupportAddress();
  static std::string defaultSupportAddress();
  static std::string supportMailLink(const std::string& address);
  void openSettingsDialog();
  void settingsDialogClick(engine::Button* button);
  void creditsBackgroundClick(engine::Button* button);

  // Tutorial (menu_tutorial.cpp).
  void refreshTutorialFlags();
  void updateTutorial();
  // The hand's last decision: the rule that decided ('A' to 'D') and its target, null for none.
  char tutorialRule = 0;
  engine::Ref<engine::RectTransform> tutorialTarget;

  // Time texts and the menu's clocks (menu_clock.cpp).
  static std::string getTimeFormatted(int64_t ticks, bool truncateZeros);
  static std::string formatTimespan(int64_t ticks, bool truncateZeros);
  void updateTimers();

  // Tabs (menu_tabs.cpp; the entries and leaves in menu_tabs_entries.cpp, the character's
  // places and the banner's scale in menu_tabs_layout.cpp).
  void switchToTab(const TabData& newTab);
  void gotoVaultTab();
  void gotoCustomiseTab();
  void gotoBattleTab();
  void gotoShopTab(ItemCategoryId category);
  void gotoProgressTab();
  void setCharacterElementsPositions();
  void applyBannersScale(float minScale, float maxScale);

  // Customisation: the set-up (cosmetics/customise_setup.cpp), the thumbnails and the texture
  // pool (cosmetics/item_thumbnails.cpp), the new-item marks (cosmetics/customise_notifications.cpp).
  void startCC();
  void assignRenderCamerasToCategories(engine::GameObject* characterRoot);
  std::vector<engine::Ref<engine::Button>> getCategoryButtons(engine::Transform* root);
  void matchCategoriesWithButtons();
  void sortCategoryButtons();
  std::vector<CC_UI_Item> instantiateUIItems();
  std::vector<CC_UI_Color> instantiateUIColors();
  void assignShoesCamera(engine::Camera* customiseCamera, engine::Camera* cardCamera);
  void storeOppositeGenderIdFor(int categoryIndex, bool onLoad);
  void storeOppositeGenderIdFor(const CC_Category& category, bool onLoad);
  void loadCharacterData();
  void renderCharacter(bool items, bool color, bool ui);
  void syncBeardTabButton();
  void updateCCUI();
  CC_Category& getActiveCategory();
  CC_Category& getActiveRenderCategory();
  void setNewDefaultSkinColor(int index);  // cosmetics/item_cards.cpp

  void reloadItemRenders();
  // The rebuild of the thumbnails a re-render asked for; the tab's frame runs it.
  void rebuildItemRenders();
  void createRenderItemList();
  void renderNextItemInCategory();
  // The placeholders' turn and the fresh thumbnails' fade-in, once per frame of the tab.
  void stepItemRenderSlots();
  std::shared_ptr<engine::RenderTexture> createTextureAndRender(engine::Camera* camera, int width, int height);
  std::shared_ptr<engine::RenderTexture> grabRenderTexture(int width, int height);
  void releaseRenderTexture(const std::shared_ptr<engine::Texture>& texture);
  void updateRenderTextures();

  void refreshNotificationsCustomise();
  void updateCustomiseNotifications();
  void setCategoryItemsNotificationsToSeen();

  // The tab's clicks, its frame and the look sent on leaving it (cosmetics/customise_clicks.cpp).
  void onButtonClickCC(engine::Button* button);
  void askForRandomLook();
  void updateCC();
  void openGeneralCategory(int group);
  void closeGeneralCategory();
  void updateActiveCategoryItems();
  static void connectLinkedColorIndices(std::vector<CC_Category>& categories, const CC_Category& updated);
  void toggleGender();
  void randomizeCC();
  void randomizeItems();
  void saveCharacterChanges();
  CC_UI_Item* getUI_ItemFromGO(engine::GameObject* object);
  int getUIColorIndexFromGO(engine::GameObject* object);
  void centerCCScrolls();
  // Debug looks the game's flow never calls (cosmetics/debug_looks.cpp).
  void DEBUG_equipPuzzleSet(int setIndex);
  void DEBUG_showNextBanner();
  void DEBUG_showPrevBanner();
  void stepWornBanner(int step);

  // Card pictures and the card job (cosmetics/item_cards.cpp).
  std::shared_ptr<engine::RenderTexture> renderItemImage(CC_ID ccItemId, bool renderFemaleGender, bool isCardImage,
                                                         std::string& categoryName, bool& isColor);
  void setCustomiseItemsCards();
  void renderShopCardsPass(bool femalePass);
  void refreshCustomiseItemsAccordingToGender();

  // The display character's drag rotation (menu_character.cpp): a press on it starts the
  // tracking, step 5 runs the drag, the release (a spin, or on the Battle tab a tap opening the
  // customise tab) and the spin.
  std::optional<CharRotTracking> rotTracking;
  engine::Vector2 lastFrameTouchPos;
  std::shared_ptr<CorvelTween::TweenFloat> rotPerSecondTween;  // degrees per second
  void updateCharacterRotation();
  // A press at that screen position; it counts when the menu camera's ray hits the character first.
  void characterPress(const engine::Vector2& position);

  // Shop: the catalogue and the tab's construction (cosmetics/shop_catalogue.cpp); the cards'
  // refresh, the daily deal, the scroll, the badges and the tab's entry and clicks
  // (cosmetics/shop_refresh.cpp).
  using PowerupCounter = std::map<std::string, int32_t>;
  void buildShopTab();
  // Titles the category, lists its goods and makes their cards, numbered on from the counter.
  void fillShopCategory(TabCategory& category, int32_t& shopItemsCounter);
  // The pieces of the room set of that name (a fresh list; empty when there is none).
  std::vector<std::shared_ptr<engine::Sprite>> getPuzzlePiecesSprites(const std::string& puzzleName) const;
  void refreshShopUI();
  // The piece count a powerup piece card shows; the counters belong to one pass over the cards.
  int32_t powerupLevel(const std::string& puzzleName, bool owned, PowerupCounter& ownedCounter,
                       PowerupCounter& notOwnedCounter) const;
  int32_t getPowerupLevelColorIndex(const std::string& puzzleName) const;
  void refreshDailyDealTimer();
  // The deal's end minus the UTC time now, in ticks (negative once it is over or unset).
  int64_t dailyDealTimeLeft() const;
  void updateShopTimers();
  void updateShopScrollArea();
  void centerShopScrollArea();
  void shopCategoryButtonsColorChange();
  void refreshNotificationsShop();
  // Opening the tab: the visit is remembered (UTC) and the cards refreshed.
  void enterShopTab();
  // A category button: the list stops and centres on it next frame. True when the selection changed.
  bool shopCategoryClick(int index);
  // A card: one not owned marks its category seen (once) and refreshes the badges; an owned card is
  // ignored (false).
  bool shopCardClick(int categoryIndex, int itemIndex);
  // The shop tab's click stage (menu_shop_clicks.cpp): categories, cards, closing, purchases.
  void shopTabClick(engine::Button* button);
  // The dialog (or the bubble) of a card not owned.
  void shopCardOpen(const MenuUIItem& card);
  // A chest card's price as the chest dialog's cost, clamped into its range.
  static int32_t chestCardCost(int64_t priceAmount);
  // A cosmetic made for the other body than the character's.
  static bool cannotWear(const MenuUIItem& card, bool characterIsFemale);

  // Chests (the shakes in menu_shakes.cpp; the slots' rebinding in menu_battle_tab.cpp; the reveal's start in
  // cosmetics/lootbox_reveal.cpp).
  void refreshBattleTabLootBoxes();
  // Reveals the backend's reward set of that index.
  void showLootBox(int index);
  // Reveals any reward set: the rarity picks the chest, its sound and the gem card's tier; gold
  // and gems above 0 add their cards.
  void showLootBox(const ItemRewards& rewards, int rarity, int bonusGold, int gemsGiven);
  void updateChestShakes();
  void cleanUpChestShakes();

  // The chest rules (cosmetics/chest_rules.cpp). Chest moments are on the server's clock: every
  // comparison goes through ticksUntilServerMoment, the local UTC clock against the moment plus
  // Services::serverTimeDelta.
  static int64_t ticksUntilServerMoment(int64_t serverTicks);
  // The first chest kind of that rarity the server listed; null when it listed none.
  static const LootboxConfig* lootboxConfigOf(int rarity);
  static int lootboxOpeningTime(const PlayerDataLootbox& lootbox);  // seconds
  static int skipLootboxTimerCost(const PlayerDataLootbox& lootbox);  // gems
  static std::pair<int, int> adjustedLootboxGoldRange(const LootboxConfig& lootbox);

  // The chest dialog (cosmetics/chest_dialog.cpp). A cost of -1 asks for the selected chest's
  // skip cost.
  void showLootBoxDialog(const PlayerDataLootbox& lootBoxData, DialogAction action, int cost,
                         bool showReduceTimeButton);
  void closeLootBoxDialog(bool tweenBlur, bool tweenWindow);

  // A tap on a chest slot (cosmetics/chest_slots.cpp): a ready chest opens at once, any other
  // may show the dialog with the action that fits.
  struct LootBoxTap {
    bool openAtOnce = false;
    DialogAction action = DialogAction::None;
    bool showReduceTimeButton = false;
    bool opensDialog = false;
  };
  static LootBoxTap lootBoxTapAction(const PlayerDataLootbox& chest, int slot, int tickingLootBoxId,
                                     bool hasTutorialLootbox);
  // The same for a slot of the battle tab; a slot it does not have does nothing.
  LootBoxTap lootBoxTapAction(int slot) const;

  // The battle tab's chest clicks (menu_chest_clicks.cpp): the chest dialog's action and video
  // buttons, and a tap on a chest slot.
  void lootBoxDialogActionClick();
  void lootBoxDialogVideoClick();
  void lootBoxSlotClick(engine::Button* button);

  // Vault: the levels' construction is in menu_vault.cpp, the reward shakes and pulses in
  // menu_shakes.cpp; the rest is in cosmetics/vault.cpp.
  void buildVaultTab();
  void refreshVaultUI();
  void setVaultFakeBackground();
  void centerVaultScrollArea(bool animate);
  void refreshNotificationsVault();
  void updateVaultRewardShakes();
  void updateVaultPulses();
  void updateVaultKeyBars();
  void cleanUpVaultShakes();
  // The level element of that index; null (logged) when there is none.
  VaultButton* vaultElement(int index) const;
  int vaultElementCount() const;
  void SetVaultRewardImage(VaultButton& element, const VaultRewardConfig& data);
  void refreshVaultElement(int index);
  void updateVaultElement();
  // Opening the tab: the levels caught up with the last visit, the key bars at rest or filling
  // from the last visit's keys, the visit remembered.
  void enterVaultTab();
  void updateVaultKeysBars(int lastLevel, int lastKeys);
  void animateVaultKeyBars(int lastLevel, int newKeys, int newLevel);
  void animateVaultButton();
  void SetVaultShakeTweenLists();
  // The horizontal scroll position that shows the furthest reached level.
  float vaultCentringTarget() const;
  // The reached rewards not claimed yet (what the navigation button's badge counts).
  int unclaimedVaultRewards() const;
  // A tap on a level's basic or premium reward.
  void vaultRewardTap(int level, bool premium);
  void showVaultDialog(VaultButton& level, const VaultRewardConfig& rewardData, DialogAction dialogAction);
  // The category name of a cosmetic reward's item; empty (warned) when its code names none.
  std::string vaultCosmeticCategory(const VaultRewardConfig& reward) const;
  MenuUIItem vaultDialogItem(const VaultButton& level, const VaultRewardConfig& rewardData) const;
  // The action button of the vault's dialog: claims an openable reward, sends a reward of a level
  // not reached yet to the shop's keys, does nothing for a claimed one. True when the dialog closes.
  bool vaultDialogAction();
  // The vault tab's click stage (menu_vault_clicks.cpp): rewards, the dialogs' actions, closing.
  void vaultTabClick(engine::Button* button);

  // Progress: the tab's construction, refresh, scroll, category colours and badges
  // (cosmetics/progress_tab.cpp).
  void buildProgressTab();
  // One powerup row of the colour: 0 purple, 1 green, 2 red.
  void powerupsProgressInit(int colorIndex);
  void refreshProgressUI();
  void updateProgressScrollArea();
  void centerProgressScrollArea();
  void progressCategoryButtonsColorChange();
  // After a category button changed the selection.
  void progressCategoryChange();
  void refreshNotificationsProgress();
  // The owned room pieces become the seen ones when their number changed.
  void updateProgressRoomPuzzlePieces();
  // The texture of that piece of the room set of that name; null when there is none.
  std::shared_ptr<engine::Texture> getPuzzlePieceTexture(const std::string& puzzleName, int pieceIndex) const;
  // Opening the tab.
  void enterProgressTab();

  // Progress: the level-up and combine dialogs, the info bubbles and the tab's clicks
  // (cosmetics/progress_dialogs.cpp).
  // Draws the element's level icons; icons the next level adds pulse when blinking is shown.
  // True when an icon is shown.
  bool showPowerupLevelupAnimation(PowerupElement& element, std::span<const engine::Ref<engine::Image>> iconImagesList,
                                   std::span<const engine::Ref<engine::Image>> lockImagesList, bool showBlinking);
  void powerupLevelUpClick(PowerupElement& element);
  // The info bubble of the element at that place of the rows.
  void powerupInfoClick(std::size_t row, std::size_t slot);
  void setAndOpenPuzzleCombinationDialog(const PuzzleButton& puzzleData);
  void roomInfoClick(std::size_t index);
  // The info dialog's action: the selected offer bought with gold, or the coin packs when short.
  void progressDialogBuyClick();
  // The progress tab's click stage.
  void progressTabClick(engine::Button* button);

  // Currency display (menu_currency.cpp).
  static std::string formatCurrency(int32_t amount);
  void initResources();
  void setResourcesAnimations();
  // The change label of gems or gold, its sound queued and its timer started.
  void showAmountCurrency(int32_t amount, CurrencyType currencyType);
  // About the square root of the amount in icons flying to the currency's counter.
  void animateCurrency(int32_t amount, CurrencyType currencyType);
  engine::Vector2 calcBezeirPos(engine::Vector2 startPos, engine::Vector2 endPos, engine::Vector2 controlPos,
                                float t) const;
  void updateCurrencyAnimations();

  // The first win of the day's dialog (menu_dialogs_info.cpp).
  void showFirstWinOfTheDay();

  // The fillers of one copy of the stacked dialogs' template (menu/dialogs_system_fillers.cpp;
  // the chest panel in menu/dialogs_system_chest.cpp). No screen of the menu opens such a dialog.
  struct ActionButtonVisual {
    std::string text;
    engine::Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color textOutlineColor{1.0f, 1.0f, 1.0f, 1.0f};
    DialogAction action = DialogAction::None;
  };
  void setInfoDialogVisuals(DialogPrefabUI& dialog, const std::string& title, const std::string& description,
                            const std::shared_ptr<engine::Sprite>& mainSprite,
                            std::span<const ActionButtonVisual> buttonsVisual);
  // One look per shown action button; looks past them are ignored, missing ones leave the button.
  void setActionButtons(DialogPrefabUI& dialog, std::span<const ActionButtonVisual> buttonsVisual);
  void setInteractionDialog(DialogPrefabUI& dialog, const MenuUIItem& itemData,
                            std::span<const ActionButtonVisual> buttonsVisual);
  void setPowerupDialog();
  void setChangeNameDialog();
  void setSettingsDialog();
  void setLootBoxDialog(DialogPrefabUI& dialog, const PlayerDataLootbox& lootBoxData,
                        std::span<const ActionButtonVisual> buttonsVisual);

  // Clears the class-wide counters (a log-out that forgets the account).
  static void clearStatic();

 protected:
  void start() override;
  void update() override;
  void onApplicationQuit() override;
  void onApplicationPause(bool paused) override;
  void onApplicationFocus(bool hasFocus) override;

 private:
  void runStartUp();
  void applySoundSettings();
  void fillNavigationArrays();
  void prepareSettingsLabels();
  void updateBookkeeping();
  void requestProvisionalName();
  void promptAfterWin();
  void logSafeAtMiss(const std::string& message) const;

  bool startedUp_ = false;
};
ENGINE_DECLARE_COMPONENT(Menu)

template <class T, std::size_t N>
T Menu::safeAt(const std::array<T, N>& array, int index, const std::string& log) const {
  if constexpr (N == 0) {
    logSafeAtMiss("Zero len array access for " + log);
    return T{};
  } else if (index < 0) {
    logSafeAtMiss("Neg index array access for " + log);
    return array[0];
  } else if (static_cast<std::size_t>(index) >= N) {
    logSafeAtMiss("Out of range array access for " + log);
    return array[0];
  } else {
    return array[static_cast<std::size_t>(index)];
  }
}

template <class T>
T Menu::safeAt(const std::vector<T>& list, int index, const std::string& log) const {
  if (list.empty()) {
    logSafeAtMiss("Zero len list access for " + log);
    return T{};
  }
  if (index < 0) {
    logSafeAtMiss("Neg index list access for " + log);
    return list.front();
  }
  if (static_cast<std::size_t>(index) >= list.size()) {
    logSafeAtMiss("Out of range list access for " + log);
    return list.front();
  }
  return list[static_cast<std::size_t>(index)];
}

template <class Map>
typename Map::mapped_type Menu::safeAt(const Map& dict, const typename Map::key_type& key,
                                       const std::string& log) const {
  auto found = dict.find(key);
  if (found != dict.end()) return found->second;
  logSafeAtMiss("Dict lookup with no result for " + log);
  return typename Map::mapped_type{};
}
