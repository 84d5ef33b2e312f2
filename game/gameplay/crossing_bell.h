#pragma once
// The bell and lamps of a level crossing: while a train is within `reach` metres, the bell rings
// every `interval` seconds of game time and the two lamps (the children named LampL and LampR)
// flash in turn; otherwise the lamps are dark and the bell is still. Every crossing keeps the same
// beat (the game clock's), so the two sides of one road ring as one bell, not as two.
//
// Railway sounds fade with the distance from the scene's listener (the camera), so a train far
// across the level is not heard at the car: `RailwayVolumeAt`.
#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {
class MeshRenderer;
}

class CrossingBell : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(CrossingBell)
 public:
  void fields(engine::Fields& f) override;
  void start() override;
  void update() override;

  engine::AudioClip bellClip;
  float volume = 0.8F;
  float reach = 120.0F;   // metres from the crossing to the train
  float interval = 0.5F;  // seconds between strokes

  [[nodiscard]] bool ringing() const { return ringing_; }
  [[nodiscard]] int strokes() const { return strokes_; }

 private:
  [[nodiscard]] bool trainNear() const;
  void light(bool left, bool right);

  engine::MeshRenderer* lamps_[2] = {nullptr, nullptr};
  engine::Color lampColour_{0.95F, 0.1F, 0.05F, 1.0F};
  long long beat_ = -1;
  bool ringing_ = false;
  int strokes_ = 0;
};

// How loud a railway sound made at `at` is heard: 1 beside the listener, fading to 0 at `range`
// metres. A scene without a listener hears it at full volume.
[[nodiscard]] float RailwayVolumeAt(const glm::vec3& at, float range);
