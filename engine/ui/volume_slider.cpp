/*
 * Links the Slider on the same object to a stored volume percentage. onEnable() loads it into the
 * slider, update() polls the slider and passes on each change at once, and save() follows when the
 * slider rests or the component is disabled.
 */
#include "engine/ui/volume_slider.h"

#include <cmath>

#include "engine/audio/audio_clip_data.h"
#include "engine/audio/volume_settings.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "engine/ui/slider.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(VolumeSlider)

namespace {
// Seconds a moved slider must rest before its value is written.
constexpr float kRestSeconds = 0.4F;
}  // namespace

void VolumeSlider::fields(Fields& f) {
  f("output", output);
  f.state("percent", shown_);
}

void VolumeSlider::onEnable() {
  shown_ = saved_ = VolumeSettings::percent(output);
  restFor_ = 0.0F;
  if (auto* slider = gameObject().getComponent<Slider>())
    slider->setNormalizedValue(static_cast<float>(shown_) / 100.0F);
}

void VolumeSlider::onDisable() {
  save();
}

void VolumeSlider::save() {
  // A slider moved from 50 to 60 and back before the rest ends matches saved_ again and needs no
  // save.
  if (shown_ < 0 || shown_ == saved_) return;
  saved_ = shown_;
  VolumeSettings::set(output, shown_, true);
}

void VolumeSlider::update() {
  const auto* slider = gameObject().getComponent<Slider>();
  if (slider == nullptr) return;
  // Rounds to the nearest percent: 0.996 gives 100, where truncation would give 99.
  const int now = static_cast<int>(std::lround(slider->normalizedValue() * 100.0F));
  if (now != shown_) {
    shown_ = now;
    VolumeSettings::set(output, now, false);
    // Each change restarts the wait, so a steady drag ends in one save.
    restFor_ = kRestSeconds;
    return;
  }
  if (restFor_ <= 0.0F) return;
  // Real time: the menus may stand at time scale 0.
  restFor_ -= Time::unscaledDeltaTime();
  if (restFor_ <= 0.0F) save();
}

}  // namespace engine
