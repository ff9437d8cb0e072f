/*
 * Chooses pictures by amount, key count or powerup name; a failed look-up logs an error and
 * returns null, so callers must check the result.
 */
#include "ui/graphic_lib.h"

#include <algorithm>

#include "engine/log.h"

ENGINE_DEFINE_COMPONENT(FinalMenuGraphicLib)

const MenuGraphic* MenuGraphic::pick(const std::vector<MenuGraphic>& list, float amount) {
  if (list.empty()) {
    engine::logError("No picture to pick for " + std::to_string(amount) + ": the list is empty");
    return nullptr;
  }
  const MenuGraphic* picked = &list.front();
  for (const MenuGraphic& entry : list) {
    // No early exit, so list order decides: with minimums 0, 100, 500, an amount of 250 picks the
    // second entry.
    if (entry.minSpanValue <= amount) picked = &entry;
  }
  return picked;
}

FinalMenuGraphicLib::SpriteRef FinalMenuGraphicLib::getBadge(int keys, bool premium) const {
  // Whole-number division: 999 keys give 1, 1000 give 2. Clamping before the cast keeps negative
  // counts at 0.
  const std::size_t index = static_cast<std::size_t>(std::clamp(keys / 500, 0, 2));
  const std::vector<SpriteRef>& badges = premium ? premiumBadges : basicBadges;
  if (index >= badges.size()) {
    engine::logError(std::string(premium ? "Premium" : "Basic") + " badges hold " +
                     std::to_string(badges.size()) + " pictures, none at " + std::to_string(index));
    return nullptr;
  }
  return badges[index];
}

FinalMenuGraphicLib::SpriteRef FinalMenuGraphicLib::getPowerup(std::string_view powerupName) const {
  std::string name(powerupName);
  // Only the argument is lower-cased, so a set stored with capitals never matches.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  for (const std::vector<PuzzleSet>* sets : {&powerupsGreen, &powerupPurple, &powerupRed}) {
    for (const PuzzleSet& set : *sets) {
      if (set.name == name) return set.fullImage;
    }
  }
  engine::logError("Unable to find powerup sprite for " + name);
  return nullptr;
}
