#pragma once
// One entry of the progress record's car list: whether the car at this position of the car
// catalogue is open to the player. The entry's position is the car's index.

namespace engine {
class Fields;
}

class PlayerCar {
 public:
  PlayerCar() = default;
  explicit PlayerCar(bool unlock) : unlocked(unlock) {}

  void fields(engine::Fields& f);

  bool operator==(const PlayerCar&) const = default;

  bool unlocked = false;
};
