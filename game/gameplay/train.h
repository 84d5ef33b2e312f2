#pragma once
// A Train runs its object along its own forward axis, in metres per second of game time, from where
// it was placed: it waits `startDelay` seconds, gathers speed at `acceleration` up to `speed`, and
// stops at the buffers after `distance` metres. It moves in the fixed step, so a kinematic body on
// the object (the train's colliders) is where the train is drawn, whatever the frame rate; a paused
// game (time scale 0) holds it. A fail volume among its children makes it deadly to the car.
//
// Its horn sounds as it leaves after a wait (the race from the station) and once as it comes within
// `hornReach` metres of a level crossing ahead, so the car hears it coming before it is seen.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

class Train : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(Train)
 public:
  void fields(engine::Fields& f) override;
  void fixedUpdate() override;

  float speed = 20.0F;        // metres a second
  float acceleration = 4.0F;  // metres a second squared; 0 starts at full speed
  float startDelay = 0.0F;    // seconds of game time
  float distance = 200.0F;    // metres to the buffers
  engine::AudioClip hornClip;
  float hornVolume = 0.9F;
  float hornReach = 150.0F;  // metres to a crossing ahead

  [[nodiscard]] float travelled() const { return travelled_; }
  [[nodiscard]] float currentSpeed() const { return current_; }
  [[nodiscard]] int horns() const { return horns_; }

 private:
  float waited_ = 0.0F;
  float travelled_ = 0.0F;
  float current_ = 0.0F;
  bool departed_ = false;
  bool hornedAhead_ = false;
  int horns_ = 0;

  [[nodiscard]] bool crossingAhead() const;
  void soundHorn();
};
