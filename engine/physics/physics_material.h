#pragma once
// What a collider is made of, as the wheels feel it: a named surface from one table. Asphalt (the
// default, also for an unnamed material) grips fully and holds nothing back; grass and dirt grip
// less and drag at the wheels, so leaving the road costs speed and loosens the car. A name that is
// not in the table is an error in the scene file.
#include <span>
#include <string_view>

namespace engine {

struct Surface {
  std::string_view name;
  float grip = 1.0F;         // times the tyres' own friction
  float rollingDrag = 0.0F;  // metres a second squared of slowing with every wheel on it
};

namespace physics_material {

// Every surface, asphalt first.
[[nodiscard]] std::span<const Surface> surfaces();
// The named surface; asphalt for an empty name; nullptr when the name is unknown.
[[nodiscard]] const Surface* find(std::string_view name);
[[nodiscard]] const Surface& asphalt();

}  // namespace physics_material

}  // namespace engine
