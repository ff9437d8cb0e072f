#include "backend/scene_components.h"

#include "backend/init.h"
#include "cosmetics/character_data.h"
#include "cosmetics/customise_records.h"
#include "cosmetics/lootbox_records.h"
#include "cosmetics/progress_records.h"
#include "cosmetics/shop_records.h"
#include "cosmetics/vault_records.h"
#include "engine/physics/physics2d.h"
#include "framework/debug/trig_test.h"
#include "puzzles/place/polyomino.h"
#include "puzzles/place/sets_creation.h"
#include "ui/audio_libs.h"
#include "ui/graphic_lib.h"
#include "ui/screens/action_button_prefab_ui.h"
#include "ui/screens/battle_tab_loot_box_button_prefab_ui.h"
#include "ui/screens/credits_ui.h"
#include "ui/screens/customise_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/guaranteed_element_prefab_ui.h"
#include "ui/screens/powerup_match_start_prefab_ui.h"
#include "ui/screens/powerup_puzzle_prefab_ui.h"
#include "ui/screens/progress_ui.h"
#include "ui/screens/shop_category_button_prefab_ui.h"
#include "ui/screens/shop_category_element_prefab_ui.h"
#include "ui/screens/shop_ui.h"
#include "versus/match_end.h"
#include "versus/match_start.h"

void registerSceneComponents() {
  engine::componentType<Init>();
  engine::componentType<FinalMenuGraphicLib>();
  engine::componentType<FinalMenuAudioLib>();
  engine::componentType<MenuAudioLib>();
  engine::componentType<PowerupMatchStartPrefabUI>();
  engine::componentType<CharacterData>();
  engine::componentType<CC_Item>();
  engine::componentType<CC_ColorCollection>();
  engine::componentType<CharacterRoom>();
  engine::componentType<CustomiseCategoryButton>();
  // The menu's.
  engine::componentType<DialogsUI>();
  engine::componentType<CreditsUI>();
  engine::componentType<CustomiseUI>();
  engine::componentType<ShopUI>();
  engine::componentType<ProgressUI>();
  engine::componentType<BattleTabLootBoxButtonPrefabUI>();
  engine::componentType<ShopCategoryElementPrefabUI>();
  engine::componentType<ShopCategoryButtonPrefabUI>();
  engine::componentType<PowerupPuzzlePrefabUI>();
  engine::componentType<ActionButtonPrefabUI>();
  engine::componentType<GuaranteedElementPrefabUI>();
  engine::componentType<ShopItemButton>();
  engine::componentType<CategoryDivider>();
  engine::componentType<Notification>();
  engine::componentType<HiddenCard>();
  engine::componentType<LootBoxAnimate>();
  engine::componentType<UITransitionEffect>();
  engine::componentType<PuzzleButton>();
  engine::componentType<VaultButton>();
  engine::componentType<SetsCreation>();
  engine::componentType<PolyominoGeneration>();
  engine::componentType<TrigTest>();
  engine::componentType<engine::BoxCollider2D>();
  // The match scenes'.
  engine::componentType<MatchStart>();
  engine::componentType<MatchStartBoxAnimate>();
  engine::componentType<MatchEnd>();
}
