// The audio records' scene components, built once.
#include "framework/audio/audio_records.h"

ENGINE_DEFINE_COMPONENT(AudioHintHide)
ENGINE_DEFINE_COMPONENT(AudioHintShow)
ENGINE_DEFINE_COMPONENT(CorvelAudioClipTest)
ENGINE_DEFINE_COMPONENT(CorvelAudioSourceLink)
