#pragma once
// The steps the menu's dialogs share (menu_dialogs.cpp): showing and hiding their parts,
// presenting a panel over the blurred menu, closing it, and the colours of an action's price.
class Menu;
namespace engine {
class Component;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace menu_dialogs {

void showPart(engine::Component* part, bool shown);
// The dialogs' canvas over a fresh blur of the menu, the panel growing from nothing.
void presentPanel(Menu& m, engine::Image* panel, engine::RectTransform* actionLayout);
// Animated, or at once while a window animation runs.
void closePanel(Menu& m, engine::Image* panel);
void colourAction(const Menu& m, engine::Text* actionText, bool affordable);

}  // namespace menu_dialogs
