/*
 * Keeps the time of a spin: MakeASpin draws its length and starts the variant's routine, and
 * update() lowers makeASpin, which the routine polls, once that length has passed.
 */
#include "game/rewards/base_spin.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"

void BaseSpin::fields(engine::Fields& f) {
  f("minTime", minTime);
  f("maxTime", maxTime);
  f("time", time);
  f.state("randTime", randTime);
  f.state("cacheTime", cacheTime);
  f.state("makeASpin", makeASpin);
  f.method("MakeASpin", [this] { MakeASpin(); });
}

void BaseSpin::MakeASpin() {
  if (isSpinning()) return;
  randTime = engine::Random::range(minTime, maxTime);
  cacheTime = 0.0F;
  // Raised before the routine starts, since its first step runs inside startRoutine and tests the
  // flag.
  makeASpin = true;
  spinRoutine_ = startRoutine(DoSpin());
}

void BaseSpin::update() {
  if (!makeASpin) return;
  cacheTime += engine::Time::deltaTime();
  if (cacheTime >= randTime) {
    makeASpin = false;
    cacheTime = 0.0F;
  }
}
