/*
 * Rings a crossing's bell and swaps its lamps while a train is near, and works out how loud a
 * railway sound is at the listener. start finds the lamps and remembers their colour. update looks
 * for a train, turns game time into a beat number and acts once for each new beat. The beat does
 * not depend on when the train arrived, so crossings with the same interval stay in step.
 */
#include "game/gameplay/crossing_bell.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/live_components.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/serial/fields.h"
#include "game/gameplay/train.h"

DRIVETIME_REGISTER_COMPONENT(CrossingBell)

namespace {
// The lamps' dark red while no train comes: lit lamps are the prefab's own colour, glowing.
constexpr float kDarkLamp = 0.3F;
// The bell's own range of hearing.
constexpr float kBellRange = 260.0F;
}  // namespace

void CrossingBell::fields(engine::Fields& f) {
  f("bellClip", bellClip);
  f("volume", volume);
  f("reach", reach);
  f("interval", interval);
  f.state("ringing", ringing_);
  f.state("strokes", strokes_);
}

void CrossingBell::start() {
  const char* names[2] = {"LampL", "LampR"};
  for (const auto& child : gameObject().children()) {
    for (int i = 0; i < 2; ++i) {
      if (child->name() == names[i]) lamps_[i] = child->getComponent<engine::MeshRenderer>();
    }
  }
  // Read before light darkens the lamps, or the dark shade would become the lit one. The left
  // lamp's colour serves both.
  if (lamps_[0] != nullptr) lampColour_ = lamps_[0]->color;
  light(false, false);
}

bool CrossingBell::trainNear() const {
  const glm::vec3 at = transform().position();
  for (const Train* t : engine::LiveComponents::ofType<Train>()) {
    const glm::vec3 d = t->transform().position() - at;
    // Measured on the ground plane, so a difference in height does not count.
    if (glm::length(glm::vec2(d.x, d.z)) <= reach) return true;
  }
  return false;
}

void CrossingBell::update() {
  if (!trainNear()) {
    if (ringing_) light(false, false);
    ringing_ = false;
    return;
  }
  ringing_ = true;
  // At an interval of 0.5, time 3.2 gives beat 6 (left lamp) and 3.5 gives beat 7 (right lamp).
  // The lower limit keeps a zero interval from dividing by zero.
  const auto beat = static_cast<long long>(std::floor(engine::Time::time() / std::max(interval, 0.05F)));
  if (beat == beat_) return;
  beat_ = beat;
  light(beat % 2 == 0, beat % 2 != 0);
  // Counts beats while a train is near, including those for which no sound is started below.
  strokes_ += 1;
  auto& audio = engine::AudioSystem::instance();
  // The other side of the same road strikes in this frame too: one stroke is enough.
  if (!bellClip || audio.startedThisFrame(bellClip.name())) return;
  const float heard = RailwayVolumeAt(transform().position(), kBellRange);
  if (heard > 0.0F) audio.startOwned(*this, bellClip, volume * heard, 1.0F, false);
}

void CrossingBell::light(bool left, bool right) {
  const bool on[2] = {left, right};
  for (int i = 0; i < 2; ++i) {
    if (lamps_[i] == nullptr) continue;
    lamps_[i]->emissive = on[i];
    const engine::Color& c = lampColour_;
    lamps_[i]->color = on[i] ? c : engine::Color{c.r * kDarkLamp, c.g * kDarkLamp, c.b * kDarkLamp, c.a};
  }
}

float RailwayVolumeAt(const glm::vec3& at, float range) {
  const auto& listeners = engine::LiveComponents::ofType<engine::AudioListener>();
  if (listeners.empty()) return 1.0F;
  const float d = glm::length(listeners.front()->transform().position() - at);
  // With a range of 260, a sound 130 away gives t = 0.5 and a volume of 0.25. Without the clamp, a
  // negative t beyond the range would square into an audible volume.
  const float t = std::clamp(1.0F - d / std::max(range, 1.0F), 0.0F, 1.0F);
  return t * t;
}
