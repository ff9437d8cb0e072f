// The menus' audio libraries, built once.
#include "ui/audio_libs.h"

ENGINE_DEFINE_COMPONENT(FinalMenuAudioLib)
ENGINE_DEFINE_COMPONENT(MenuAudioLib)
