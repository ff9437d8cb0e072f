/*
 * Neither class here plays anything: each holds clip references and a `fields` template that hands
 * them, by reference and under a text key, to the visitor it is given. Code that loads or lists a
 * library can therefore walk it without naming its members. The two classes share no data; both
 * have a `Music` clip, but each is its own member, so setting one leaves the other as it was.
 */
#pragma once
// The sound libraries of the menu (FinalMenuAudioLib) and of the match-start and match-end scenes
// (MenuAudioLib): clip settings filled as scene data, each played by the part its name names.
#include <vector>

#include "engine/object/component_type.h"
#include "framework/audio/corvel_audio.h"
#include "framework/audio/corvel_audio_clip.h"

// ShopCategorySounds: one per shop category; coins and gems: currency changes (the menu uses
// the first two coin sounds).
class FinalMenuAudioLib : public CorvelAudioLib {
 public:
  CorvelAudioClipRef MainNavigationButtonClick;
  CorvelAudioClipRef CancelButtonClick;
  CorvelAudioClipRef ToggleButtonClick;
  CorvelAudioClipRef StartBattleButtonClick;
  CorvelAudioClipRef VaultTabButtonClick;
  CorvelAudioClipRef CustomizationTabButtonClick;
  CorvelAudioClipRef AccountInfoButtonClick;
  CorvelAudioClipRef KeysTimerEnd;
  CorvelAudioClipRef PuzzleTabButtonClick;
  std::vector<CorvelAudioClipRef> ShopCategorySounds;
  CorvelAudioClipRef EliteCodesButtonClick;
  CorvelAudioClipRef ShopTabButtonClick;
  CorvelAudioClipRef BattleTabButtonClick;
  std::vector<CorvelAudioClipRef> ToggleMaleSounds;
  std::vector<CorvelAudioClipRef> ToggleFemaleSounds;
  std::vector<CorvelAudioClipRef> SwipeSounds;
  CorvelAudioClipRef ChestMergeSound;
  CorvelAudioClipRef ChestMergeOpenSound;
  CorvelAudioClipRef CardInSound;
  CorvelAudioClipRef PowerupBackgroundButtonClick;
  CorvelAudioClipRef PuzzlesBackgroundButtonClick;
  CorvelAudioClipRef WooshTabSound;
  CorvelAudioClipRef LevelUpSound;
  CorvelAudioClipRef Music;
  CorvelAudioClipRef BigChest;
  CorvelAudioClipRef MidChest;
  CorvelAudioClipRef SmallChest;
  CorvelAudioClipRef RegularCardReveal;
  CorvelAudioClipRef LegendaryCardReveal;
  CorvelAudioClipRef randomClothes;
  CorvelAudioClipRef powerUpLevel;
  CorvelAudioClipRef keys;
  CorvelAudioClipRef duplicateTing;
  CorvelAudioClipRef DialogOpen;
  CorvelAudioClipRef DialogClose;
  // Empty until filled, so positions 0 and 1 exist only when the data holds at least two clips.
  std::vector<CorvelAudioClipRef> coins;
  std::vector<CorvelAudioClipRef> gems;

  // Single clips and whole lists go through the same call, so V must accept both a
  // CorvelAudioClipRef and a vector of them. A member without a line here is not shown to the
  // visitor, so a new clip needs both its declaration and its line.
  template <class V>
  void fields(V& v) {
    // Each key repeats its member's spelling, letter case included (`LevelUpSound` but
    // `powerUpLevel`). The compiler does not tie the two together: renaming a member leaves its
    // key, and so the name the visitor sees, unchanged.
    v("MainNavigationButtonClick", MainNavigationButtonClick);
    v("CancelButtonClick", CancelButtonClick);
    v("ToggleButtonClick", ToggleButtonClick);
    v("StartBattleButtonClick", StartBattleButtonClick);
    v("VaultTabButtonClick", VaultTabButtonClick);
    v("CustomizationTabButtonClick", CustomizationTabButtonClick);
    v("AccountInfoButtonClick", AccountInfoButtonClick);
    v("KeysTimerEnd", KeysTimerEnd);
    v("PuzzleTabButtonClick", PuzzleTabButtonClick);
    v("ShopCategorySounds", ShopCategorySounds);
    v("EliteCodesButtonClick", EliteCodesButtonClick);
    v("ShopTabButtonClick", ShopTabButtonClick);
    v("BattleTabButtonClick", BattleTabButtonClick);
    v("ToggleMaleSounds", ToggleMaleSounds);
    v("ToggleFemaleSounds", ToggleFemaleSounds);
    v("SwipeSounds", SwipeSounds);
    v("ChestMergeSound", ChestMergeSound);
    v("ChestMergeOpenSound", ChestMergeOpenSound);
    v("CardInSound", CardInSound);
    v("PowerupBackgroundButtonClick", PowerupBackgroundButtonClick);
    v("PuzzlesBackgroundButtonClick", PuzzlesBackgroundButtonClick);
    v("WooshTabSound", WooshTabSound);
    v("LevelUpSound", LevelUpSound);
    v("Music", Music);
    v("BigChest", BigChest);
    v("MidChest", MidChest);
    v("SmallChest", SmallChest);
    v("RegularCardReveal", RegularCardReveal);
    v("LegendaryCardReveal", LegendaryCardReveal);
    v("randomClothes", randomClothes);
    v("powerUpLevel", powerUpLevel);
    v("keys", keys);
    v("duplicateTing", duplicateTing);
    v("DialogOpen", DialogOpen);
    v("DialogClose", DialogClose);
    v("coins", coins);
    v("gems", gems);
  }
};
// Paired with the ENGINE_DEFINE_COMPONENT for the same class in audio_libs.cpp.
ENGINE_DECLARE_COMPONENT(FinalMenuAudioLib)

// Button: button clicks; IncomingRewards: rewards arriving.
class MenuAudioLib : public CorvelAudioLib {
 public:
  // A list despite its singular name, so a caller has to choose an entry and allow for none.
  std::vector<CorvelAudioClipRef> Button;
  CorvelAudioClipRef Music;
  CorvelAudioClipRef applause;
  CorvelAudioClipRef Lightning;
  std::vector<CorvelAudioClipRef> IncomingRewards;

  // Works as in FinalMenuAudioLib, with keys of its own; `Music` here reaches this class's clip.
  template <class V>
  void fields(V& v) {
    v("Button", Button);
    v("Music", Music);
    v("applause", applause);
    v("Lightning", Lightning);
    v("IncomingRewards", IncomingRewards);
  }
};
ENGINE_DECLARE_COMPONENT(MenuAudioLib)
