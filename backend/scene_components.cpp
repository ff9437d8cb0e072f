#include "backend/scene_components.h"

#include "backend/init.h"
#include "puzzles/place/sets_creation.h"
#include "ui/audio_libs.h"
#include "ui/graphic_lib.h"
#include "ui/screens/powerup_match_start_prefab_ui.h"

void registerSceneComponents() {
  engine::componentType<Init>();
  engine::componentType<FinalMenuGraphicLib>();
  engine::componentType<FinalMenuAudioLib>();
  engine::componentType<MenuAudioLib>();
  engine::componentType<PowerupMatchStartPrefabUI>();
  engine::componentType<SetsCreation>();
}
