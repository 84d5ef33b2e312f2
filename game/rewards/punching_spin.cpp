#include "game/rewards/punching_spin.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/serial/fields.h"
#include "engine/tween/tween.h"

void PunchingSpin::fields(engine::Fields& f) {
  BaseSpin::fields(f);
  f("Hexas", Hexas);
  f.state("x", x);
}

void PunchingSpin::MakeASpin() {
  if (isSpinning()) return;
  if (Hexas.empty()) {
    engine::log::error("PunchingSpin on {} has no tiles", gameObject().name());
    return;
  }
  BaseSpin::MakeASpin();
  x = 0;
}

engine::Routine PunchingSpin::DoSpin() {
  // The first step runs inside MakeASpin, before it sets x to 0, so it punches the tile where the
  // previous spin stopped.
  bool firstStep = true;
  while (true) {
    if (!firstStep) x = (x + 1) % static_cast<int>(Hexas.size());
    firstStep = false;
    if (!makeASpin) break;
    if (engine::GameObject* tile = Hexas[static_cast<std::size_t>(x)].get()) {
      engine::Tween::punchScale(tile->transform(), {0.5F, 0.5F, 0.5F}, 0.15F, 10, 1.0F);
    }
    co_await engine::WaitSeconds{time};
  }
  OnSpinCompleted.invoke(x);
}

DRIVETIME_REGISTER_COMPONENT(PunchingSpin)
