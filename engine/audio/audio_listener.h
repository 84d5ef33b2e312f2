#pragma once
// The AudioListener is where the scene is heard from (one per scene, on the main camera). It also
// owns the global audio pause: while paused, no sound advances or is heard, in any scene; the pause
// lasts across scene changes until it is cleared.
#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
  DRIVETIME_COMPONENT_TYPE(AudioListener)

 public:
  static void setPause(bool paused);
  [[nodiscard]] static bool pause();
  // Master volume 0..1 over every voice.
  static void setVolume(float volume);
  [[nodiscard]] static float volume();
};

}  // namespace engine
