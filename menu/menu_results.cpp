// The menu's side of the backend: the redraw from the player's synced data (with the re-planned
// local notifications and the badges), and the one place where every finished request the menu
// started is acted on by its job, the slot emptied and a failure reported.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "backend/net/net_client.h"
#include "backend/notifications_os.h"
#include "backend/services/init_params.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "framework/debug/screen_logger.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/front_ui.h"

namespace {

// The largest date-time: 31 December 9999, 23:59:59.9999999.
constexpr int64_t kMaxDateTimeTicks = 3'155'378'975'999'999'999;

// A tick count as "yyyy-MM-dd HH:mm:ss" (the civil calendar from 1 January of year 1).
std::string dateTimeText(int64_t ticks) {
  const int64_t seconds = ticks / engine::Time::kTicksPerSecond;
  // Whole days since year 1 are first rebased to 1970, then shifted to count from 1 March of year
  // 0. The two constants differ by 306, the days from that 1 March to 1 January of year 1. Tick 0
  // thus gives day 306, which the steps below turn into 0001-01-01.
  int64_t days = seconds / 86400 - 719162;  // days since 1970-01-01
  const int64_t daySeconds = seconds % 86400;
  days += 719468;
  // An era is 400 years, or 146097 days, after which the calendar repeats. Division truncates
  // towards zero, so negative days are lowered first to round down.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  // The divisions take out the leap days gathered so far, so that what is left divides evenly by
  // 365. Years here begin on 1 March, which puts a leap day at the very end of its year.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Five months from March on have 153 days together, which lets one formula find the month
  // without a table. Day 306 gives (1530 + 2) / 153 = 10, which is January, and the next line
  // gives day 306 - 306 + 1 = 1.
  const int64_t monthPart = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * monthPart + 2) / 5 + 1;
  const int64_t month = monthPart < 10 ? monthPart + 3 : monthPart - 9;
  // January and February belong to the year that began the March before, so they take the next
  // year's number.
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  char text[40];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(daySeconds / 3600),
                static_cast<long long>(daySeconds / 60 % 60), static_cast<long long>(daySeconds % 60));
  return text;
}

// Whole seconds as ticks, within the date-time range.
int64_t secondsAsTicks(double seconds) {
  const double whole = std::trunc(seconds);
  const double limit = static_cast<double>(kMaxDateTimeTicks / engine::Time::kTicksPerSecond);
  if (whole >= limit) return kMaxDateTimeTicks;
  if (whole <= -limit) return -kMaxDateTimeTicks;
  return static_cast<int64_t>(whole) * engine::Time::kTicksPerSecond;
}

void showResultPart(engine::Component* component, bool shown) {
  if (component) component->gameObject()->setActive(shown);
}

}  // namespace

// Negative spans become 0 and huge ones the largest date-time. Two clamped values can be added
// without overflowing an int64_t, which the sums in serverRefresh rely on.
int64_t Menu::safeTicks(int64_t ticks) { return std::clamp<int64_t>(ticks, 0, kMaxDateTimeTicks); }

// Redraws from data already held and sends no request of its own in the steps shown here. It also
// replans the notifications from scratch, so repeated calls do not pile them up.
void Menu::serverRefresh() {
  // 1.
  refreshSettings();
  refreshDailyDealTimer();
  refreshTutorialFlags();
  setResourcesAnimations();
  onDisplayNameChange();
  // 2. The shown tab.
  switch (activeTab.value) {
    case MenuTab::Vault:
      refreshVaultUI();
      break;
    case MenuTab::Battle:
      // Only when the slots match the chests; an open chest dialog then shows the fresh record.
      if (PlayerData::instance->lootboxes.size() == battleTab.lootBoxes.size()) {
        refreshBattleTabLootBoxes();
        // The selected chest is a copy, so it has to be taken again from its slot to show new
        // data. Its id serves as the slot index and is checked against both ends first.
        if (battleTab.selectedLootBox && battleTab.selectedLootBox->id >= 0 &&
            battleTab.selectedLootBox->id < static_cast<int>(battleTab.lootBoxes.size())) {
          battleTab.selectedLootBox = battleTab.lootBoxes[static_cast<std::size_t>(battleTab.selectedLootBox->id)].data;
        }
      }
      break;
    case MenuTab::Shop:
      refreshShopUI();
      break;
    case MenuTab::Progress:
      refreshProgressUI();
      break;
    case MenuTab::CharacterCustomisation:
      break;
  }
  // 3.-4. At most one chest notification: the first chest whose timer ends in the future.
  NotificationsOS::cancelAllScheduledNotifications();
  const PlayerData& player = *PlayerData::instance;
  // Chest and key times are on the server's clock in UTC, while notifications are planned in local
  // time. The server delta leads to the device's clock and this offset to local time: an end at
  // 12:00 with a delta of 5 seconds and an offset of two hours fires at 14:00:05.
  const int64_t localOffset = engine::Time::localNowTicks() - engine::Time::utcNowTicks();
  const int64_t localNow = engine::Time::localNowTicks();
  for (const PlayerDataLootbox& chest : player.lootboxes) {
    // A tick count of 0 or less means that no timer runs on the chest; tutorial chests get no
    // notification.
    if (chest.timeTicks <= 0 || chest.tutorialBox) continue;
    const int64_t fire = chest.timeTicks + Services::serverTimeDelta + localOffset;
    // A chest that is already due is passed over and the search goes on. The loop stops only once
    // a notification has been set.
    if (fire <= localNow) continue;
    NotificationsOS::setBattleTabLootBoxNotification(fire, chest.rarity);
    engine::log("OS loot box notification at " + dateTimeText(fire) + ", " + dateTimeText(localNow));
    break;
  }
  // 5. When the refill reaches ten keys; an overdue next key counts as now.
  if (player.maxKeys <= 9) {
    // Taking one interval off the present turns the start of the running interval into the time
    // left of it. With 600 seconds a key, 7 keys and the last one 200 seconds ago, 400 seconds are
    // left for the eighth. The ninth and tenth add 600 * (9 - 7) = 1200, so the notification fires
    // in 1600 seconds. With 9 keys the rest is 0.
    const int64_t intervalStart = engine::Time::utcNowTicks() - secondsAsTicks(keyEverySeconds);
    const int64_t untilNext = safeTicks(player.keyTimeTicks + Services::serverTimeDelta - intervalStart);
    const int64_t rest = safeTicks(secondsAsTicks(keyEverySeconds * (9 - player.maxKeys)));
    const int64_t total = safeTicks(untilNext + rest);
    const int64_t fire = localNow + total;
    NotificationsOS::setBattleTabTenKeysNotification(fire);
    engine::log("OS ten keys notification at " + dateTimeText(fire));
  }
  // 6.
  refreshNotificationsVault();
  refreshNotificationsCustomise();
  refreshNotificationsBattle();
  refreshNotificationsShop();
  refreshNotificationsProgress();
  // 7. Rebuilt texts get the language's fonts.
  if (fontSwap && Localization::currentLanguage == fontSwap->language) Localization::translateCurrentScene(fontSwap.get());
}

namespace {

// The user name is already taken: switch to that account?
void accountExistsPrompt(Menu& m) {
  const std::string userName = FrontUI::SafeArea_RegisterDialog_Username_Text->text;
  m.promptQuestion = PromptQuestion::Switch;
  // The name is kept here as typed, for the switch itself. Only the copy put on the screen is
  // escaped.
  InitParams::current().switchUsername = userName;
  FrontUI::SafeArea_Prompt_Title->text = Localization::lookupInDictionary("login");
  std::string text = Localization::lookupInDictionary("accountExistsErrorMsg");
  const std::string shown = engine::Text::escapeRichText(userName);
  // The search goes on behind the inserted name. Starting again from the front would find the
  // marker inside a name such as "a***b" and never end.
  for (std::size_t at = text.find("***"); at != std::string::npos; at = text.find("***", at + shown.size())) {
    text.replace(at, 3, shown);
  }
  FrontUI::SafeArea_Prompt_Text->text = text;
  FrontUI::SafeArea_Prompt_Option1_Text->text = Localization::lookupInDictionary("yes");
  FrontUI::SafeArea_Prompt_Option2_Text->text = Localization::lookupInDictionary("no");
  FrontUI::SafeArea_Prompt->gameObject()->setActive(true);
  if (m.audioLib) CorvelAudio::play2D(m.audioLib->DialogOpen, 0.0f);
}

// The platform account belongs to another player: switch to it?
void accountSwitchPrompt(Menu& m) {
  Services& services = *Services::instance;
  ScreenLogger::log("RequestJob.PlatformConnect switch error");
  m.promptQuestion = PromptQuestion::Switch;
  // The account to switch to is recorded by its user name, while the question shows the display
  // name.
  InitParams::current().switchUsername = services.platformUsername;
  FrontUI::SafeArea_Prompt_Title->text = "Account";
  FrontUI::SafeArea_Prompt_Text->text = "Account with name " + engine::Text::escapeRichText(services.platformDisplayName) +
                                        " is already linked, do you wish to switch accounts?";
  FrontUI::SafeArea_Prompt_Option1_Text->text = "Yes";
  FrontUI::SafeArea_Prompt_Option2_Text->text = "No";
  FrontUI::SafeArea_Prompt->gameObject()->setActive(true);
  if (m.audioLib) CorvelAudio::play2D(m.audioLib->DialogOpen, 0.0f);
}

// A bought chest is revealed; otherwise the dialog of the purchase closes. Cosmetics that came
// with a combination are revealed as a set of their own.
void purchaseReaction(Menu& m) {
  Services& services = *Services::instance;
  if (m.progressTab.selectedCombinationIndex != -1) m.progressTab.selectedCombinationIndex = -1;
  // Rewards from a chest come first. Without them the dialog to close depends on the tab: the info
  // dialog on the progress tab, none on the vault tab, the interaction dialog elsewhere.
  if (!services.lootboxesRewards.empty()) {
    m.showLootBox(0);
  } else if (m.activeTab.value == MenuTab::Progress) {
    m.closeInfoDialog();
  } else if (m.activeTab.value != MenuTab::Vault) {
    m.closeInteractionDialog();
  }
  // Tested apart from the branches above, so a bundle is revealed whichever of them ran. Its ids
  // become a reward set with two empty lists of gold for duplicates.
  if (services.combineBundledItems) {
    ItemRewards rewards;
    for (int32_t id : *services.combineBundledItems) rewards.awardedItems.push_back(CC_ID{id});
    rewards.duplicateItemsAwardedGold = std::vector<int32_t>();
    rewards.duplicatePuzzlesAwardedGold = std::vector<int32_t>();
    m.showLootBox(rewards, 1, 0, 0);
    // Emptied once shown, or the next purchase would reveal the same items again.
    services.combineBundledItems.reset();
  }
}

void closeRegisterDialog(Menu& m) {
  showResultPart(FrontUI::SafeArea_RegisterDialog.get(), false);
  showResultPart(FrontUI::Blur.get(), false);
  if (m.audioLib) CorvelAudio::play2D(m.audioLib->DialogClose, 0.0f);
}

}  // namespace

// Call it only when the pending request, if there is one, has finished: a result other than Failed
// is treated as success below. The redraw comes first, so the job's reaction works on a refreshed
// menu, and it also happens when there is no request.
void Menu::consumeServicesRequestResult() {
  serverRefresh();
  Services& services = *Services::instance;
  // This copy keeps the request alive until the end of the function, although the slot is emptied
  // before that.
  const std::shared_ptr<Request> request = services.request;
  if (!request) return;
  const bool failed = request->result == RequestResult::Failed;
  std::string error = failed ? std::string("<") + requestJobName(request->job) + "> " + request->error.value_or("")
                             : std::string();
  // Set when a prompt already answers the failure, so that the error dialog does not open on top
  // of it.
  bool handled = false;
  switch (request->job) {
    case RequestJob::UpgradeToQuorviaId:
      // For a taken name the register dialog stays open behind the prompt. Success and other
      // failures both close it, and such a failure is then reported at the end.
      if (failed && request->errorType == RequestError::UsernameTaken) {
        accountExistsPrompt(*this);
        handled = true;
      } else {
        closeRegisterDialog(*this);
      }
      break;
    case RequestJob::PlatformConnect:
      if (!failed) {
        ScreenLogger::log("RequestJob.PlatformConnect success");
        showResultPart(DialogsUI::SafeArea_Settings_Background_ConnectMain_GPGConnected.get(), true);
        showResultPart(DialogsUI::SafeArea_Settings_Background_ConnectMain_GPGDisconnected.get(), false);
      } else if (request->errorType == RequestError::SwitchError) {
        accountSwitchPrompt(*this);
        handled = true;
      } else {
        ScreenLogger::log("RequestJob.PlatformConnect fail");
      }
      break;
    case RequestJob::GetToken:
      if (!failed) {
        // Already connecting or connected: the token goes out once connected.
        if (NetClient::instance->status == NetStatus::Disconnected) {
          NetClient::connect(services.matchmakingHost, services.matchmakingPort);
          battleTab.initNewMatch = true;
        }
      } else {
        // The frame then closes the search panel.
        if (NetClient::instance->status != NetStatus::Disconnected) NetClient::disconnect();
        battleTab.cancellingMatchMaking = true;
        error = "Disconnected, error:\r\n" + error;
      }
      break;
    case RequestJob::SaveCC:
      if (!failed) {
        engine::log("saved");
      } else {
        // After a failed save the character data is loaded again before the character is drawn, so
        // the order of these two calls matters.
        loadCharacterData();
        renderCharacter(true, true, true);
      }
      break;
    case RequestJob::LootboxStartTimer:
      if (!failed) {
        const std::vector<PlayerDataLootbox>& chests = PlayerData::instance->lootboxes;
        // Slots and chests are matched by index, and the loop stops at the shorter list. Tick
        // counts of 0, 500 and 0 make slot 1 the ticking one. If more than one timer ran, the last
        // would be kept.
        for (std::size_t i = 0; i < battleTab.lootBoxes.size() && i < chests.size(); ++i) {
          battleTab.lootBoxes[i].data = chests[i];
          if (chests[i].timeTicks >= 1) battleTab.tickingLootBoxId = static_cast<int>(i);
        }
        closeLootBoxDialog(true, true);
        // The chest is forgotten only after its dialog has been told to close. After a failure
        // both stay as they are, and the error is shown.
        battleTab.selectedLootBox.reset();
      }
      break;
    case RequestJob::LootboxOpen:
    case RequestJob::LootboxSkip:
      if (!failed) showLootBox(0);
      break;
    case RequestJob::ChangeDisplayName:
      // The dialog closes whatever the result; a refused name is reported by the error dialog at
      // the end.
      tweenDialogClosing(DialogsUI::SafeArea_ChangeNameDialog->rectTransform());
      break;
    case RequestJob::VaultOpen:
      // What counts here is whether there are rewards, not the result, so an answer that leaves
      // none opens no reveal.
      if (!services.lootboxesRewards.empty()) showLootBox(0);
      break;
    case RequestJob::Buy:
      if (!failed) purchaseReaction(*this);
      break;
    default:
      break;
  }
  // Clears the slot whatever it holds by now. A request started by one of the reactions above
  // would be lost, so follow-up requests belong after this line, as the match awards below.
  services.request = nullptr;
  if (PlayerData::instance->hasUnretrievedMatchAwards && !services.request) services.getMatchAwards();
  // Reached by failures of the jobs without a case too, so a new job gets its error dialog without
  // extra code.
  if (failed && !handled && !error.empty()) showErrorDialog(error);
}
