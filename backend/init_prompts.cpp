// Init: the two prompts, the sign-in dialog and the button clicks.
#include "backend/init.h"
#include "backend/services/services.h"
#include "framework/localization/localization.h"
#include "ui/screens/init_ui.h"

// Switches the start screen between prompt, sign-in dialog and title panel, and turns clicks into
// logins. openPrompt() stores the question it shows, and onButtonClick() reads it back to choose
// what the first option does. The second option and the dialog's cancel button both start a device
// login. Starting a login sets blocked, so later clicks are dropped until update() in
// backend/init_scene.cpp takes the finished request and clears it.
void Init::openPrompt(PromptQuestion which) {
  question = which;
  if (which == PromptQuestion::LoginOrNew) {
    InitUI::SafeArea_Prompt_Title->text = Localization::lookupInDictionary("signIn");
    InitUI::SafeArea_Prompt_Text->text = Localization::lookupInDictionary("signInWithExisting");
    InitUI::SafeArea_Prompt_Option1_Text->text = Localization::lookupInDictionary("signIn");
    InitUI::SafeArea_Prompt_Option2_Text->text = Localization::lookupInDictionary("skip");
  } else {
    // Fixed English texts.
    InitUI::SafeArea_Prompt_Title->text = "Account";
    InitUI::SafeArea_Prompt_Text->text = "There's an existing account \"" + Services::instance->platformDisplayName +
                                         "\".\r\nDo you wish to switch?";
    InitUI::SafeArea_Prompt_Option1_Text->text = "Switch";
    InitUI::SafeArea_Prompt_Option2_Text->text = "Skip";
  }
  InitUI::SafeArea_Prompt->gameObject()->setActive(true);
  InitUI::SafeArea_QuorviaDrimmel->gameObject()->setActive(false);
}

void Init::openSignInDialog(const std::string& username) {
  InitUI::SafeArea_SignInDialog_Username->setText(username);
  InitUI::SafeArea_SignInDialog->gameObject()->setActive(true);
  showTitleOnly();
  // Has to follow showTitleOnly(), which hides the prompt but also turns this panel on; in the
  // other order the title would stay visible with the dialog.
  InitUI::SafeArea_QuorviaDrimmel->gameObject()->setActive(false);
}

void Init::showTitleOnly() {
  InitUI::SafeArea_Prompt->gameObject()->setActive(false);
  InitUI::SafeArea_QuorviaDrimmel->gameObject()->setActive(true);
}

void Init::onButtonClick(engine::Button* button) {
  Services& services = *Services::instance;
  if (blocked || loadNewSceneAO || services.request) return;
  if (InitUI::SafeArea_Prompt->gameObject()->activeSelf()) {
    const bool first = button == InitUI::SafeArea_Prompt_Option1.get();
    const bool second = button == InitUI::SafeArea_Prompt_Option2.get();
    if (question == PromptQuestion::Switch || question == PromptQuestion::LoginOrNew) {
      if (first) {
        // Switch fills in the platform's username; LoginOrNew passes an empty string, which clears
        // the name field.
        openSignInDialog(question == PromptQuestion::Switch ? services.platformUsername : std::string());
      } else if (second) {
        showTitleOnly();
        services.deviceIdLogin();
        blocked = true;
      }
    }
  }
  // Also reached in the click that has just opened the dialog, but that button is a prompt option
  // and matches neither branch.
  if (InitUI::SafeArea_SignInDialog->gameObject()->activeSelf()) {
    if (button == InitUI::SafeArea_SignInDialog_SignIn.get()) {
      const std::string& username = InitUI::SafeArea_SignInDialog_Username->text();
      const std::string& password = InitUI::SafeArea_SignInDialog_Password->text();
      // With either field empty nothing is sent and blocked stays false, so the player can go on
      // typing and click again.
      if (!username.empty() && !password.empty()) {
        services.quorviaIdLogin(username, password);
        blocked = true;
      }
    } else if (button == InitUI::SafeArea_SignInDialog_Cancel.get()) {
      services.deviceIdLogin();
      blocked = true;
    }
  }
}
