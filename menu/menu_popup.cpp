// The info bubble's opening, placement, closing and animation come with the info bubble; until
// then opening it shows nothing, so nothing closes or moves either.
#include "menu/popup.h"

void Popup::open(PopupWindow&, engine::RectTransform*, engine::Camera*, FinalMenuAudioLib*, const std::string&,
                 const std::string&, const std::function<void()>&, const std::function<void()>&) {}
void Popup::close(PopupWindow&, FinalMenuAudioLib*) {}
void Popup::update(PopupWindow&) {}
