/*
 * Compares the balance with the current target every frame and, on a change, starts a new eased
 * run from the number on show.
 */
#include "game/menus/coin_counter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"
#include "game/progress/progress.h"

DRIVETIME_REGISTER_COMPONENT(CoinCounter)

namespace {
long long balance() {
  return Progress::coins();
}
}  // namespace

void CoinCounter::fields(engine::Fields& f) {
  f("countSeconds", countSeconds);
}

// All three values start equal, so opening a scene does not count up from 0.
void CoinCounter::start() {
  shown_ = target_ = from_ = balance();
  write();
}

void CoinCounter::update() {
  const long long now = balance();
  if (now != target_) {
    if (now < shown_) shown_ = now;  // spent or reset: no count down
    from_ = shown_;
    target_ = now;
    elapsed_ = 0.0F;
  }
  if (shown_ != target_) {
    elapsed_ += engine::Time::unscaledDeltaTime();
    const float t = countSeconds <= 0.0F ? 1.0F : std::clamp(elapsed_ / countSeconds, 0.0F, 1.0F);
    // Fast at first, slowing towards the end: from 100 to 200, half the time gives 0.75 and shows
    // 175. At t = 1 the target is hit exactly, which ends the run.
    const float eased = 1.0F - (1.0F - t) * (1.0F - t);
    shown_ = from_ + std::llround(static_cast<double>(target_ - from_) * eased);
  }
  write();
}

void CoinCounter::write() {
  if (auto* label = gameObject().getComponent<engine::Label>()) label->text = std::to_string(shown_);
}
