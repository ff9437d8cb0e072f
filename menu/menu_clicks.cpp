// The menu's click handler: one table of nine stages that every click runs through in order
// (the guard, the error layer, the front layer, the currency buttons with the bubbles and the
// navigation bar, the info toggle, the shown tab's own buttons, the chest reveal and the click
// sounds), the battle tab's chain of buttons, and the end of a chest reveal. Buttons are told
// apart by identity with the screens' bindings.
#include <algorithm>
#include <array>

#include "backend/save/save_data.h"
#include "backend/services/init_params.h"
#include "backend/services/services.h"
#include "engine/object/instantiate.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "framework/localization/localization.h"
#include "menu/lootbox.h"
#include "menu/menu.h"
#include "menu/popup.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/error_ui.h"
#include "ui/screens/front_ui.h"
#include "ui/screens/loot_box_front_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

enum class ClickThen { GoOn, EndClick };

template <class T>
bool isButton(const engine::Button* button, const engine::Ref<T>& bound) {
  return button && bound && button == bound.get();
}

bool shownSelf(const engine::Component* component) { return component && component->gameObject()->activeSelf(); }

void hide(engine::Component* component) {
  if (component) component->gameObject()->setActive(false);
}

void playAtOnce(const CorvelAudioClipRef& clip) { CorvelAudio::play2D(clip, 0.0f); }

// Stage 4: the front layer's dialogs: the daily-offer notice, closing, the upgrade to an own
// user-name account and the two-option prompt.
void frontLayer(Menu& m, engine::Button* button) {
  if (shownSelf(FrontUI::SafeArea_DailyOfferEnd.get())) {
    // The menu starts again with the new day's offers.
    if (isButton(button, FrontUI::SafeArea_DailyOfferEnd_ActionButton)) {
      if (engine::Scene* scene = engine::SceneManager::activeScene()) engine::SceneManager::loadScene(scene->name());
    }
    return;
  }
  const bool dialogShown = shownSelf(FrontUI::SafeArea_RegisterDialog.get()) || shownSelf(FrontUI::SafeArea_Authenticate.get()) ||
                           shownSelf(FrontUI::SafeArea_Prompt.get()) || shownSelf(FrontUI::SafeArea_SeasonDialog.get());
  if (dialogShown && (isButton(button, FrontUI::Blur) || isButton(button, FrontUI::SafeArea_Authenticate_CloseButton) ||
                      isButton(button, FrontUI::SafeArea_RegisterDialog_CloseButton) ||
                      isButton(button, FrontUI::SafeArea_SeasonDialog_CloseButton) || m.isAndroidBackButton(button))) {
    hide(FrontUI::Blur.get());
    hide(FrontUI::SafeArea_RegisterDialog.get());
    hide(FrontUI::SafeArea_Authenticate.get());
    hide(FrontUI::SafeArea_Prompt.get());
    hide(FrontUI::SafeArea_SeasonDialog.get());
    hide(FrontUI::root.get());
    if (m.audioLib) playAtOnce(m.audioLib->DialogClose);
  }
  Services& services = *Services::instance;
  if (services.isAuthenticatedWith(AuthenticationProvider::DeviceId) &&
      isButton(button, FrontUI::SafeArea_RegisterDialog_Buttons_Register)) {
    const std::string userName = FrontUI::SafeArea_RegisterDialog_Username_Text->text;
    const std::string password = FrontUI::SafeArea_RegisterDialog_Password->text();
    if (!userName.empty() && !password.empty()) services.upgradeToQuorviaId(userName, password);
  }
  if (!shownSelf(FrontUI::SafeArea_Prompt.get())) return;
  const bool yes = isButton(button, FrontUI::SafeArea_Prompt_Option1);
  const bool no = isButton(button, FrontUI::SafeArea_Prompt_Option2);
  switch (m.promptQuestion) {
    case PromptQuestion::RandomizeCC:
      if (yes) {
        hide(FrontUI::SafeArea_Prompt.get());
        hide(FrontUI::Blur.get());
        m.confirmedRng = true;
        m.randomizeCC();
      } else if (no) {
        hide(FrontUI::SafeArea_Prompt.get());
        hide(FrontUI::Blur.get());
        if (m.audioLib) playAtOnce(m.audioLib->DialogClose);
        m.confirmedRng = false;
      }
      break;
    case PromptQuestion::Switch:
      if (yes) {
        services.logout(true);
      } else if (no) {
        InitParams::current().switchUsername.reset();
        hide(FrontUI::SafeArea_Prompt.get());
        services.usePlatformAuthToken = false;
        PlayerData::instance->disk->authentication->skipPlatformAuth = true;
        SaveData::flush();
        if (m.audioLib) playAtOnce(m.audioLib->DialogClose);
      }
      break;
    default:
      break;
  }
}

// Stage 5: the currency buttons (not while a search starts), the two bubbles and the
// navigation bar; the first match acts.
void currencyAndNavigation(Menu& m, engine::Button* button) {
  const bool starting = m.battleTab.initNewMatch;
  const bool coins = isButton(button, MainMenuUI::SafeArea_Currency_Status_Coins) ||
                     isButton(button, VaultUI::TogglePoint_TopRight_Status_Coins) ||
                     isButton(button, BattleMenuUI::TogglePoint_TopRight_Currency_Status_Coins_Button);
  if (coins && !starting) {
    m.gotoShopTab(ItemCategoryId::Coins);
  } else if (isButton(button, BattleMenuUI::TogglePoint_Battle_Elements_KeysTimer)) {
    Popup::open(m.popupWindow, button->gameObject()->getComponent<engine::RectTransform>(), m.mainCamera.get(),
                m.audioLib.get(), Localization::lookupInDictionary("dailyKeys"),
                Localization::lookupInDictionary("dailyKeysDesc"), nullptr, nullptr);
  } else if (isButton(button, VaultUI::TogglePoint_TopRight_Status_FutureKeys)) {
    Popup::open(m.popupWindow, VaultUI::TogglePoint_TopRight_Status_FutureKeys_Icon->rectTransform(),
                m.mainCamera.get(), m.audioLib.get(), Localization::lookupInDictionary("futureKeys"),
                Localization::lookupInDictionary("futureKeyItemDesc"), nullptr, nullptr);
  } else if (isButton(button, MainMenuUI::SafeArea_Currency_Status_Gems) && !starting) {
    // The only gems button the screens bind; the vault's and the battle tab's gem counts are not
    // buttons.
    m.gotoShopTab(ItemCategoryId::Gems);
  } else if (isButton(button, MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault)) {
    m.gotoVaultTab();
  } else if (isButton(button, MainMenuUI::SafeArea_Navigation_Bar_Buttons_CC)) {
    m.gotoCustomiseTab();
  } else if (isButton(button, MainMenuUI::SafeArea_Navigation_Bar_Buttons_Battle)) {
    m.gotoBattleTab();
  } else if (isButton(button, MainMenuUI::SafeArea_Navigation_Bar_Buttons_Shop)) {
    m.gotoShopTab(ItemCategoryId::None);
  } else if (isButton(button, MainMenuUI::SafeArea_Navigation_Bar_Buttons_Progress)) {
    m.gotoProgressTab();
  }
}

// Stage 6: the interaction dialog turns between its card and its description.
void infoToggle(engine::Button* button) {
  if (!isButton(button, DialogsUI::SafeArea_InteractionDialog_ButtonInfo_Background)) return;
  const bool info = shownSelf(DialogsUI::SafeArea_InteractionDialog_Info.get());
  DialogsUI::SafeArea_InteractionDialog_Info->gameObject()->setActive(!info);
  DialogsUI::SafeArea_InteractionDialog_ButtonInfo_Background_Front->gameObject()->setActive(!info);
  DialogsUI::SafeArea_InteractionDialog_ButtonInfo_Background_Info->gameObject()->setActive(info);
  DialogsUI::SafeArea_InteractionDialog_Front->gameObject()->setActive(info);
}

// The battle tab's buttons, tested in order; the first that matches acts. The settings button
// comes after the closing of the tab's dialogs: a close takes the click first.
struct BattleLink {
  bool (*matches)(Menu&, engine::Button*);
  void (*act)(Menu&);
};
constexpr std::array<BattleLink, 12> BATTLE_CHAIN{{
    {[](Menu& m, engine::Button* b) {
       return isButton(b, BattleMenuUI::TogglePoint_Battle_Elements_PlayButton) && !m.battleTab.initNewMatch;
     },
     [](Menu& m) { m.playButtonClick(); }},
    {[](Menu&, engine::Button* b) { return isButton(b, BattleMenuUI::TogglePoint_Battle_Elements_FriendsButton); },
     [](Menu& m) { m.openPlayWithFriends(); }},
    // The back key cancels a search even with a dialog of the tab open.
    {[](Menu& m, engine::Button* b) {
       return shownSelf(BattleMenuUI::TogglePoint_LookingForMatch.get()) && !m.battleTab.cancellingMatchMaking &&
              (isButton(b, BattleMenuUI::TogglePoint_LookingForMatch_Cancel_Image_Button) || m.isAndroidBackButton(b));
     },
     [](Menu& m) { m.cancelMatchSearch(); }},
    {[](Menu& m, engine::Button* b) {
       return isButton(b, BattleMenuUI::TogglePoint_LookingForMatch_PlayWithFriends_Background_ShareButton_Background) &&
              !m.battleTab.cancellingMatchMaking;
     },
     [](Menu& m) { m.shareCode(); }},
    {[](Menu& m, engine::Button* b) {
       return isButton(b, BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton) && !m.battleTab.initNewMatch;
     },
     [](Menu& m) { m.showDisplayNameDialog(false); }},
    {[](Menu&, engine::Button* b) { return isButton(b, DialogsUI::SafeArea_ChangeNameDialog_UIActionButton); },
     [](Menu& m) { m.changeNameClick(); }},
    // The tab's own blur only ends the chain.
    {[](Menu&, engine::Button* b) { return isButton(b, BattleMenuUI::TogglePoint_Blur); }, [](Menu&) {}},
    {[](Menu&, engine::Button* b) { return isButton(b, DialogsUI::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton); },
     [](Menu& m) { m.lootBoxDialogActionClick(); }},
    {[](Menu&, engine::Button* b) { return isButton(b, DialogsUI::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton2); },
     [](Menu& m) { m.lootBoxDialogVideoClick(); }},
    // The first win's dialog closes by its action only, which reveals the reward.
    {[](Menu&, engine::Button* b) { return isButton(b, DialogsUI::SafeArea_InfoDialog_Layout_ActionButton); },
     [](Menu& m) {
       if (m.firstWinOfTheDayAward) m.closeInfoDialog();
     }},
    {[](Menu& m, engine::Button* b) { return m.closesBattleTabDialog(b); }, [](Menu& m) { m.closeBattleTabDialog(); }},
    {[](Menu&, engine::Button* b) { return isButton(b, BattleMenuUI::TogglePoint_TopRight_Currency_Settings_Button); },
     [](Menu& m) { m.openSettingsDialog(); }},
}};

// Stage 7: the shown tab's buttons. On the vault, shop and progress tabs their own stages; on the
// battle tab the chain above, the settings dialog's buttons, the play-with-friends dialog's, the
// credits screen's close, then the chest slots (the customise tab has its own handler).
void tabStage(Menu& m, engine::Button* button) {
  if (m.activeTab.value == MenuTab::Vault) m.vaultTabClick(button);
  if (m.activeTab.value == MenuTab::Shop) m.shopTabClick(button);
  if (m.activeTab.value == MenuTab::Progress) m.progressTabClick(button);
  if (m.activeTab.value != MenuTab::Battle) return;
  for (const BattleLink& link : BATTLE_CHAIN) {
    if (!link.matches(m, button)) continue;
    link.act(m);
    break;
  }
  m.settingsDialogClick(button);
  m.playWithFriendsClick(button);
  m.creditsBackgroundClick(button);
  if (!m.battleTab.lootBoxes.empty()) m.lootBoxSlotClick(button);
}

struct ClickStage {
  int stage;
  ClickThen (*run)(Menu&, engine::Button*);
};
constexpr std::array<ClickStage, 9> CLICK_STAGES{{
    // Nothing acts, and nothing sounds, while a screen moves or a request is pending.
    {1,
     [](Menu& m, engine::Button*) {
       return m.mainMenu.isDirty != 0 || Services::instance->request ? ClickThen::EndClick : ClickThen::GoOn;
     }},
    {2,
     [](Menu& m, engine::Button*) {
       m.buttonAudioClip = nullptr;
       m.buttonSecondaryClip = nullptr;
       return ClickThen::GoOn;
     }},
    // The error screen takes every click while it shows; only its blur and the back key close it.
    {3,
     [](Menu& m, engine::Button* b) {
       if (!shownSelf(ErrorUI::root.get())) return ClickThen::GoOn;
       if (isButton(b, ErrorUI::Blur) || m.isAndroidBackButton(b)) m.closeErrorDialog();
       return ClickThen::EndClick;
     }},
    {4,
     [](Menu& m, engine::Button* b) {
       if (shownSelf(FrontUI::root.get())) frontLayer(m, b);
       return ClickThen::GoOn;
     }},
    {5,
     [](Menu& m, engine::Button* b) {
       currencyAndNavigation(m, b);
       return ClickThen::GoOn;
     }},
    {6,
     [](Menu&, engine::Button* b) {
       infoToggle(b);
       return ClickThen::GoOn;
     }},
    // Read after the stages before: a navigation click lands in the new tab's stage.
    {7,
     [](Menu& m, engine::Button* b) {
       tabStage(m, b);
       return ClickThen::GoOn;
     }},
    {8,
     [](Menu& m, engine::Button* b) {
       if (m.lootBoxRevelation.isActive &&
           Lootbox::handleButtonClick(b, m.lootBoxRevelation, m.lootBoxAnim.get(), m.audioLib.get(), *m.twPlayer)) {
         m.endChestReveal();
       }
       return ClickThen::GoOn;
     }},
    {9,
     [](Menu& m, engine::Button*) {
       if (m.buttonAudioClip) CorvelAudio::play2D(m.buttonAudioClip, 0.0f);
       if (m.buttonSecondaryClip) CorvelAudio::play2D(m.buttonSecondaryClip, 0.0f);
       return ClickThen::GoOn;
     }},
}};

}  // namespace

void Menu::onButtonClick(engine::Button* button) {
  if (!startedUp_ || !button) return;
  for (const ClickStage& stage : CLICK_STAGES) {
    if (stage.run(*this, button) == ClickThen::EndClick) return;
  }
}

bool Menu::isAndroidBackButton(const engine::Button* button) {
  if (!button || !androidBackButton || button != androidBackButton.get() || androidBackButtonConsumed) return false;
  androidBackButtonConsumed = true;
  return true;
}

// The reveal that came from a chest slot leaves an empty slot in its place; the seen list and
// the running timer follow the slots that remain.
void Menu::endChestReveal() {
  for (const engine::Ref<ShopItemButton>& card : lootBoxRevelation.cardsPool) {
    engine::RawImage* picture = card ? card->rawItemImage.get() : nullptr;
    if (!picture || !picture->texture) continue;
    releaseRenderTexture(picture->texture);
    picture->texture = nullptr;
  }
  if (battleTab.selectedLootBox) {
    const int id = battleTab.selectedLootBox->id;
    engine::Transform* group = BattleMenuUI::TogglePoint_BottomRight_Lootboxes_Group.get();
    if (id >= 0 && id < group->childCount()) engine::destroy(group->getChild(id)->gameObject());
    if (id >= 0 && id < static_cast<int>(battleTab.lootBoxes.size())) {
      battleTab.lootBoxes.erase(battleTab.lootBoxes.begin() + id);
    }
    const std::vector<PlayerDataLootbox>& chests = PlayerData::instance->lootboxes;
    for (std::size_t k = 0; k < chests.size() && k < battleTab.lootBoxes.size(); ++k) battleTab.lootBoxes[k].data = chests[k];
    if (engine::GameObject* empty = engine::instantiate(lootBoxEmptySlot.get(), group)) {
      empty->setName("Lootbox" + std::to_string(id));
    }
    if (List<int32_t>& seen = PlayerData::instance->disk->lastRewardedLootBoxes) {
      std::erase(*seen, id);
      for (int32_t& entry : *seen) {
        if (entry > id) --entry;
      }
    }
    SaveData::flush();
    refreshNotificationsBattle();
    if (id == battleTab.tickingLootBoxId) {
      battleTab.tickingLootBoxId = -1;
    } else {
      for (const LootBoxChestUI& slot : battleTab.lootBoxes) {
        if (slot.data.timeTicks > 0 && ticksUntilServerMoment(slot.data.timeTicks) > 0) {
          battleTab.tickingLootBoxId = slot.data.id;
        }
      }
    }
  }
  setResourcesAnimations();
  // A set of no cards had no layout.
  if (lootBoxRevelation.cardsByCountIndex >= 0) {
    const auto layout = safeAt(LootBoxFrontUI::SafeArea_CardsPos_CardsCount_List, lootBoxRevelation.cardsByCountIndex,
                               "LootBoxFrontUI.SafeArea_CardsPos_CardsCount_List");
    if (layout) layout->gameObject()->setActive(false);
  }
  lootBoxRevelation.isActive = false;
  closeLootBoxDialog(true, false);
}
