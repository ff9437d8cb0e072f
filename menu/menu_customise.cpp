// The customise tab and the displayed character: its set-up at start-up, its own click handler
// (the third the menu registers, after the menu's and the privacy button's), its per-frame work,
// the character's dressing and rendering, the card renders and the drag rotation. The character's
// dressing and the tab's work come with the cosmetics; until then the set-up only registers the
// tab's handler, which does nothing, and the character stays undressed.
#include "menu/menu.h"
#include "ui/corvel_ui.h"

void Menu::startCC() {
  engine::Ref<Menu> self(this);
  CorvelUI::addButtonClickDelegate([self](engine::Button* button) {
    if (self) self->onButtonClickCC(button);
  });
}

void Menu::onButtonClickCC(engine::Button*) {}
void Menu::updateCharacterRotation() {}
void Menu::updateCC() {}
void Menu::setCustomiseItemsCards() {}
void Menu::loadCharacterData() {}
void Menu::renderCharacter(bool, bool, bool) {}
void Menu::randomizeCC() {}
void Menu::releaseRenderTexture(const std::shared_ptr<engine::Texture>&) {}
void Menu::refreshNotificationsCustomise() {}
