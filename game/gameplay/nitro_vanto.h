#pragma once
// The nitro boost of a car. While nitro is asked for, some reserve is left and the car rolls
// forwards, it lifts the car's top speed to nitroTopSpeed, spends the reserve, pushes the car along
// its own forward axis with a mass-independent acceleration, fades the nitro sound in and sprays a
// particle from each nitro effect. Otherwise it fades the sound out (without stopping it), puts the
// car's own top speed back and, once nitro is no longer asked for, refills the reserve. All of it
// happens in fixed steps, so a paused game neither spends nor refills.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/nitro_request.h"
#include "engine/vehicle/nitro_reserve.h"

class NitroVanto : public engine::Component, public engine::NitroRequest, public engine::NitroReserve {
  DRIVETIME_COMPONENT_TYPE(NitroVanto)

 public:
  void fields(engine::Fields& f) override;
  void start() override;
  void fixedUpdate() override;

  // The driver's nitro request (keys or autopilot, through the car's input) lands here.
  void setNitroRequested(bool requested) override { usingNitro = requested; }
  // The HUD's gauge.
  [[nodiscard]] float nitroReserve() const override { return nitroCapacity; }

  engine::ComponentRef<engine::Rigidbody> rigid;
  float topspeedCache = 0.0F;
  bool usingNitro = false;
  float nitroStrength = 5.0F;
  float addedNitroSpeed = 25.0F;
  float nitroRegenerationRate = 0.1F;
  float nitroDepletionRate = 0.25F;
  float nitroCapacity = 1.0F;
  float nitroAddedSpeed = 20.0F;
  float nitroTopSpeed = 0.0F;
  engine::ObjectRef nitroGroup;
  engine::ComponentRef<engine::AudioSource> nitroAudioSource;
  engine::AudioClip nitroSound;

  // Boosting in the last fixed step.
  [[nodiscard]] bool boosting() const { return boosting_; }

 private:
  bool boosting_ = false;
};
