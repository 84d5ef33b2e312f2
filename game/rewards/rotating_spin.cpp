/*
 * Turns the wheel frame by frame and converts its resting angle into a slice index. MakeASpin
 * builds the boundary table and starts the routine; DoSpin accelerates, brakes and waits, then has
 * SliceOf look the angle up in that table.
 */
#include "game/rewards/rotating_spin.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"

void RotatingSpin::fields(engine::Fields& f) {
  BaseSpin::fields(f);
  f("Circle", Circle);
  f("Tick", Tick);
  f("NumberOfSlices", NumberOfSlices);
  f("currentSpeed", currentSpeed);
  f("acceleration", acceleration);
  f.state("x", x);
  f.state("decelerate", decelerate);
  f.state("angles", angles);
}

// Five slices give a width of 72 and the table 0, 72, 144, 216, 288, 360. Seven give 360 / 7 = 51
// in whole degrees, so the table ends at 357 and the last 3 degrees belong to no slice. A count of
// zero or less gives just {0}.
std::vector<int> RotatingSpin::CalculateAngles(int totalSlices) {
  std::vector<int> table(static_cast<std::size_t>(totalSlices > 0 ? totalSlices + 1 : 1), 0);
  if (table.size() >= 2) {
    const int w = 360 / totalSlices;
    for (std::size_t i = 1; i < table.size(); ++i) table[i] = static_cast<int>(i) * w;
  }
  return table;
}

void RotatingSpin::MakeASpin() {
  if (isSpinning()) return;
  // Cleared before the routine starts: DoSpin only ever sets it, so a value left from the last
  // spin would brake this one from its first step.
  decelerate = false;
  angles = CalculateAngles(NumberOfSlices);
  BaseSpin::MakeASpin();
  x = 0;
}

int RotatingSpin::SliceOf(float z) const {
  // A rotation read back from its quaternion carries float noise of a few millionths of a degree;
  // snapping to a thousandth keeps an authored 72° on the boundary instead of just past it.
  z = std::round(z * 1000.0F) / 1000.0F;
  z = std::fmod(z, 360.0F);
  // fmod keeps the sign, so -30 becomes 330, which is slice 4 of five.
  if (z < 0.0F) z += 360.0F;
  int slice = 0;
  for (int i = 0; i < NumberOfSlices && i + 1 < static_cast<int>(angles.size()); ++i) {
    const auto lo = static_cast<float>(angles[static_cast<std::size_t>(i)]);
    const auto hi = static_cast<float>(angles[static_cast<std::size_t>(i) + 1]);
    if (lo < z && z < hi) slice = i;
  }
  return slice;
}

engine::Routine RotatingSpin::DoSpin() {
  bool firstStep = true;
  while (true) {
    if (!firstStep && cacheTime >= 0.5F * randTime) decelerate = true;
    firstStep = false;
    if (!makeASpin) break;
    const float dt = engine::Time::deltaTime();
    time = dt;
    currentSpeed += decelerate ? -acceleration * dt : acceleration * dt;
    if (engine::GameObject* wheel = Circle.get()) {
      engine::Transform& t = wheel->transform();
      t.setRotation(t.rotation() * engine::Transform::fromEuler({0.0F, 0.0F, currentSpeed * dt}));
    }
    co_await engine::WaitSeconds{time};
  }
  // The routine is still running during this pause, so isSpinning() stays true and a new spin is
  // refused until the index is reported.
  co_await engine::WaitSeconds{1.0F};
  const float z = Circle ? Circle->transform().eulerAngles().z : 0.0F;
  x = SliceOf(z);
  OnSpinCompleted.invoke(x);
}

DRIVETIME_REGISTER_COMPONENT(RotatingSpin)
