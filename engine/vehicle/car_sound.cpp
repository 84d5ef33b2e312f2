#include "engine/vehicle/car_sound.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/app/input.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/serial/fields.h"
#include "engine/vehicle/car_controller.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(CarSound)

namespace {

// After a change up the revs fall to here, not to idle, as in a real gearbox.
constexpr float kRevsAfterShift = 0.35F;
// Seconds for the heard pitch and level to follow the revs and the throttle.
constexpr float kEngineGlide = 0.08F;
constexpr float kSquealAttack = 0.05F;
constexpr float kSquealRelease = 0.15F;
// Sideways metres a second at which the tyres start to squeal, and at which they are at full cry.
constexpr float kSlipStart = 2.5F;
constexpr float kSlipFull = 7.0F;
constexpr float kCrashCooldown = 0.3F;

float follow(float now, float target, float dt, float seconds) {
  if (seconds <= 0.0F) return target;
  return now + (target - now) * (1.0F - std::exp(-dt / seconds));
}

}  // namespace

CarSound::CarSound()
    : engineClip(AudioClip::find("engine_hum")),
      squealClip(AudioClip::find("tyre_squeal")),
      crashClip(AudioClip::find("crash")) {}

void CarSound::fields(Fields& f) {
  f("engineClip", engineClip);
  f("squealClip", squealClip);
  f("crashClip", crashClip);
  f("engineVolume", engineVolume);
  f("squealVolume", squealVolume);
  f("crashVolume", crashVolume);
  f("gears", gears);
  f("idlePitch", idlePitch);
  f("redlinePitch", redlinePitch);
  f("crashThreshold", crashThreshold);
  f("detectCrashes", detectCrashes);
  f.state("gear", gear_);
  f.state("revs", revs_);
  f.state("enginePitch", pitch_);
  f.state("squeal", squeal_);
  f.state("crashes", crashes_);
  f.state("lastImpact", lastImpact_);
}

CarController* CarSound::car() const {
  return gameObject().getComponent<CarController>();
}

CarSound::Revs CarSound::revsAt(float speed01, int gears, int gear) {
  gears = std::clamp(gears, 1, 8);
  speed01 = std::max(0.0F, speed01);
  // Gears grow longer towards the top: the change-up points are at a rising curve of the top speed.
  std::array<float, 9> top{};
  for (int g = 1; g <= gears; ++g) {
    const float share = static_cast<float>(g) / static_cast<float>(gears);
    top[static_cast<std::size_t>(g)] = share * (0.6F + 0.4F * share);
  }
  int g = std::clamp(gear, 1, gears);
  while (g < gears && speed01 > top[static_cast<std::size_t>(g)]) ++g;
  // Down only once clearly below the gear: no hunting between two gears at one speed.
  while (g > 1 && speed01 < top[static_cast<std::size_t>(g - 1)] * 0.92F) --g;
  const float lo = g == 1 ? 0.0F : top[static_cast<std::size_t>(g - 1)];
  const float hi = top[static_cast<std::size_t>(g)];
  const float within = hi > lo ? (speed01 - lo) / (hi - lo) : 1.0F;
  const float floor = g == 1 ? 0.0F : kRevsAfterShift;
  // Above the top speed (nitro) the revs run on a little past the top.
  return Revs{g, std::clamp(floor + (1.0F - floor) * within, 0.0F, 1.15F)};
}

void CarSound::onEnable() {
  AudioSystem& audio = AudioSystem::instance();
  CarController* c = car();
  topSpeed_ = c != nullptr ? c->topSpeed() : 160.0F;
  gear_ = 1;
  revs_ = 0.0F;
  pitch_ = idlePitch;
  // A showroom car (its controller switched off) makes no sound.
  level_ = c != nullptr && c->isActiveAndEnabled() ? engineVolume * 0.45F : 0.0F;
  squeal_ = 0.0F;
  haveLast_ = false;
  if (engineClip) engineVoice_ = audio.startOwned(*this, engineClip, level_, pitch_, true);
  if (squealClip) squealVoice_ = audio.startOwned(*this, squealClip, 0.0F, 1.0F, true);
}

void CarSound::onDisable() {
  AudioSystem::instance().stopAll(*this);
  engineVoice_ = squealVoice_ = 0;
}

void CarSound::onDestroy() {
  onDisable();
}

void CarSound::fixedUpdate() {
  crashCooldown_ = std::max(0.0F, crashCooldown_ - Time::fixedDeltaTime());
  const auto* rb = gameObject().getComponent<Rigidbody>();
  if (rb == nullptr || !detectCrashes) return;
  const glm::vec3 v = rb->velocity();
  const glm::vec3 p = transform().position();
  if (haveLast_) {
    // Only the horizontal change: landing from a jump is not a crash.
    const glm::vec2 dv(v.x - lastVelocity_.x, v.z - lastVelocity_.z);
    // A car put somewhere else (placed, revived, back on the road) has not hit anything.
    const float moved = glm::length(p - lastPosition_);
    const float reach = (glm::length(v) + glm::length(lastVelocity_)) * Time::fixedDeltaTime() + 0.5F;
    if (moved <= reach && glm::length(dv) > crashThreshold && crashCooldown_ <= 0.0F) playCrash(glm::length(dv));
  }
  haveLast_ = true;
  lastVelocity_ = v;
  lastPosition_ = p;
}

void CarSound::playCrash(float impact) {
  const float hard = std::clamp((impact - crashThreshold) / 12.0F, 0.0F, 1.0F);
  crashes_ += 1;
  lastImpact_ = impact;
  crashCooldown_ = kCrashCooldown;
  if (crashClip && isActiveAndEnabled()) {
    AudioSystem::instance().startOwned(*this, crashClip, crashVolume * (0.35F + 0.65F * hard), 1.1F - 0.3F * hard,
                                       false);
  }
  Input::rumble(0.4F + 0.6F * hard, 0.15F + 0.25F * hard);
}

void CarSound::setNitroRequested(bool requested) {
  CarController* c = car();
  if (requested && !nitro_ && c != nullptr && std::abs(c->currentSpeed()) > 1.0F) Input::rumble(0.3F, 0.3F);
  nitro_ = requested;
}

void CarSound::update() {
  CarController* c = car();
  const float dt = Time::unscaledDeltaTime();
  float speed = 0.0F;
  float throttle = 0.0F;
  float target = 0.0F;
  if (c != nullptr) {
    speed = std::abs(c->currentSpeed());
    // A braked or switched-off car's engine only idles.
    const bool driving = c->isActiveAndEnabled() && !c->stopped();
    throttle = driving ? std::clamp(c->input.throttle, 0.0F, 1.0F) : 0.0F;
    const Revs r = revsAt(speed / std::max(topSpeed_, 1.0F), gears, gear_);
    gear_ = r.gear;
    revs_ = r.revs;
    const auto* rb = gameObject().getComponent<Rigidbody>();
    if (rb != nullptr && c->groundedWheels() > 0) {
      const float sideways = std::abs(glm::dot(rb->velocity(), transform().right()));
      target = std::clamp((sideways - kSlipStart) / (kSlipFull - kSlipStart), 0.0F, 1.0F);
      const float kmh = speed;
      if (driving && c->input.handbrake && kmh > 15.0F) target = std::max(target, 0.8F);
      if (driving && c->input.brake > 0.5F && kmh > 30.0F)
        target = std::max(target, 0.6F * std::min((kmh - 30.0F) / 30.0F, 1.0F));
    }
  }
  // A little more pitch under load, as an engine that pulls sounds.
  const float pitchTarget = idlePitch + (redlinePitch - idlePitch) * revs_ + 0.08F * throttle;
  const bool running = c != nullptr && c->isActiveAndEnabled();
  const float levelTarget = running ? engineVolume * (0.45F + 0.35F * throttle + 0.2F * std::min(revs_, 1.0F)) : 0.0F;
  pitch_ = follow(pitch_, pitchTarget, dt, kEngineGlide);
  level_ = follow(level_, levelTarget, dt, kEngineGlide);
  squeal_ = follow(squeal_, target, dt, target > squeal_ ? kSquealAttack : kSquealRelease);
  AudioSystem& audio = AudioSystem::instance();
  audio.setVoice(engineVoice_, level_, pitch_);
  audio.setVoice(squealVoice_, squealVolume * squeal_, 0.9F + 0.2F * squeal_);
}

}  // namespace engine
