#pragma once
// One entry of the car catalogue, filled by the scene's author. The catalogue's order is the car
// index everywhere: entry i is flag i of the progress record's car list and car i of the gameplay
// scene's playable cars.
#include <cstdint>
#include <string>

#include "engine/core/object_ref.h"
#include "engine/serial/fields.h"

struct PlayerAttributes {
  std::string Name;
  // Descriptive text; the screen does not show it.
  std::string Info;
  // The car's display object in the car selection scene; only the shown car's is active.
  engine::ObjectRef PlayerObject;
  // Attributes on a 0 to 100 scale.
  std::int32_t Speed = 0;
  std::int32_t Handling = 0;
  std::int32_t Acceleration = 0;
  // What a fresh progress record makes of this car (true: it must be bought).
  bool Locked = false;
  std::int32_t CoinsRequired = 0;

  void fields(engine::Fields& f) {
    f("Name", Name);
    f("Info", Info);
    f("PlayerObject", PlayerObject);
    f("Speed", Speed);
    f("Handling", Handling);
    f("Acceleration", Acceleration);
    f("Locked", Locked);
    f("CoinsRequired", CoinsRequired);
  }
};
