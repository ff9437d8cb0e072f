#pragma once
// Records every sound the sound player starts (2D and 3D) for the lifetime of the object, by the
// name of its clip, so a test can check which sounds a step played and in what order.
#include <string>
#include <vector>

#include "framework/audio/corvel_audio.h"

namespace testing_support {

class SoundCapture {
 public:
  SoundCapture();
  ~SoundCapture();
  SoundCapture(const SoundCapture&) = delete;
  SoundCapture& operator=(const SoundCapture&) = delete;

  // Clip names, oldest first.
  const std::vector<std::string>& played() const { return played_; }
  void clear() { played_.clear(); }

 private:
  std::vector<std::string> played_;
  CorvelAudio::CreateSoundDelegate previous_;
};

// Clip settings with a silent clip of that name and length, for tests that play sounds.
CorvelAudioClipRef testClip(const std::string& name, float seconds = 1.0f);

}  // namespace testing_support
