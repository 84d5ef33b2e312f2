#pragma once
// One day of the daily reward strip, as the scene lays it out: the day's prize text and the
// background whose colour tells claimed, claimable and later days apart.
#include "engine/core/object_ref.h"
#include "engine/serial/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace sdk::rewards {

struct DailyRewardSlot {
  engine::ComponentRef<engine::Label> label;
  engine::ComponentRef<engine::Image> background;
  engine::ComponentRef<engine::Image> icon;

  void fields(engine::Fields& f) {
    f("label", label);
    f("background", background);
    f("icon", icon);
  }
};

}  // namespace sdk::rewards
