// The start-up scene with the game's own scene and data against a local backend on loopback:
// the platform-result table, the logos, the prompts and the sign-in dialog, the click rules, the
// out-of-date notice, what a failed login forgets, and the recovery of stalled flows.
#include <gtest/gtest.h>

#include "backend/init.h"
#include "backend/services/services.h"
#include "engine/time.h"
#include "platform/key_store.h"
#include "tests/support/startup_harness.h"
#include "ui/screens/init_ui.h"

namespace {

using testing_support::StartupHarness;
using testing_support::StartupOptions;
using A = Init::PlatformAction;

// Runs the start-up scene frame by frame and checks what it decides, shows, sends and saves. Tests
// that run the scene set the saved state, the platform account or the server's faults before
// harness.start(), since the flow reads them from its first frames. They then step until a
// condition or a log line marks the stage reached, so the wording of those lines is part of what
// is tested. After that they read InitUI, the request slot in Services::instance and the requests
// the server saw. shown() counts a missing image as not shown, and an active one under an inactive
// parent as well.
bool shown(const engine::Ref<engine::Image>& image) { return image && image->gameObject()->activeInHierarchy(); }

// Calls Init::platformRow directly, with no scene or backend, so a wrong choice shows up here
// before it shows up as a flow that took another road.
TEST(InitPlatformTable, EachSavedStateAndResultHasItsRow) {
  struct Case {
    Init::SavedState state;  // first, switch, quorvia, platform, device
    RequestResult result;
    A action;
    bool blocks;
    // Holds only the tail of the log line; the common prefix is added in the comparison below, and
    // the tail also names the row when a check fails.
    const char* line;
  };
  const RequestResult OK = RequestResult::Succeded, FAIL = RequestResult::Failed;
  // The first two rows differ in every flag but the first and expect the same row, so on a first
  // login with a failed result the other flags must not matter. Later, a saved platform outranks a
  // saved device only on success: with both set, OK gives AccountCheck while FAIL gives
  // DeviceIdLogin.
  const Case cases[] = {
      {{true, false, false, false, false}, FAIL, A::DeviceIdLogin, true, "first login fail, device id login"},
      {{true, true, true, true, true}, FAIL, A::DeviceIdLogin, true, "first login fail, device id login"},
      {{true, false, false, false, false}, OK, A::AccountCheck, true, "first login success"},
      {{false, true, true, false, true}, OK, A::KeepForSwitch, false, "switch username"},
      {{false, true, false, false, true}, FAIL, A::KeepForSwitch, false, "switch username"},
      {{false, false, true, true, false}, OK, A::LinkAndQuorviaIdLogin, true, "not first login success 1"},
      {{false, false, false, true, true}, OK, A::AccountCheck, true, "not first login success 2"},
      {{false, false, false, false, false}, OK, A::AccountCheck, true, "not first login success 2"},
      {{false, false, false, false, true}, OK, A::DeviceIdLogin, true, "not first login success 3"},
      {{false, false, true, false, false}, FAIL, A::QuorviaIdLogin, true, "not first login fail 1"},
      {{false, false, false, true, false}, FAIL, A::PromptLoginOrNew, false, "not first login fail 3"},
      {{false, false, false, true, true}, FAIL, A::DeviceIdLogin, true, "not first login fail 2"},
  };
  for (const Case& c : cases) {
    const Init::PlatformRow& row = Init::platformRow(c.state, c.result);
    EXPECT_EQ(row.action, c.action) << c.line;
    EXPECT_EQ(row.blocks, c.blocks) << c.line;
    EXPECT_EQ(std::string(row.logLine), std::string("Init: platformAuthResult ") + c.line);
  }
}

TEST(Init, LogosShowOnTheFirstEntryOfARunAndAfterAWakeUpReload) {
  StartupHarness harness;
  harness.start();
  ASSERT_TRUE(StartupHarness::init());
  EXPECT_TRUE(StartupHarness::init()->displayingLogos);
  EXPECT_TRUE(shown(InitUI::Black));
  // The flow waits for the logos (2 s there and back).
  engine::Host::stepSeconds(1.9f);
  // At 1.9 s the logos are still up, and the record must not yet be marked initialized: that mark
  // may only come once the flow has passed them.
  EXPECT_TRUE(StartupHarness::init()->displayingLogos);
  EXPECT_FALSE(Init::initParams().initialized);
  ASSERT_TRUE(harness.stepUntil([] { return !StartupHarness::init()->displayingLogos; }));
  EXPECT_FALSE(shown(InitUI::Black));
  ASSERT_TRUE(harness.stepUntil([] { return Init::initParams().initialized; }));

  // The run's record is still marked initialized, so this second entry must skip the logos. The
  // scene is fetched again through init() after the load rather than kept from before it.
  engine::SceneManager::loadScene("Init");
  engine::Host::step(2);
  EXPECT_FALSE(StartupHarness::init()->displayingLogos);
  EXPECT_FALSE(shown(InitUI::Black));

  Init::initParams() = InitParams{};  // the wake-up reload's fresh record
  engine::SceneManager::loadScene("Init");
  engine::Host::step(2);
  EXPECT_TRUE(StartupHarness::init()->displayingLogos);
}

TEST(Init, AFreshInstallSignsInByDeviceAndAsksForTheTutorialToken) {
  StartupHarness harness;
  harness.start();
  ASSERT_TRUE(harness.stepUntilLine("Init: handle token success"));
  EXPECT_TRUE(harness.log.contains("Init: platformAuth"));
  EXPECT_TRUE(harness.log.contains("Init: platformAuthResult first login fail, device id login"));
  EXPECT_TRUE(harness.log.contains("Init: handle login success 2"));
  EXPECT_TRUE(Services::instance->isAuthenticatedWith(AuthenticationProvider::DeviceId));
  // Read from the server's own record of requests, so it proves what was sent and not just what
  // the client logged.
  EXPECT_EQ(harness.seen().last("GET_TOKEN")["attributes"]["MATCH_TYPE"], "tutorial");
  EXPECT_FALSE(shown(InitUI::SafeArea_Prompt));
}

TEST(Init, WithSkipPlatformAuthSavedNoPlatformSignInIsTried) {
  StartupHarness harness;
  harness.saved().skipPlatformAuth = true;
  // An account is available on purpose: if no sign-in is tried, the saved flag is the reason and
  // not a lack of anything to sign in with.
  harness.platformAccount("g-1");
  harness.start();
  ASSERT_TRUE(harness.stepUntilLine("Init: handle login success 2"));
  EXPECT_TRUE(harness.log.contains("Init: skipPlatformAuth"));
  // Whole messages are compared because "Init: platformAuthResult ..." is logged in this flow too
  // and starts with the same text; a substring search would find it.
  for (const auto& entry : harness.log.entries()) EXPECT_NE(entry.message, "Init: platformAuth");
  EXPECT_FALSE(Services::instance->authenticatedPlatform);
  // The skipped sign-in still goes through the result table, as a failed one, and ends in the
  // first-login row.
  EXPECT_TRUE(harness.log.contains("Init: platformAuthResult first login fail, device id login"));
}

TEST(Init, ALinkedPlatformAccountOffersASwitchAndSkipSignsInByDeviceWithoutALink) {
  StartupHarness harness;
  {
    // The store lives only inside this block, so it is closed before the scene starts its own
    // traffic with the backend.
    backend_server::BackendStore store = harness.store();
    const int64_t holder = harness.accountOf("holder-device");
    store.setDisplayName(holder, "Holder");
    ASSERT_TRUE(store.linkPlatform("g-5", holder));
  }
  harness.platformAccount("g-5");
  harness.start();
  ASSERT_TRUE(harness.stepUntilLine("Init: platformAccountCheck success"));
  // One more frame lets the scene turn the logged answer into the prompt before the widgets are
  // read.
  engine::Host::step();
  EXPECT_TRUE(shown(InitUI::SafeArea_Prompt));
  EXPECT_EQ(StartupHarness::init()->question, PromptQuestion::Switch);
  EXPECT_EQ(InitUI::SafeArea_Prompt_Title->text, "Account");
  EXPECT_EQ(InitUI::SafeArea_Prompt_Text->text, "There's an existing account \"Holder\".\r\nDo you wish to switch?");
  EXPECT_EQ(InitUI::SafeArea_Prompt_Option1_Text->text, "Switch");
  EXPECT_EQ(InitUI::SafeArea_Prompt_Option2_Text->text, "Skip");
  EXPECT_FALSE(InitUI::SafeArea_QuorviaDrimmel->gameObject()->activeSelf());

  InitUI::SafeArea_Prompt_Option2->onClick.invoke();
  ASSERT_TRUE(harness.stepUntilLine("Init: handle login success 2"));
  const std::string holderId = harness.store().accountByDevice("holder-device")->userId;
  // Skip gives this device an account of its own. The checks that follow show that the platform
  // account was only looked up, with CHECK as the last connect type, and still belongs to the
  // holder.
  EXPECT_NE(Services::instance->backendUserId, holderId);
  EXPECT_EQ(harness.seen().last(backend::PLATFORM_CONNECT)["scriptData"]["CONNECT_TYPE"], "CHECK");
  EXPECT_EQ(harness.store().platformLinkedAccount("g-5"), harness.store().accountByDevice("holder-device")->id);
}

TEST(Init, SwitchOpensTheSignInDialogWithThePlatformAccountsUserName) {
  StartupHarness harness;
  {
    backend_server::BackendStore store = harness.store();
    const int64_t holder = harness.accountOf("holder-device");
    // The user name "holder" is what the dialog must be filled with. The other switch test sets a
    // display name instead, and that one appears in the prompt's text.
    store.setUserName(holder, "holder", backend_server::hashPassword("pw", 1000));
    ASSERT_TRUE(store.linkPlatform("g-6", holder));
  }
  harness.platformAccount("g-6");
  harness.start();
  ASSERT_TRUE(harness.stepUntilLine("Init: platformAccountCheck success"));
  engine::Host::step();
  InitUI::SafeArea_Prompt_Option1->onClick.invoke();
  engine::Host::step();
  EXPECT_TRUE(shown(InitUI::SafeArea_SignInDialog));
  EXPECT_FALSE(shown(InitUI::SafeArea_Prompt));
  EXPECT_EQ(InitUI::SafeArea_SignInDialog_Username->text(), "holder");

  // An empty password signs nobody in; the right one signs in as the holder.
  InitUI::SafeArea_SignInDialog_SignIn->onClick.invoke();
  engine::Host::step();
  // Checked a frame after the click, so an attempt started by the empty password would already
  // occupy the slot.
  EXPECT_EQ(Services::instance->request, nullptr);
  InitUI::SafeArea_SignInDialog_Password->setText("pw");
  InitUI::SafeArea_SignInDialog_SignIn->onClick.invoke();
  ASSERT_TRUE(harness.stepUntilLine("Init: handle login success 2"));
  // This device is not "holder-device", so equal user ids mean that the user name and password
  // chose the account.
  EXPECT_EQ(Services::instance->backendUserId, harness.store().accountByDevice("holder-device")->userId);
  EXPECT_FALSE(shown(InitUI::SafeArea_SignInDialog));
}

TEST(Init, AnOutdatedClientShowsTheNoticeAndGoesNoFurther) {
  StartupOptions options;
  // The client sends VERSION 1 with its requests, so a minimum of 2 puts it out of date.
  options.minimumVersion = 2;
  StartupHarness harness(options);
  harness.start();
  // Both conditions are needed: the version answer can arrive while the logos still cover the
  // screen, and the notice is read only after they are gone.
  ASSERT_TRUE(harness.stepUntil([] { return Init::initParams().outdated && StartupHarness::init() &&
                                            !StartupHarness::init()->displayingLogos; }));
  engine::Host::step(30);
  EXPECT_TRUE(shown(InitUI::SafeArea_Prompt));
  EXPECT_EQ(InitUI::SafeArea_Prompt_Title->text, "Out of date");
  EXPECT_EQ(InitUI::SafeArea_Prompt_Text->text, "Game version is out of date. Please update your application.");
  // With both options hidden the prompt offers no way on, which is what holds the player at this
  // notice.
  EXPECT_FALSE(InitUI::SafeArea_Prompt_Option1->gameObject()->activeSelf());
  EXPECT_FALSE(InitUI::SafeArea_Prompt_Option2->gameObject()->activeSelf());
  const size_t requests = harness.seen().all().size();
  // 25 s is longer than both the 15 s connection notice and the 20 s reload, so an unchanged
  // request count and no bad-connection panel show that neither timer acts in this state.
  engine::Host::stepSeconds(25.0f);
  EXPECT_EQ(harness.seen().all().size(), requests);
  EXPECT_FALSE(shown(InitUI::SafeArea_BadConnection));
}

// Not the first login, no device account remembered, no platform account: the LoginOrNew prompt.
TEST(Init, ClicksWaitWhileBlockedOrARequestPendsAndForeignJobsAreDropped) {
  StartupHarness harness;
  harness.saved().firstLogin = false;
  harness.start();
  ASSERT_TRUE(harness.stepUntilLine("Init: platformAuthResult not first login fail 3"));
  engine::Host::step();
  Init& init = *StartupHarness::init();
  EXPECT_EQ(init.question, PromptQuestion::LoginOrNew);
  EXPECT_EQ(InitUI::SafeArea_Prompt_Title->text, "Sign in");
  EXPECT_EQ(InitUI::SafeArea_Prompt_Option2_Text->text, "Skip");
  EXPECT_TRUE(harness.log.contains("Login or new account?"));

  // The flag is set by hand to test it apart from a pending request; the click must then leave the
  // slot empty.
  init.blocked = true;
  InitUI::SafeArea_Prompt_Option2->onClick.invoke();
  engine::Host::step();
  EXPECT_EQ(Services::instance->request, nullptr);
  init.blocked = false;

  // A finished request of a job the scene does not handle is taken and dropped.
  std::shared_ptr<Request> refresh = Services::instance->beginRequest(RequestJob::Refresh);
  InitUI::SafeArea_Prompt_Option2->onClick.invoke();
  engine::Host::step();
  EXPECT_EQ(Services::instance->request, refresh) << "a pending request holds the clicks";
  // Nothing was sent for this request, so the test finishes it itself. The next frame must free
  // the slot, or every later click would stay held.
  refresh->result = RequestResult::Succeded;
  engine::Host::step();
  EXPECT_EQ(Services::instance->request, nullptr);
  EXPECT_TRUE(harness.log.contains("[0] init handling Refresh"));
  // Dropping the foreign job must not count as an answer to the question, so the prompt is still
  // there to be clicked.
  EXPECT_TRUE(shown(InitUI::SafeArea_Prompt));

  // The same click as the two held ones now works, which shows that the flag and the pending
  // request stopped them. It starts the device login and raises the blocked flag itself.
  InitUI::SafeArea_Prompt_Option2->onClick.invoke();
  engine::Host::step();
  ASSERT_TRUE(Services::instance->request);
  EXPECT_EQ(Services::instance->request->job, RequestJob::LoginWithDeviceId);
  EXPECT_TRUE(init.blocked);
  ASSERT_TRUE(harness.stepUntilLine("Init: handle login success 2"));
}

TEST(Init, ARefusedLoginForgetsTheRememberedAccount) {
  StartupHarness harness;
  engine::Storage::setDataDirectory(harness.dataDir().path());
  // A reference to the live record, so the checks after the run see what the scene wrote to it.
  StoredAuthentication& saved = harness.saved();
  saved.firstLogin = false;
  // With QuorviaId as the only remembered provider and no platform account, the table picks
  // QuorviaIdLogin, which then fails for the user "nobody".
  saved.providers = providerBits(AuthenticationProvider::QuorviaId);
  saved.username = "nobody";
  saved.password = engine::KeyStore::protect("wrong");
  harness.start();
  ASSERT_TRUE(harness.stepUntilLine("Init: handle login fail"));
  EXPECT_TRUE(harness.log.contains("Init: platformAuthResult not first login fail 1"));
  EXPECT_EQ(saved.providers, 0u);
  EXPECT_EQ(saved.username, "");
  EXPECT_EQ(saved.password, "");
}

// Breaks a step that follows the sign-in and not the sign-in itself: device authentication is left
// alone and only CLOCK_SYNC answers with an error.
struct InitJoinFailsTest : testing::Test {
  static StartupOptions options() {
    StartupOptions o;
    o.faults.errors["CLOCK_SYNC"] = {{"error", "clockBroken"}};
    return o;
  }
};

TEST_F(InitJoinFailsTest, ALoginWhoseJoinsFailedKeepsTheAccount) {
  StartupHarness harness(options());
  StoredAuthentication& saved = harness.saved();
  saved.firstLogin = false;
  saved.providers = providerBits(AuthenticationProvider::DeviceId);
  harness.start();
  ASSERT_TRUE(harness.stepUntilLine("Init: handle login fail"));
  // The same "handle login fail" line as for a refused login, but here the credentials were good.
  // Forgetting the device would cost the player the account over a passing server error.
  EXPECT_EQ(saved.providers, providerBits(AuthenticationProvider::DeviceId));
}

// A stalled flow shows the notice 15 s after its last progress and reloads 20 s after it.
struct Stall {
  const char* name;
  StartupOptions options;
  const char* stalledAt;  // the log line after which nothing moves
};

// The parameter is an index and not a Stall, because the last case needs the port of a listener
// that exists only once the test runs.
class InitStallTest : public testing::TestWithParam<int> {};

// Each case leaves the flow with nothing further to wait for, at a different stage: login refused,
// login timed out, token refused, and a match server that never answers. Only the last uses
// silentPort.
Stall stallCase(int index, uint16_t silentPort) {
  StartupOptions o;
  switch (index) {
    case 0:
      o.faults.errors["deviceAuthentication"] = {{"DETAILS", "REFUSED"}};
      return {"failed automatic login", o, "Init: handle login fail"};
    case 1:
      o.faults.errors["deviceAuthentication"] = {{"error", "timeout"}};
      return {"timeout", o, "Device id login - error: "};
    case 2:
      o.faults.errors["GET_TOKEN"] = {{"error", "noToken"}};
      return {"failed token", o, "Init: handle token fail"};
    default:
      o.matchPort = silentPort;
      return {"silent match server", o, "Init: updateNetClient joinLobby"};
  }
}

TEST_P(InitStallTest, NoticeAt15SecondsAndReloadAt20) {
  // Declared before the harness so that it is destroyed after it; the port stays held for as long
  // as the client may be connected to it.
  testing_support::SilentListener silent;
  Stall stall = stallCase(GetParam(), silent.port());
  StartupHarness harness(stall.options);
  harness.start();
  ASSERT_TRUE(harness.stepUntilLine(stall.stalledAt)) << stall.name;
  // Lets the frame that logged the line finish its work, so that timerStart is read after its last
  // change.
  engine::Host::step();
  // Kept only to be compared: a different scene pointer later is how the reload is noticed.
  engine::Scene* first = StartupHarness::initScene();
  // The last progress the scene saw; nothing moves it from here on.
  const float lastProgress = StartupHarness::init()->timerStart;
  auto since = [&] { return engine::Time::realtimeSinceStartup() - lastProgress; };
  // The tolerances below are counted in frames, since a limit can only be noticed on a frame
  // boundary. The 30 s bound in both loops turns a missing notice or reload into a failed check
  // instead of an endless loop.
  const float frame = engine::Host::fixedStep();
  while (!shown(InitUI::SafeArea_BadConnection) && since() < 30) engine::Host::step();
  EXPECT_NEAR(since(), Init::CHECK_CONNECTION_TIMEOUT, 2 * frame) << stall.name;
  // Showing the notice must not count as progress. If it restarted the timer, the reload would
  // come 20 s after the notice and not 5 s after it.
  EXPECT_EQ(StartupHarness::init()->timerStart, lastProgress) << stall.name;
  while (StartupHarness::initScene() == first && since() < 30) engine::Host::step();
  EXPECT_NEAR(since(), Init::RELOAD_TIMEOUT, 4 * frame) << stall.name;
  EXPECT_NE(StartupHarness::initScene(), first) << stall.name;
  // Matters most for the silent match server, where the client had begun to join: the reload has
  // to start from a closed connection.
  EXPECT_EQ(NetClient::instance->status, NetStatus::Disconnected);
}

// The upper end is excluded, so this gives 0, 1, 2 and 3. A further case needs both a branch in
// stallCase and a wider range here; an index without its own branch falls into the silent-server
// case.
INSTANTIATE_TEST_SUITE_P(Stalls, InitStallTest, testing::Range(0, 4));

}  // namespace
