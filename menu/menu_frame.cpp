// The menu's frame: one fixed table of 27 guarded steps, run in order every frame, so that later
// steps see what earlier ones changed (a click handled in step 1 has started its request before
// step 11 looks at the slot). Also the re-layout after a rotation, and the battle tab's checks of
// a lost match connection and of the change-name dialog's length counter.
#include <cmath>
#include <string>

#include "backend/globals.h"
#include "backend/net/net_client.h"
#include "backend/save/save_data.h"
#include "backend/services/services.h"
#include "engine/device.h"
#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/tween/autoplayer.h"
#include "menu/lootbox.h"
#include "menu/menu.h"
#include "menu/popup.h"
#include "ui/corvel_safe_area.h"
#include "ui/corvel_ui.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/currency_anim_ui.h"
#include "ui/screens/customise_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/error_ui.h"
#include "ui/screens/front_ui.h"
#include "ui/screens/loot_box_back_ui.h"
#include "ui/screens/loot_box_front_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/progress_ui.h"
#include "ui/screens/shop_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

bool everyFrame(const Menu&) { return true; }

bool shownNow(const engine::Component* component) {
  return component && component->gameObject()->activeSelf();
}

// The number of UTF-16 code units of a UTF-8 text: one per code point, two above U+FFFF.
int utf16Length(const std::string& text) {
  int units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

// Sets the right padding of a scroll content's layout and lets its scroll area reach past the
// safe area by the inset.
void padScrollContent(engine::RectTransform* content, int basePadding, engine::RectTransform* area, float inset,
                      int insetInt) {
  if (!content || !area) return;
  if (auto* layout = content->gameObject()->getComponent<engine::LayoutGroup>()) {
    layout->padding.right = basePadding + insetInt;
  }
  area->setOffsetMax({inset, area->offsetMax().y});
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(content);
}

}  // namespace

const std::array<Menu::FrameStep, Menu::FRAME_STEP_COUNT>& Menu::frameSteps() {
  static const std::array<FrameStep, FRAME_STEP_COUNT> steps{{
      {1, everyFrame,
       [](Menu& m) {
         // The services and the queued UI events, then what that dispatch queued, then packets.
         Globals::update(false);
         CorvelUI::update();
         m.readNetPackets();
       }},
      {2, [](const Menu&) { return PlayerData::instance && PlayerData::instance->dirty; },
       [](Menu& m) {
         PlayerData::instance->dirty = false;
         m.serverRefresh();
       }},
      // The back key is a click of its button; one nobody used quits on the battle tab and goes
      // to it from the others, except while the search panel shows.
      {3, [](const Menu&) { return engine::Input::getKeyDown(engine::KeyCode::Escape); },
       [](Menu& m) {
         m.androidBackButtonConsumed = false;
         m.onButtonClick(m.androidBackButton.get());
         m.onButtonClickCC(m.androidBackButton.get());
         if (shownNow(BattleMenuUI::TogglePoint_LookingForMatch.get()) || m.androidBackButtonConsumed) return;
         if (m.activeTab.value == MenuTab::Battle) {
           engine::Host::quit();
         } else {
           m.gotoBattleTab();
         }
       }},
      // Any press closes the info bubble.
      {4, [](const Menu& m) { return m.popupWindow.isOpen && engine::Input::getMouseButtonDown(0); },
       [](Menu& m) { Popup::close(m.popupWindow, m.audioLib.get()); }},
      {5, [](const Menu& m) { return m.characterDisplay && m.characterDisplay->activeSelf() && m.mainMenu.isDirty == 0; },
       [](Menu& m) { m.updateCharacterRotation(); }},
      // A rotation is laid out again two frames after the last change, once the safe area settled.
      {6, everyFrame,
       [](Menu& m) {
         const engine::ScreenOrientation orientation = CorvelSafeArea::currentOrientation();
         if (orientation != m.lastOrientation) {
           m.lastOrientation = orientation;
           m.canvasUpdatePositionsFrame = engine::Time::frameCount();
         }
         if (m.canvasUpdatePositionsFrame >= 1 && engine::Time::frameCount() - m.canvasUpdatePositionsFrame >= 2) {
           m.relayout();
           m.canvasUpdatePositionsFrame = -1;
         }
       }},
      {7,
       [](const Menu& m) {
         return m.canvasStartPositionsFrame >= 1 && engine::Time::frameCount() - m.canvasStartPositionsFrame >= 2;
       },
       [](Menu& m) {
         m.setCharacterElementsPositions();
         if (m.characterDisplay) {
           m.characterDisplay->transform()->setLocalRotation(engine::Quaternion::euler(m.CHARACTER_DISPLAY_DEFAULT_ROT));
         }
         m.applyBannersScale(m.bannerMinScaleBattle, m.bannerMaxScaleBattle);
         LootBoxBackUI::root->gameObject()->setActive(false);
         LootBoxFrontUI::root->gameObject()->setActive(false);
         bool flying = false;
         for (const auto& anims : m.currencyAnims) flying = flying || !anims.empty();
         if (!m.currencyAnimDisplayTween && !flying) CurrencyAnimUI::root->gameObject()->setActive(false);
         m.canvasStartPositionsFrame = -1;
       }},
      {8, everyFrame, [](Menu& m) { m.setCustomiseItemsCards(); }},
      {9,
       [](const Menu& m) {
         return m.updateTimersCounter != -1.0f && engine::Time::time() - m.updateTimersCounter >= m.updateTimersCount;
       },
       [](Menu& m) {
         m.updateTimersCounter = engine::Time::time();
         m.updateTimers();
       }},
      // The deal's end is acted on once for each end time, an unset one (zero) included: an end
      // that a refresh leaves as it was does not write the file and refresh again and again.
      {10, [](const Menu&) { return !Services::instance->request; },
       [](Menu& m) {
         if (m.dailyDealTimeLeft() >= 0) return;
         if (m.dailyDealEndHandled == m.shopTab.newDailyDealTime) return;
         m.dailyDealEndHandled = m.shopTab.newDailyDealTime;
         SaveData::flush();
         Services::instance->refresh();
         engine::log("daily offer end dialog showed");
         if (m.shopTab.newDailyDealTime > 0 && !shownNow(FrontUI::SafeArea_DailyOfferEnd.get())) {
           FrontUI::root->gameObject()->setActive(true);
           FrontUI::Blur->gameObject()->setActive(true);
           FrontUI::SafeArea_DailyOfferEnd->gameObject()->setActive(true);
         }
       }},
      {11,
       [](const Menu&) {
         const std::shared_ptr<Request>& request = Services::instance->request;
         return request && request->result != RequestResult::InProgress;
       },
       [](Menu& m) { m.consumeServicesRequestResult(); }},
      // A time-out shows the error screen once (it stays until closing it logs out).
      {12, [](const Menu&) { return Services::instance->timedOut && !shownNow(ErrorUI::root.get()); },
       [](Menu& m) { m.showErrorDialog("timeout"); }},
      // The match request, once per connection; the token is used once.
      {13,
       [](const Menu& m) {
         return NetClient::instance->status == NetStatus::Connected && Services::instance->token &&
                !m.joinLobbyRequestSent;
       },
       [](Menu& m) {
         Services& services = *Services::instance;
         m.joinLobbyRequestSent = true;
         NetClient::joinLobby(m.joinFriendlyLobby ? m.joinFriendlyCode : std::string(), services.backendUserId,
                              *services.token);
         services.token.reset();
       }},
      {14, everyFrame, [](Menu& m) { m.checkAndJoinFriendlyGames(); }},
      {15, everyFrame,
       [](Menu& m) {
         switch (m.activeTab.value) {
           case MenuTab::Vault:
             if (m.centerVaultScrollAreaOnFrame >= 1 && engine::Time::frameCount() >= m.centerVaultScrollAreaOnFrame) {
               m.centerVaultScrollArea(true);
               m.centerVaultScrollAreaOnFrame = -1;
             }
             m.updateVaultRewardShakes();
             m.updateVaultPulses();
             break;
           case MenuTab::CharacterCustomisation:
             m.updateCC();
             break;
           case MenuTab::Battle:
             m.updateChestShakes();
             m.checkLostConnection();
             m.updateNameLengthCounter();
             break;
           case MenuTab::Shop:
             m.updateShopTimers();
             m.updateShopScrollArea();
             break;
           case MenuTab::Progress:
             m.updateProgressScrollArea();
             m.progressCategoryButtonsColorChange();
             break;
         }
       }},
      {16, everyFrame, [](Menu& m) { m.updateTutorial(); }},
      {17, everyFrame, [](Menu& m) { m.stepTweensA(); }},
      {18, everyFrame,
       [](Menu& m) {
         if (!Lootbox::update(m.lootBoxRevelation, m.graphicsLib.get(), m.audioLib.get(), m.lootBoxAnim.get(),
                             m.duplicateCardEffect.get(), *m.twPlayer)) return;
         const int index = m.lootBoxRevelation.lootboxIndex;
         if (index != -1 && index < static_cast<int>(Services::instance->lootboxesRewards.size()) - 1) {
           m.showLootBox(index + 1);
         }
       }},
      {19, everyFrame, [](Menu& m) { m.updateVaultKeyBars(); }},
      {20, everyFrame, [](Menu& m) { m.cleanUpVaultShakes(); }},
      {21, everyFrame, [](Menu& m) { m.stepTweensB(); }},
      {22, everyFrame, [](Menu& m) { m.cleanUpChestShakes(); }},
      {23, everyFrame, [](Menu& m) { m.stepTweensC(); }},
      {24, everyFrame, [](Menu& m) { Popup::update(m.popupWindow); }},
      {25, [](const Menu& m) { return !m.firstWinOfTheDayAward && !shownNow(LootBoxFrontUI::root.get()); },
       [](Menu& m) { m.updateCurrencyAnimations(); }},
      // Sent once per save file: the flag is saved with the next write.
      {26,
       [](const Menu&) {
         const engine::ScrollRect* vault = VaultUI::TogglePoint_ScrollArea.get();
         const std::optional<AnalyticsData>& data = PlayerData::instance->disk->analyticsData;
         return vault && vault->horizontalNormalizedPosition() >= 0.97f && vault->gameObject()->activeInHierarchy() &&
                data && !data->didScrollToEndVault;
       },
       [](Menu&) {
         PlayerData::instance->disk->analyticsData->didScrollToEndVault = true;
         Analytics::scrolledToEndOfVault();
       }},
      {27, everyFrame, [](Menu& m) { CorvelTween::autoplay(*m.twPlayer, -1.0f); }},
  }};
  return steps;
}

void Menu::update() {
  if (!startedUp_) return;
  for (const FrameStep& step : frameSteps()) {
    const bool ran = step.guard(*this);
    if (ran) step.run(*this);
    if (stepObserver) stepObserver(step.step, ran);
  }
}

void Menu::relayout() {
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(MainMenuUI::SafeArea.get());
  setCharacterElementsPositions();
  setVaultFakeBackground();
  const float inset = (1.0f - MainMenuUI::SafeArea->anchorMax().x) * static_cast<float>(engine::Device::screenWidth()) * 0.5f;
  const int insetInt = static_cast<int>(inset);
  padScrollContent(CustomiseUI::TogglePoint_Panel_MaskArea_ScrollItems_Viewport_Content.get(),
                   customiseItemsScrollPaddingRight,
                   CustomiseUI::TogglePoint_Panel_MaskArea_ScrollItems_Viewport->rectTransform(), inset, insetInt);
  padScrollContent(CustomiseUI::TogglePoint_BottomRight_Bar_ColorPicker_ScrollArea_Viewport_Content.get(),
                   customiseColorsScrollPaddingRight,
                   dynamic_cast<engine::RectTransform*>(CustomiseUI::TogglePoint_BottomRight_Bar_ColorPicker_ScrollArea->transform()),
                   inset, insetInt);
  padScrollContent(ShopUI::TogglePoint_ScrollArea_Viewport_Area.get(), shopScrollPaddingRight,
                   dynamic_cast<engine::RectTransform*>(ShopUI::TogglePoint_ScrollArea->transform()), inset, insetInt);
  padScrollContent(ProgressUI::TogglePoint_ScrollArea_Viewport_Area.get(), progressScrollPaddingRight,
                   dynamic_cast<engine::RectTransform*>(ProgressUI::TogglePoint_ScrollArea->transform()), inset,
                   insetInt);
}

// A connection that drops while a search starts or is cancelled slides the battle tab back; a
// search being started also says it could not connect.
void Menu::checkLostConnection() {
  if (NetClient::instance->status != NetStatus::Disconnected) return;
  if (!battleTab.cancellingMatchMaking && !battleTab.initNewMatch) return;
  if (battleTab.initNewMatch) showErrorDialog("Could not connect");
  battleTab.cancellingMatchMaking = false;
  battleTab.initNewMatch = false;
  toggleBattleTab(true);
}

void Menu::updateNameLengthCounter() {
  if (!shownNow(DialogsUI::SafeArea_ChangeNameDialog.get())) return;
  const std::string length = std::to_string(utf16Length(DialogsUI::SafeArea_ChangeNameDialog_DisplayName->text()));
  engine::Text& status = *DialogsUI::SafeArea_ChangeNameDialog_DisplayName_StatusText;
  if (status.text.substr(0, status.text.find('/')) != length) {
    DialogsUI::SafeArea_ChangeNameDialog_BadWordNotification->gameObject()->setActive(false);
  }
  status.text = length + "/12";
  engine::Text& action = *DialogsUI::SafeArea_ChangeNameDialog_UIActionButton_Layout_Text;
  if (action.color != COLOR_UNSELECTED && graphicsLib) {
    // A free change is affordable with no gems.
    const bool affordable = !nameChangeCostsGems() || PlayerData::instance->gems >= NAME_CHANGE_GEMS;
    action.color = affordable ? graphicsLib->enoughCurrencyTextColor : graphicsLib->notEnoughCurrencyTextColor;
  }
}
