// The settings dialog against the real scene: its opening from the battle tab, the account
// button and the sign-out question's confirm by account, signing in with another account,
// registering, the music fade and the sound switch, the platform account, rating, the support
// mail, the credits, and that its buttons do nothing while it is not shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "backend/services/init_params.h"
#include "framework/localization/localization.h"
#include "platform/url_opener.h"
#include "tests/support/analytics_lines.h"
#include "tests/support/menu_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/credits_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/front_ui.h"

namespace {

using D = DialogsUI;

class MenuSettingsTest : public testing_support::MenuSceneTest {
 protected:
  // The menu with the settings dialog opened by its button.
  Menu* opened() {
    Menu* m = start();
    endFade();
    m->onButtonClick(BattleMenuUI::TogglePoint_TopRight_Currency_Settings_Button.get());
    capture.clear();
    log.clear();
    return m;
  }
  static bool shown(const engine::Component* component) { return component->gameObject()->activeSelf(); }
  static void signIn(AuthenticationProvider provider) { Services::instance->authenticatedWith = providerBits(provider); }
  static float mixer(const Menu& m, const std::string& parameter) {
    float value = 1.0f;
    EXPECT_TRUE(m.masterMixer->getFloat(parameter, value));
    return value;
  }
  static bool sent(const std::string& event) {
    const std::vector<std::string> names = testing_support::analyticsNames();
    return std::find(names.begin(), names.end(), event) != names.end();
  }
  std::vector<std::string> openedUrls() const {
    std::vector<std::string> lines;
    std::ifstream in(dir.path() / engine::UrlOpener::FILE_NAME);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  testing_support::SoundCapture capture;
};

TEST_F(MenuSettingsTest, TheSettingsButtonOpensTheDialogWithItsSignInSection) {
  Menu* m = start();
  endFade();
  PlayerData::instance->username = "ada";
  signIn(AuthenticationProvider::QuorviaId);
  testing_support::SoundCapture sounds;
  m->onButtonClick(BattleMenuUI::TogglePoint_TopRight_Currency_Settings_Button.get());
  EXPECT_TRUE(shown(D::root.get()));
  EXPECT_TRUE(shown(D::SafeArea_Settings.get()));
  EXPECT_EQ(D::SafeArea_Settings_Background_ConnectMain_Username->text, "ada");
  EXPECT_EQ(m->mainMenu.windowTweeningRectTransform.get(), D::SafeArea_Settings.get());
  EXPECT_TRUE(sent("ClickedSettings"));
  EXPECT_NE(std::find(sounds.played().begin(), sounds.played().end(), "MainNavigationButtonClick"), sounds.played().end());
}

// A user-name account is asked whether to sign out, over the settings; any other sees the sign-in
// choice at once.
TEST_F(MenuSettingsTest, TheAccountButtonAsksToSignOutOrOffersTheSignIn) {
  for (const AuthenticationProvider provider : {AuthenticationProvider::QuorviaId, AuthenticationProvider::DeviceId}) {
    const bool named = provider == AuthenticationProvider::QuorviaId;
    SCOPED_TRACE(named ? "user name" : "device");
    Menu* m = opened();
    signIn(provider);
    m->onButtonClick(D::SafeArea_Settings_Background_ConnectMain_Button.get());
    EXPECT_EQ(m->battleTab.signOutdialog, named);
    EXPECT_EQ(shown(D::SafeArea_InfoDialog.get()), named);
    EXPECT_TRUE(shown(D::SafeArea_Settings.get()));
    EXPECT_EQ(shown(FrontUI::SafeArea_Authenticate.get()), !named);
    EXPECT_EQ(shown(FrontUI::Blur.get()), !named);
    EXPECT_EQ(sent("ClickedSignIn"), !named);
    EXPECT_FALSE(m->buttonAudioClip);
    if (!named) {
      EXPECT_EQ(capture.played(), std::vector<std::string>{"DialogOpen"});
    }
  }
}

// The confirm signs a user-name account out, offers a device account the sign-in choice, and
// otherwise only sounds.
TEST_F(MenuSettingsTest, TheSignOutConfirmActsByAccount) {
  struct Case {
    const char* name;
    AuthenticationProvider provider;
    bool signsOut, offersSignIn;
  };
  // Signing out loads the start-up scene: that case comes last.
  for (const Case c : {Case{"device", AuthenticationProvider::DeviceId, false, true},
                       Case{"none", AuthenticationProvider::Incognito, false, false},
                       Case{"user name", AuthenticationProvider::QuorviaId, true, false}}) {
    SCOPED_TRACE(c.name);
    Menu* m = opened();
    signIn(c.provider);
    // In a frame, as the game dispatches it: the start-up scene a sign-out loads waits for the next.
    click(D::SafeArea_InfoDialog_Layout_ActionButton.get());
    engine::Host::step();
    EXPECT_EQ(log.contains("Services.logout"), c.signsOut);
    if (c.signsOut) continue;
    EXPECT_EQ(shown(FrontUI::SafeArea_Authenticate.get()), c.offersSignIn);
    EXPECT_TRUE(m->buttonAudioClip);
    EXPECT_EQ(std::count(capture.played().begin(), capture.played().end(), "MainNavigationButtonClick"), 1);
  }
}

// The start-up scene gets the register dialog's name, the empty one rather than none (one case
// a process: the sign-out loads the start-up scene).
class MenuOtherAccountTest : public MenuSettingsTest, public testing::WithParamInterface<const char*> {};

TEST_P(MenuOtherAccountTest, HandsTheTypedNameToTheStartUp) {
  Menu* m = opened();
  signIn(AuthenticationProvider::DeviceId);
  m->onButtonClick(D::SafeArea_Settings_Background_ConnectMain_Button.get());
  FrontUI::SafeArea_RegisterDialog_Username_Text->text = GetParam();
  InitParams::current().switchUsername.reset();
  click(FrontUI::SafeArea_Authenticate_SignIn.get());
  engine::Host::step();
  EXPECT_EQ(InitParams::current().switchUsername, std::optional<std::string>(GetParam()));
  EXPECT_TRUE(log.contains("Services.logout"));
}

INSTANTIATE_TEST_SUITE_P(TypedOrEmpty, MenuOtherAccountTest, testing::Values("bob", ""));

TEST_F(MenuSettingsTest, RegisterShowsItsDialogAtFullSize) {
  Menu* m = opened();
  signIn(AuthenticationProvider::DeviceId);
  m->onButtonClick(D::SafeArea_Settings_Background_ConnectMain_Button.get());
  FrontUI::SafeArea_RegisterDialog->transform()->setLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
  capture.clear();
  m->onButtonClick(FrontUI::SafeArea_Authenticate_Register.get());
  EXPECT_FALSE(shown(FrontUI::SafeArea_Authenticate.get()));
  EXPECT_TRUE(shown(FrontUI::SafeArea_RegisterDialog.get()));
  EXPECT_EQ(FrontUI::SafeArea_RegisterDialog->transform()->localScale(), engine::Vector3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(capture.played(), std::vector<std::string>{"DialogOpen"});
}

// Each press fades from where the mixer stands: the second turns the first fade where it was.
TEST_F(MenuSettingsTest, MusicFadesFromTheMixersVolumeAndIsSaved) {
  Menu* m = opened();
  testing_support::FileWrites writes(dir.path(), SaveData::SAVE_FILE_NAME);
  engine::Button* music = D::SafeArea_Settings_Background_ToggleMusic_Button.get();
  m->onButtonClick(music);
  EXPECT_FALSE(PlayerData::instance->disk->settings->musicEnabled);
  EXPECT_FALSE(shown(D::SafeArea_Settings_Background_ToggleMusic_Enabled.get()));
  EXPECT_TRUE(shown(D::SafeArea_Settings_Background_ToggleMusic_Disabled.get()));
  EXPECT_EQ(writes.take(), 1);
  ASSERT_TRUE(m->settingsDialog.musicVolumeTween);
  EXPECT_EQ(m->settingsDialog.musicVolumeTween->start, m->audioDBActive);
  EXPECT_EQ(m->settingsDialog.musicVolumeTween->end, m->audioDBInactive);
  EXPECT_FLOAT_EQ(m->settingsDialog.musicVolumeTween->duration, 0.4f);
  engine::Host::step(6);
  const float reached = mixer(*m, m->mixerMusicVolumeId);
  EXPECT_LT(reached, m->audioDBActive);
  EXPECT_GT(reached, m->audioDBInactive);
  m->onButtonClick(music);
  EXPECT_TRUE(PlayerData::instance->disk->settings->musicEnabled);
  EXPECT_TRUE(shown(D::SafeArea_Settings_Background_ToggleMusic_Enabled.get()));
  EXPECT_FALSE(shown(D::SafeArea_Settings_Background_ToggleMusic_Disabled.get()));
  EXPECT_EQ(m->settingsDialog.musicVolumeTween->start, reached);
  EXPECT_EQ(m->settingsDialog.musicVolumeTween->end, m->audioDBActive);
  engine::Host::stepSeconds(0.5f);
  EXPECT_EQ(mixer(*m, m->mixerMusicVolumeId), m->audioDBActive);
  EXPECT_FALSE(m->buttonAudioClip);
}

TEST_F(MenuSettingsTest, SoundsSwitchAtOnceAndAreSaved) {
  Menu* m = opened();
  testing_support::FileWrites writes(dir.path(), SaveData::SAVE_FILE_NAME);
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    m->onButtonClick(D::SafeArea_Settings_Background_ToggleSounds_Button.get());
    EXPECT_EQ(mixer(*m, m->mixerSfxVolumeId), on ? m->audioDBActive : m->audioDBInactive);
    EXPECT_EQ(PlayerData::instance->disk->settings->soundEnabled, on);
    EXPECT_EQ(shown(D::SafeArea_Settings_Background_ToggleSounds_Enabled.get()), on);
    EXPECT_EQ(shown(D::SafeArea_Settings_Background_ToggleSounds_Disabled.get()), !on);
    EXPECT_EQ(writes.take(), 1);
  }
  EXPECT_FALSE(m->settingsDialog.musicVolumeTween);
}

// Letting the platform account go keeps the backend's sign-in; connecting asks for it.
TEST_F(MenuSettingsTest, ThePlatformAccountIsLetGoAndConnected) {
  Menu* m = opened();
  signIn(AuthenticationProvider::DeviceId);
  Services& services = *Services::instance;
  services.usePlatformAuthToken = true;
  D::SafeArea_Settings_Background_ConnectMain_GPGConnected->gameObject()->setActive(true);
  D::SafeArea_Settings_Background_ConnectMain_GPGDisconnected->gameObject()->setActive(false);
  testing_support::FileWrites writes(dir.path(), SaveData::SAVE_FILE_NAME);
  m->onButtonClick(D::SafeArea_Settings_Background_ConnectMain_GPGConnected.get());
  EXPECT_FALSE(shown(D::SafeArea_Settings_Background_ConnectMain_GPGConnected.get()));
  EXPECT_TRUE(shown(D::SafeArea_Settings_Background_ConnectMain_GPGDisconnected.get()));
  EXPECT_FALSE(services.usePlatformAuthToken);
  EXPECT_TRUE(PlayerData::instance->disk->authentication->skipPlatformAuth);
  EXPECT_EQ(writes.take(), 1);
  EXPECT_TRUE(services.isAuthenticatedWith(AuthenticationProvider::DeviceId));
  EXPECT_FALSE(services.request);
  m->onButtonClick(D::SafeArea_Settings_Background_ConnectMain_GPGDisconnected.get());
  ASSERT_TRUE(services.request);
  EXPECT_EQ(services.request->job, RequestJob::PlatformConnect);
}

// The store page and the support mail go to the platform's handlers: the mail's address as it
// stands, its subject and body escaped (line breaks %0A).
TEST_F(MenuSettingsTest, RateOpensTheStorePageAndSupportTheEscapedMail) {
  Menu* m = opened();
  m->supportAddress = "help@quorvia.example";
  m->onButtonClick(D::SafeArea_Settings_Background_ButtonRate_Background.get());
  EXPECT_TRUE(sent("ClickedFeedback"));
  m->onButtonClick(D::SafeArea_Settings_Background_ButtonSupport_Background.get());
  EXPECT_EQ(openedUrls(),
            (std::vector<std::string>{
                m->rateLink,
                "mailto:help@quorvia.example?subject=Quorvia%20Drimmel&body=Describe%20your%20issue%20here.%0AIf%20you%"
                "20have%20problems%20related%20to%20your%20account%2C%20leave%20the%20account%20name.%0AScreenshots%"
                "20and%2For%20reproduction%20steps%20are%20helpful."}));
  EXPECT_FALSE(m->buttonAudioClip);
}

// The credits open from the settings; the whole credits screen closes them, with the settings
// open or not.
TEST_F(MenuSettingsTest, TheCreditsOpenFromTheSettingsAndCloseByTheirScreen) {
  Menu* m = opened();
  m->onButtonClick(D::SafeArea_Settings_Background_ButtonCredits_Background.get());
  EXPECT_TRUE(shown(CreditsUI::root.get()));
  m->onButtonClick(CreditsUI::SafeArea_Background.get());
  EXPECT_FALSE(shown(CreditsUI::root.get()));
  CreditsUI::root->gameObject()->setActive(true);
  D::SafeArea_Settings->gameObject()->setActive(false);
  m->onButtonClick(CreditsUI::SafeArea_Background.get());
  EXPECT_FALSE(shown(CreditsUI::root.get()));
}

TEST_F(MenuSettingsTest, ItsButtonsDoNothingWhileTheDialogIsNotShown) {
  Menu* m = opened();
  D::SafeArea_Settings->gameObject()->setActive(false);
  signIn(AuthenticationProvider::QuorviaId);
  for (engine::Button* button :
       {D::SafeArea_Settings_Background_ConnectMain_Button.get(), D::SafeArea_Settings_Background_ToggleMusic_Button.get(),
        D::SafeArea_Settings_Background_ToggleSounds_Button.get(), D::SafeArea_Settings_Background_ButtonRate_Background.get(),
        D::SafeArea_Settings_Background_ButtonSupport_Background.get(),
        D::SafeArea_Settings_Background_ButtonCredits_Background.get(),
        D::SafeArea_Settings_Background_ConnectMain_GPGDisconnected.get()}) {
    m->onButtonClick(button);
  }
  EXPECT_FALSE(m->battleTab.signOutdialog);
  EXPECT_TRUE(PlayerData::instance->disk->settings->musicEnabled);
  EXPECT_TRUE(PlayerData::instance->disk->settings->soundEnabled);
  EXPECT_FALSE(shown(CreditsUI::root.get()));
  EXPECT_TRUE(openedUrls().empty());
  EXPECT_FALSE(Services::instance->request);
}

}  // namespace
