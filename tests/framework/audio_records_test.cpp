// Scenes name the sound records by type: they must be known to the loader wherever the sound
// player is linked, even in a program that never includes their header itself.
#include <gtest/gtest.h>

#include "engine/object/component_type.h"
#include "framework/audio/corvel_audio.h"

TEST(AudioRecords, SceneFilesCanNameThem) {
  CorvelAudio::stopAll();  // links the sound player
  for (const char* name :
       {"AudioHintHide", "AudioHintShow", "CorvelAudioClipTest", "CorvelAudioSourceLink"}) {
    EXPECT_NE(engine::ComponentRegistry::find(name), nullptr) << name;
  }
}
