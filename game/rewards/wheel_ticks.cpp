/*
 * Adds up the wheel's turn about z and starts the clip when the total enters another peg interval,
 * measured from the angle at the first usable update after enabling.
 */
#include "game/rewards/wheel_ticks.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/serial/fields.h"

DRIVETIME_REGISTER_COMPONENT(WheelTicks)

WheelTicks::WheelTicks() : tick(engine::AudioClip::find("spin_tick")) {}

void WheelTicks::fields(engine::Fields& f) {
  f("wheel", wheel);
  f("pegs", pegs);
  f("tick", tick);
  f("volume", volume);
  f.state("ticks", ticks_);
}

void WheelTicks::onEnable() {
  // Makes the next update take a fresh baseline, so a turn made while disabled gives no tick.
  haveAngle_ = false;
}

void WheelTicks::update() {
  engine::GameObject* w = wheel.get();
  if (w == nullptr || pegs <= 0) return;
  const float angle = w->transform().eulerAngles().z;
  if (!haveAngle_) {
    haveAngle_ = true;
    lastAngle_ = angle;
    turned_ = 0.0;
    peg_ = 0;
    return;
  }
  // Euler angles wrap; the turn since last frame is the short way round.
  double step = std::fmod(static_cast<double>(angle - lastAngle_) + 540.0, 360.0) - 180.0;
  lastAngle_ = angle;
  turned_ += step;
  // With 8 pegs a total of 50 degrees gives 1 and -10 gives -1, so turning backwards ticks too.
  const auto peg = static_cast<long long>(std::floor(turned_ / (360.0 / pegs)));
  if (peg == peg_) return;
  peg_ = peg;
  ticks_ += 1;
  if (tick) engine::AudioSystem::instance().startOwned(*this, tick, volume, 1.0F, false);
}
