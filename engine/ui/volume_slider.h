#pragma once
// Binds a Slider on the same object to one of the player's volumes (effects or music): the slider
// shows the volume when it appears, moving it changes what is heard at once, and the value is
// written to the preference store once the slider has rested for a moment (not on every frame
// of a drag) or when it goes away. The slider's range is taken as 0..100 percent of its own range.
#include "engine/audio/waveform.h"
#include "engine/core/component.h"

namespace engine {

class VolumeSlider : public Component {
  DRIVETIME_COMPONENT_TYPE(VolumeSlider)

 public:
  AudioOutput output = AudioOutput::Effects;

  void fields(Fields& f) override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void save();

  int shown_ = -1;
  int saved_ = -1;
  float restFor_ = 0.0F;
};

}  // namespace engine
