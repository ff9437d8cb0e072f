// The settings dialog: its opening from the battle tab, its buttons (the account, signing in with
// another account, the sign-out question's confirm, registering, music and sounds, the platform
// game account, rating, the support mail and the credits), and the credits screen's close. Only
// the confirm button chooses a click sound; the front layer's dialogs sound at once.
#include <array>
#include <cstdlib>

#include "backend/analytics.h"
#include "backend/save/save_data.h"
#include "backend/services/init_params.h"
#include "backend/services/services.h"
#include "engine/routine.h"
#include "engine/ui/graphic.h"
#include "framework/audio/corvel_audio.h"
#include "framework/effects/ui_blur.h"
#include "framework/localization/localization.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "platform/url_opener.h"
#include "ui/screens/credits_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/front_ui.h"

namespace {

using D = DialogsUI;

constexpr const char* kDefaultSupportAddress = "support@quorvia-drimmel.example";
constexpr const char* kSupportSubject = "Quorvia Drimmel";
constexpr const char* kSupportBody =
    "Describe your issue here.\nIf you have problems related to your account, leave the account name.\n"
    "Screenshots and/or reproduction steps are helpful.";

template <class T>
bool settingsButton(const engine::Button* button, const engine::Ref<T>& bound) {
  return button && bound && button == bound.get();
}

void showSettingsPart(engine::Component* part, bool shown) {
  if (part) part->gameObject()->setActive(shown);
}

void playNow(const CorvelAudioClipRef& clip) { CorvelAudio::play2D(clip, 0.0f); }

// The front layer's choice between signing in and registering.
void showSignInChoice(const Menu& m) {
  showSettingsPart(FrontUI::root.get(), true);
  showSettingsPart(FrontUI::Blur.get(), true);
  showSettingsPart(FrontUI::SafeArea_Authenticate.get(), true);
  if (m.audioLib) playNow(m.audioLib->DialogOpen);
}

GameSettings& savedSettings() {
  std::optional<GameSettings>& settings = PlayerData::instance->disk->settings;
  return settings ? *settings : settings.emplace();
}

StoredAuthentication& savedAuthentication() {
  std::optional<StoredAuthentication>& authentication = PlayerData::instance->disk->authentication;
  return authentication ? *authentication : authentication.emplace();
}

struct SettingsButton {
  bool (*matches)(engine::Button*);
  void (*act)(Menu&);
};

const std::array<SettingsButton, 11>& settingsButtons() {
  static const std::array<SettingsButton, 11> buttons{{
      // 1. The account: the sign-out question over the settings, or the sign-in choice.
      {[](engine::Button* b) { return settingsButton(b, D::SafeArea_Settings_Background_ConnectMain_Button); },
       [](Menu& m) {
         if (Services::instance->isAuthenticatedWith(AuthenticationProvider::QuorviaId)) {
           m.battleTab.signOutdialog = true;
           m.showInfoDialog(Localization::lookupInDictionary("signOut"),
                            Localization::lookupInDictionary("signOutDescription"));
           return;
         }
         showSignInChoice(m);
         Analytics::clickedSignIn();
       }},
      // 2. Another user-name account: the start-up scene offers its sign-in with the name typed
      // into the register dialog (an empty name rather than none).
      {[](engine::Button* b) { return settingsButton(b, FrontUI::SafeArea_Authenticate_SignIn); },
       [](Menu&) {
         const engine::Text* shown = FrontUI::SafeArea_RegisterDialog_Username_Text.get();
         InitParams::current().switchUsername = shown ? shown->text : std::string();
         Services::instance->logout(true);
       }},
      // 3. The sign-out question's confirm.
      {[](engine::Button* b) { return settingsButton(b, D::SafeArea_InfoDialog_Layout_ActionButton); },
       [](Menu& m) {
         if (m.audioLib) m.buttonAudioClip = m.audioLib->MainNavigationButtonClick;
         Services& services = *Services::instance;
         if (services.isAuthenticatedWith(AuthenticationProvider::QuorviaId)) {
           services.logout(true);
         } else if (services.isAuthenticatedWith(AuthenticationProvider::DeviceId)) {
           showSignInChoice(m);
         }
       }},
      // 4. Registering: the choice gives way to the register dialog at full size.
      {[](engine::Button* b) { return settingsButton(b, FrontUI::SafeArea_Authenticate_Register); },
       [](Menu& m) {
         showSettingsPart(FrontUI::SafeArea_Authenticate.get(), false);
         if (engine::Image* dialog = FrontUI::SafeArea_RegisterDialog.get()) {
           dialog->gameObject()->setActive(true);
           dialog->transform()->setLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
         }
         if (m.audioLib) playNow(m.audioLib->DialogOpen);
       }},
      // 5. Music fades from where the mixer stands, so a second press turns a fade under way.
      {[](engine::Button* b) { return settingsButton(b, D::SafeArea_Settings_Background_ToggleMusic_Button); },
       [](Menu& m) {
         GameSettings& settings = savedSettings();
         const bool old = settings.musicEnabled;
         float current = old ? m.audioDBActive : m.audioDBInactive;
         if (m.masterMixer) m.masterMixer->getFloat(m.mixerMusicVolumeId, current);
         m.settingsDialog.musicVolumeTween = CorvelTween::tweenFloat(current, old ? m.audioDBInactive : m.audioDBActive,
                                                                     Menu::TWEEN_MEDIUM_DURATION);
         showSettingsPart(D::SafeArea_Settings_Background_ToggleMusic_Enabled.get(), !old);
         showSettingsPart(D::SafeArea_Settings_Background_ToggleMusic_Disabled.get(), old);
         settings.musicEnabled = !old;
         SaveData::flush();
       }},
      // 6. Sounds switch at once.
      {[](engine::Button* b) { return settingsButton(b, D::SafeArea_Settings_Background_ToggleSounds_Button); },
       [](Menu& m) {
         GameSettings& settings = savedSettings();
         const bool old = settings.soundEnabled;
         if (m.masterMixer) m.masterMixer->setFloat(m.mixerSfxVolumeId, old ? m.audioDBInactive : m.audioDBActive);
         showSettingsPart(D::SafeArea_Settings_Background_ToggleSounds_Enabled.get(), !old);
         showSettingsPart(D::SafeArea_Settings_Background_ToggleSounds_Disabled.get(), old);
         settings.soundEnabled = !old;
         SaveData::flush();
       }},
      // 7. The platform game account let go: no automatic sign-in with it; the backend's
      // sign-in stays as it is.
      {[](engine::Button* b) { return settingsButton(b, D::SafeArea_Settings_Background_ConnectMain_GPGConnected); },
       [](Menu&) {
         showSettingsPart(D::SafeArea_Settings_Background_ConnectMain_GPGConnected.get(), false);
         showSettingsPart(D::SafeArea_Settings_Background_ConnectMain_GPGDisconnected.get(), true);
         Services::instance->usePlatformAuthToken = false;
         savedAuthentication().skipPlatformAuth = true;
         SaveData::flush();
       }},
      // 8.
      {[](engine::Button* b) { return settingsButton(b, D::SafeArea_Settings_Background_ConnectMain_GPGDisconnected); },
       [](Menu&) { Services::instance->platformConnect(); }},
      // 9.
      {[](engine::Button* b) { return settingsButton(b, D::SafeArea_Settings_Background_ButtonRate_Background); },
       [](Menu& m) {
         Analytics::clickedFeedback();
         engine::UrlOpener::open(m.rateLink);
       }},
      // 10.
      {[](engine::Button* b) { return settingsButton(b, D::SafeArea_Settings_Background_ButtonSupport_Background); },
       [](Menu& m) { engine::UrlOpener::open(Menu::supportMailLink(m.supportAddress)); }},
      // 11.
      {[](engine::Button* b) { return settingsButton(b, D::SafeArea_Settings_Background_ButtonCredits_Background); },
       [](Menu&) { showSettingsPart(CreditsUI::root.get(), true); }},
  }};
  return buttons;
}

}  // namespace

std::string Menu::defaultSupportAddress() {
  const char* setting = std::getenv("QUORVIA_SUPPORT_ADDRESS");
  return setting && *setting ? setting : kDefaultSupportAddress;
}

// The address stands as it is; the subject and the body are escaped.
std::string Menu::supportMailLink(const std::string& address) {
  return "mailto:" + address + "?subject=" + engine::UrlOpener::escape(kSupportSubject) +
         "&body=" + engine::UrlOpener::escape(kSupportBody);
}

void Menu::openSettingsDialog() {
  refreshSettings();
  showSettingsPart(D::root.get(), true);
  if (engine::Button* blur = D::Blur.get()) {
    blur->gameObject()->setActive(false);
    engine::startRoutine(*this, UIBlur::grab(blur->gameObject(), 8));
  }
  showSettingsPart(D::SafeArea_Settings.get(), true);
  tweenDialogOpening(D::SafeArea_Settings.get(), nullptr, nullptr);
  Analytics::clickedSettings();
  if (audioLib) buttonAudioClip = audioLib->MainNavigationButtonClick;
}

void Menu::settingsDialogClick(engine::Button* button) {
  const engine::RectTransform* dialog = D::SafeArea_Settings.get();
  if (!dialog || !dialog->gameObject()->activeSelf()) return;
  for (const SettingsButton& entry : settingsButtons()) {
    if (!entry.matches(button)) continue;
    entry.act(*this);
    return;
  }
}

// The whole credits screen is its close button.
void Menu::creditsBackgroundClick(engine::Button* button) {
  if (settingsButton(button, CreditsUI::SafeArea_Background)) showSettingsPart(CreditsUI::root.get(), false);
}
