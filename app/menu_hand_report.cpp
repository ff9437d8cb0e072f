/*
 * Turns the menu's tutorial rule and target into one line and says it only when it differs from
 * the last.
 */
#include "app/menu_hand_report.h"

#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"
#include "menu/menu.h"

// The target by its object and its parent ("PlayButton/HintPos#gen").
void MenuHandReport::step(const Menu& menu) {
  std::string target = "none";
  if (const engine::RectTransform* rect = menu.tutorialTarget.get()) {
    const engine::Transform* parent = rect->parent();
    target = (parent ? parent->gameObject()->name() + "/" : std::string()) + rect->gameObject()->name();
  }
  // A zero rule prints as "-", and a missing target as "none".
  const std::string now = std::string("menu: hand rule ") + (menu.tutorialRule ? menu.tutorialRule : '-') + " at " + target;
  if (now == last_) return;
  last_ = now;
  say_(now);
}
