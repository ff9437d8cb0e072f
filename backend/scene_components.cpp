#include "backend/scene_components.h"

#include "backend/init.h"
#include "ui/audio_libs.h"
#include "ui/graphic_lib.h"

void registerSceneComponents() {
  engine::componentType<Init>();
  engine::componentType<FinalMenuGraphicLib>();
  engine::componentType<FinalMenuAudioLib>();
  engine::componentType<MenuAudioLib>();
}
