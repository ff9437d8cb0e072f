// The account in the menu: the rule a display name meets, the change-name dialog (its price,
// its forced form, its action for every kind of name and purse), the sign-in section by
// account, and the privacy page (the button inert until the answer, only https pages opened,
// the remote settings refreshed on the return from one).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/localization/localization.h"
#include "platform/analytics/analytics_service.h"
#include "platform/name_filter.h"
#include "platform/url_opener.h"
#include "tests/support/menu_harness.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/dialogs_ui.h"

namespace {

using D = DialogsUI;

class UsernameRule : public testing::Test {
 protected:
  UsernameRule() {
    engine::NameFilter::setLists({{"english", {"darn"}}, {"_global", {"zonk"}}, {"german", {"mist"}}, {"domains", {"com"}}});
  }
  ~UsernameRule() override { engine::NameFilter::useResourceLists(); }
};

// Lengths in UTF-16 units; a unit outside the basic plane's letters (half of a surrogate pair)
// is no letter. U+1D400 is a letter as a code point but two units that are none.
TEST_F(UsernameRule, ANameIsThreeToTwelveUnitsWithALetterAndNoBadWordOrDomain) {
  const std::string wide = "\xf0\x9d\x90\x80";  // U+1D400, two units
  struct Case {
    std::string name;
    bool valid;
  };
  const std::vector<Case> cases{
      {"", false},           {"ab", false},          {"abc", true},          {"abcdefghijkl", true},
      {"abcdefghijklm", false}, {"abc ", false},     {" abc", true},         {"abc\t", true},
      {"123", false},        {"12a45", true},        {"\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", true},  // Cyrillic
      {"\xe6\x9d\x8e\xe5\xb0\x8f\xe9\xbe\x8d", true},                                          // CJK
      {"12" + wide, false},  {"a" + wide + wide + wide + wide + wide, true},
      {"abc" + wide + wide + wide + wide + wide, false},  // 13 units
      {"xDarnx", false},     {"Zonk1", false},       {"Mister", true},       {"shop.com", false},
      {"\xff\xfe" "abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Menu::isUsernameValid(c.name), c.valid);
  }
}

class MenuAccountTest : public testing_support::MenuSceneTest {
 protected:
  MenuAccountTest() {
    engine::NameFilter::setLists({{"english", {"darn"}}, {"_global", {}}, {"domains", {"com"}}});
  }
  ~MenuAccountTest() override { engine::NameFilter::useResourceLists(); }
  Menu* settled() {
    Menu* m = start();
    endFade();
    log.clear();
    return m;
  }
  static bool shown(const engine::Component* component) { return component->gameObject()->activeSelf(); }
  static void purse(bool initial, bool usedFree, int gems) {
    PlayerData& player = *PlayerData::instance;
    player.setInitialDisplayName = initial;
    player.usedFreeNameChange = usedFree;
    player.gems = gems;
  }
  std::vector<std::string> openedUrls() const {
    std::vector<std::string> lines;
    std::ifstream in(dir.path() / engine::UrlOpener::FILE_NAME);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// The gem price shows only when the change costs gems, coloured by whether 5 are in hand.
TEST_F(MenuAccountTest, TheNameDialogShowsThePriceOnlyForAPaidChange) {
  struct Case {
    const char* name;
    bool initial, usedFree;
    int gems;
    bool paid, enough;
  };
  Menu* m = settled();
  for (const Case c : {Case{"first name", false, false, 0, false, false}, Case{"free change", true, false, 0, false, false},
                       Case{"paid, 5 gems", true, true, 5, true, true}, Case{"paid, 4 gems", true, true, 4, true, false}}) {
    SCOPED_TRACE(c.name);
    purse(c.initial, c.usedFree, c.gems);
    PlayerData::instance->displayName = "Tester";
    D::SafeArea_ChangeNameDialog_BadWordNotification->gameObject()->setActive(true);
    m->showDisplayNameDialog(false);
    EXPECT_TRUE(shown(D::root.get()));
    EXPECT_TRUE(shown(D::SafeArea_ChangeNameDialog.get()));
    EXPECT_TRUE(shown(D::SafeArea_ChangeNameDialog_CloseButton.get()));
    EXPECT_FALSE(shown(D::SafeArea_ChangeNameDialog_BadWordNotification.get()));
    EXPECT_EQ(D::SafeArea_ChangeNameDialog_DisplayName->text(), "Tester");
    EXPECT_EQ(shown(D::SafeArea_ChangeNameDialog_UIActionButton_Layout_Icon.get()), c.paid);
    engine::Text& action = *D::SafeArea_ChangeNameDialog_UIActionButton_Layout_Text;
    EXPECT_EQ(action.text, c.paid ? std::string("5") : Localization::lookupInDictionary("ok"));
    if (c.paid) {
      EXPECT_TRUE(shown(D::SafeArea_ChangeNameDialog_UIActionButton_Layout_Icon_Gems.get()));
      EXPECT_EQ(action.color, c.enough ? m->graphicsLib->enoughCurrencyTextColor : m->graphicsLib->notEnoughCurrencyTextColor);
      EXPECT_EQ(action.outlineColor,
                c.enough ? m->graphicsLib->enoughCurrencyTextOutlineColor : m->graphicsLib->notEnoughCurrencyTextOutlineColor);
    }
    EXPECT_EQ(m->mainMenu.windowTweeningRectTransform.get(), D::SafeArea_ChangeNameDialog->rectTransform());
  }
  m->showDisplayNameDialog(true);
  EXPECT_FALSE(shown(D::SafeArea_ChangeNameDialog_CloseButton.get())) << "forced: no way out but a name";
}

// The counter keeps the price's colour: a free change is affordable with no gems.
TEST_F(MenuAccountTest, TheNameCounterColoursByTheSameRuleAsThePrice) {
  Menu* m = settled();
  for (const bool usedFree : {false, true}) {
    SCOPED_TRACE(usedFree ? "paid" : "free");
    purse(true, usedFree, 0);
    m->showDisplayNameDialog(false);
    engine::Host::step();
    EXPECT_EQ(D::SafeArea_ChangeNameDialog_UIActionButton_Layout_Text->color,
              usedFree ? m->graphicsLib->notEnoughCurrencyTextColor : m->graphicsLib->enoughCurrencyTextColor);
  }
}

// Every kind of name against every purse: an invalid name shows the notice; the same name only
// closes; a new one is asked of the backend when the change is free or paid for, else the
// dialog closes and the shop's gems open.
TEST_F(MenuAccountTest, TheNameChangeActsByNameAndPurse) {
  enum class Then { Notice, Close, Rename, Shop };
  struct Purse {
    const char* name;
    bool usedFree;
    int gems;
  };
  struct Case {
    const char* typed;
    Purse purse;
    Then then;
  };
  const Purse freeChange{"free, no gems", false, 0};
  const Purse paid5{"paid, 5 gems", true, 5};
  const Purse paid4{"paid, 4 gems", true, 4};
  const std::vector<Case> cases{
      {"ab", freeChange, Then::Notice}, {"ab", paid5, Then::Notice},     {"ab", paid4, Then::Notice},
      {"Tester", freeChange, Then::Close}, {"Tester", paid5, Then::Close}, {"Tester", paid4, Then::Shop},
      {"Newbie", freeChange, Then::Rename}, {"Newbie", paid5, Then::Rename}, {"Newbie", paid4, Then::Shop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + ", " + c.purse.name);
    Menu* m = settled();
    purse(true, c.purse.usedFree, c.purse.gems);
    m->showDisplayNameDialog(false);
    m->mainMenu.windowTweeningRectTransform = nullptr;
    D::SafeArea_ChangeNameDialog_DisplayName->setText(c.typed);
    m->onButtonClick(D::SafeArea_ChangeNameDialog_UIActionButton.get());
    EXPECT_EQ(shown(D::SafeArea_ChangeNameDialog_BadWordNotification.get()), c.then == Then::Notice);
    const bool closing = m->mainMenu.windowTweeningRectTransform.get() == D::SafeArea_ChangeNameDialog->rectTransform();
    EXPECT_EQ(closing, c.then == Then::Close || c.then == Then::Shop);
    const std::shared_ptr<Request>& request = Services::instance->request;
    EXPECT_EQ(request && request->job == RequestJob::ChangeDisplayName, c.then == Then::Rename);
    EXPECT_EQ(m->activeTab.value == MenuTab::Shop, c.then == Then::Shop);
    Services::instance->request = nullptr;
  }
}

// An empty name (the backend's none) leaves the name button empty.
TEST_F(MenuAccountTest, NoNameShowsAnEmptyNameButton) {
  Menu* m = settled();
  PlayerData::instance->displayName.clear();
  m->onDisplayNameChange();
  EXPECT_EQ(BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton_Text->text, "");
}

TEST_F(MenuAccountTest, TheSignInSectionFollowsTheAccount) {
  Menu* m = settled();
  PlayerData::instance->username = "ada";
  Services& services = *Services::instance;
  services.authenticatedWith = providerBits(AuthenticationProvider::QuorviaId);
  m->refreshSettings();
  EXPECT_EQ(D::SafeArea_Settings_Background_ConnectMain_Text->text, Localization::lookupInDictionary("singInWith"));
  EXPECT_EQ(D::SafeArea_Settings_Background_ConnectMain_Username->text, "ada");
  EXPECT_EQ(D::SafeArea_Settings_Background_ConnectMain_Button_Text->text, Localization::lookupInDictionary("signOut"));
  EXPECT_TRUE(log.contains("logged in as: ada"));
  services.authenticatedWith = providerBits(AuthenticationProvider::DeviceId);
  m->refreshSettings();
  EXPECT_EQ(D::SafeArea_Settings_Background_ConnectMain_Text->text, Localization::lookupInDictionary("signInDescription"));
  EXPECT_EQ(D::SafeArea_Settings_Background_ConnectMain_Username->text, "");
  EXPECT_EQ(D::SafeArea_Settings_Background_ConnectMain_Button_Text->text, Localization::lookupInDictionary("signIn"));
}

// The button is inert from the tap to the answer; the page opens, and only the return from it
// refreshes the remote settings. The address is neither logged nor kept.
TEST_F(MenuAccountTest, ThePrivacyPageOpensOnceAnsweredAndItsReturnRefreshesTheSettings) {
  ::setenv("QUORVIA_PRIVACY_URL", "https://privacy.example/p", 1);
  settled();
  Menu::urlOpened = false;
  engine::Button* privacy = D::SafeArea_Settings_Background_DataPrivacyButton.get();
  const int refreshes = engine::AnalyticsService::remoteSettingsRefreshes();
  engine::Host::focus(false);
  engine::Host::focus(true);
  EXPECT_EQ(engine::AnalyticsService::remoteSettingsRefreshes(), refreshes) << "no page was opened";
  Menu::onPrivacyButtonClick(privacy);
  EXPECT_FALSE(privacy->interactable());
  Menu::onPrivacyButtonClick(privacy);  // a second tap while it waits
  engine::Host::step();
  EXPECT_TRUE(privacy->interactable());
  EXPECT_TRUE(Menu::urlOpened);
  EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://privacy.example/p"});
  EXPECT_FALSE(log.contains("privacy.example"));
  engine::Host::focus(false);
  EXPECT_EQ(engine::AnalyticsService::remoteSettingsRefreshes(), refreshes);
  engine::Host::focus(true);
  EXPECT_EQ(engine::AnalyticsService::remoteSettingsRefreshes(), refreshes + 1);
  EXPECT_FALSE(Menu::urlOpened);
  ::unsetenv("QUORVIA_PRIVACY_URL");
}

// A failed request and an address that is no https page both log the failure and make the
// button usable again; nothing opens.
TEST_F(MenuAccountTest, APrivacyFailureOrANonHttpsAddressOpensNothing) {
  settled();
  engine::Button* privacy = D::SafeArea_Settings_Background_DataPrivacyButton.get();
  struct Case {
    const char* name;
    void (*answer)();
    const char* reason;
  };
  for (const Case c : {Case{"failure", [] { Menu::onFailure("offline"); }, "offline"},
                       Case{"http", [] { Menu::openUrl("http://privacy.example/p"); }, "the address is not an https page"},
                       Case{"file", [] { Menu::openUrl("file:///etc/passwd"); }, "the address is not an https page"}}) {
    SCOPED_TRACE(c.name);
    Menu::urlOpened = false;
    privacy->setInteractable(false);
    log.clear();
    c.answer();
    EXPECT_TRUE(privacy->interactable());
    EXPECT_FALSE(Menu::urlOpened);
    EXPECT_TRUE(log.contains(std::string("Unable to fetch privacy url, error: ") + c.reason, engine::LogLevel::Error));
  }
  EXPECT_TRUE(openedUrls().empty());
}

}  // namespace
