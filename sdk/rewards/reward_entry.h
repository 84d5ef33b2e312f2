#pragma once
// One prize of a reward service's list, authored in the scene: what it is ("Coins"), how many, and
// the picture the reward panel shows.
#include <cstdint>
#include <string>

#include "engine/serial/fields.h"
#include "engine/ui/sprite.h"

namespace sdk::rewards {

struct RewardEntry {
  std::string unit;
  std::int32_t reward = 0;
  engine::Sprite sprite;

  void fields(engine::Fields& f) {
    f("unit", unit);
    f("reward", reward);
    f("sprite", sprite);
  }
};

}  // namespace sdk::rewards
