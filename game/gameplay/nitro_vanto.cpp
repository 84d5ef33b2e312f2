/*
 * Runs a car's nitro as a choice made afresh in each fixed step: boost, or recover. The request
 * arrives through usingNitro, and the step reads it together with the reserve and the car's speed.
 * Both branches write the car's maxSpeed, using the value cached in start for the return to
 * normal, so start has to run before the first step.
 */
#include "game/gameplay/nitro_vanto.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/serial/fields.h"
#include "engine/vehicle/car_controller.h"

DRIVETIME_REGISTER_COMPONENT(NitroVanto)

namespace {

// Lands exactly on the target once it is within `d`, so the reserve ends at 0 or 1 without
// overshooting.
float moveTowards(float x, float y, float d) {
  return std::abs(y - x) <= d ? y : x + (y > x ? d : -d);
}

// Covers a share of the remaining gap: with dt = 0.02 that is 4 percent, so a volume of 0 heading
// for 1 becomes 0.04, then 0.0784. The clamp stops a long step from passing the target.
float blend(float x, float y, float dt) {
  return x + (y - x) * std::clamp(2.0F * dt, 0.0F, 1.0F);
}

template <class F>
void forEachEffect(engine::GameObject& group, F&& f) {
  for (const auto& child : group.children()) {
    if (auto* ps = child->getComponent<engine::ParticleSystem>()) f(*ps);
  }
}

}  // namespace

void NitroVanto::fields(engine::Fields& f) {
  f.state("rigid", rigid);
  f.state("topspeedCache", topspeedCache);
  f("usingNitro", usingNitro);
  f("nitroStrength", nitroStrength);
  f("addedNitroSpeed", addedNitroSpeed);
  f("nitroRegenerationRate", nitroRegenerationRate);
  f("nitroDepletionRate", nitroDepletionRate);
  f("nitroCapacity", nitroCapacity);
  f("nitroAddedSpeed", nitroAddedSpeed);
  f("nitroTopSpeed", nitroTopSpeed);
  f("nitroGroup", nitroGroup);
  f("nitroAudioSource", nitroAudioSource);
  f("nitroSound", nitroSound);
  f.state("boosting", boosting_);
}

void NitroVanto::start() {
  if (nitroAudioSource) nitroAudioSource->clip = nitroSound;
  rigid = gameObject().getComponent<engine::Rigidbody>();
  // Must be read before a boost raises maxSpeed, or the raised value would be kept as the normal
  // one.
  if (auto* car = gameObject().getComponent<engine::CarController>()) topspeedCache = car->maxSpeed;
  if (engine::GameObject* group = nitroGroup.get()) {
    group->setActive(true);
    // The effects emit only what the boost step asks for.
    forEachEffect(*group, [](engine::ParticleSystem& ps) { ps.emissionEnabled = false; });
  }
}

void NitroVanto::fixedUpdate() {
  const float dt = engine::Time::deltaTime();
  auto* car = gameObject().getComponent<engine::CarController>();
  const float speed = car != nullptr ? car->currentSpeed() : 0.0F;
  engine::AudioSource* audio = nitroAudioSource.get();

  // Without a CarController the speed stays 0, so no boost starts.
  boosting_ = usingNitro && nitroCapacity > 0.0F && speed > 0.0F;
  if (boosting_) {
    if (car != nullptr) car->maxSpeed = nitroTopSpeed;
    // At the default rates a full reserve lasts 4 seconds, and an empty one takes 10 to refill.
    nitroCapacity = moveTowards(nitroCapacity, 0.0F, nitroDepletionRate * dt);
    if (rigid) rigid->addForce(transform().forward() * nitroStrength, engine::ForceMode::Acceleration);
    if (audio != nullptr) {
      if (!audio->isPlaying()) audio->play();
      audio->volume = blend(audio->volume, 1.0F, dt);
      audio->pitch = blend(audio->pitch, 1.5F, dt);
    }
    if (engine::GameObject* group = nitroGroup.get())
      forEachEffect(*group, [](engine::ParticleSystem& ps) { ps.emit(1); });
    return;
  }

  // The sound only falls silent; it keeps playing for the next boost.
  if (audio != nullptr) {
    audio->volume = blend(audio->volume, 0.0F, dt);
    audio->pitch = blend(audio->pitch, 1.0F, dt);
  }
  // Written in every step without a boost, so a maxSpeed set elsewhere after start does not last.
  if (car != nullptr) car->maxSpeed = topspeedCache;
  // Holding the request on an empty reserve refills nothing; otherwise each small refill would set
  // off another short boost.
  if (!usingNitro && nitroRegenerationRate > 0.0F) {
    nitroCapacity = moveTowards(nitroCapacity, 1.0F, nitroRegenerationRate * dt);
  }
}
