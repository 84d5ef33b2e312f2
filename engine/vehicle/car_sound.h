#pragma once
// The sounds a car makes by itself, as a component beside its CarController: the engine, whose
// pitch follows the revs through gear-like steps (it climbs through each gear and drops at every
// change up) and whose loudness follows the throttle; the tyres squealing while the car slides
// sideways or brakes hard at speed; and a thud on a crash, louder and deeper for a harder hit,
// felt on a gamepad as a rumble. A nitro request also rumbles the pad. Its rule: it only listens
// to the car (speed, input, the body's velocity) and feeds the audio system; it never changes
// how the car drives. Crashes are found from a sudden change of the body's horizontal velocity
// within one fixed step; playCrash() is there for code that knows of a crash by other means. A
// car whose CarController is switched off (a showroom car) is silent.
#include <glm/glm.hpp>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/vehicle/nitro_request.h"

namespace engine {

class CarController;

class CarSound : public Component, public NitroRequest {
  DRIVETIME_COMPONENT_TYPE(CarSound)

 public:
  CarSound();

  AudioClip engineClip;
  AudioClip squealClip;
  AudioClip crashClip;
  float engineVolume = 0.55F;
  float squealVolume = 0.6F;
  float crashVolume = 1.0F;
  int gears = 5;
  // Playback speed of the engine loop at idle and at the top of a gear.
  float idlePitch = 0.8F;
  float redlinePitch = 2.4F;
  // Metres a second of horizontal velocity lost or gained within one fixed step that count as a crash.
  float crashThreshold = 3.0F;
  bool detectCrashes = true;

  void fields(Fields& f) override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void fixedUpdate() override;
  void update() override;
  void setNitroRequested(bool requested) override;

  // A crash of this many metres a second of velocity change: thud and rumble.
  void playCrash(float impact);

  [[nodiscard]] int gear() const { return gear_; }
  [[nodiscard]] float revs() const { return revs_; }
  [[nodiscard]] float enginePitch() const { return pitch_; }
  [[nodiscard]] float squeal() const { return squeal_; }
  [[nodiscard]] int crashes() const { return crashes_; }

  // Gear and revs (0 idle .. 1 the top of the gear) at a speed that is `speed01` of the top speed;
  // `gear` is the gear engaged before (shifting down waits a little below the change-up point).
  struct Revs {
    int gear = 1;
    float revs = 0.0F;
  };
  [[nodiscard]] static Revs revsAt(float speed01, int gears, int gear);

 private:
  [[nodiscard]] CarController* car() const;

  AudioBackend::VoiceId engineVoice_ = 0;
  AudioBackend::VoiceId squealVoice_ = 0;
  int gear_ = 1;
  float revs_ = 0.0F;
  float pitch_ = 0.8F;
  float level_ = 0.0F;
  float squeal_ = 0.0F;
  float topSpeed_ = 0.0F;
  float crashCooldown_ = 0.0F;
  int crashes_ = 0;
  float lastImpact_ = 0.0F;
  bool nitro_ = false;
  bool haveLast_ = false;
  glm::vec3 lastVelocity_{0.0F};
  glm::vec3 lastPosition_{0.0F};
};

}  // namespace engine
