/*
 * Each late update parses the source label's text as a whole number and eases the shown number
 * towards it, starting a new run whenever the parsed number changes.
 */
#include "game/records/count_up_label.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"

DRIVETIME_REGISTER_COMPONENT(CountUpLabel)

void CountUpLabel::fields(engine::Fields& f) {
  f("source", source);
  f("countSeconds", countSeconds);
}

void CountUpLabel::start() {
  if (auto* s = source.get()) s->setEnabled(false);
}

void CountUpLabel::lateUpdate() {
  auto* label = gameObject().getComponent<engine::Label>();
  const auto* s = source.get();
  if (label == nullptr || s == nullptr) return;
  long long v = 0;
  const auto r = std::from_chars(s->text.data(), s->text.data() + s->text.size(), v);
  if (r.ec != std::errc{}) v = 0;
  if (v != target_) {
    // Starting from the smaller number means a drop from 80 to 50 shows 50 at once instead of
    // counting down.
    from_ = std::min(shown_, v);
    target_ = v;
    elapsed_ = 0.0F;
  }
  elapsed_ += engine::Time::unscaledDeltaTime();
  const float t = countSeconds <= 0.0F ? 1.0F : std::clamp(elapsed_ / countSeconds, 0.0F, 1.0F);
  // Fast first, then slowing: halfway from 0 to 100 it shows 100 * (1 - 0.25) = 75, and at t = 1
  // exactly the target.
  shown_ = from_ + std::llround(static_cast<double>(target_ - from_) * (1.0F - (1.0F - t) * (1.0F - t)));
  label->text = std::to_string(shown_);
}
