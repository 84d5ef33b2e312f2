#pragma once
// One wheel of a car: where its suspension is fixed to the chassis (the chassis' local space, at
// the top of its travel), its radius, and whether it steers and whether the engine drives it.
#include <glm/glm.hpp>

namespace engine {

class Fields;

struct WheelSettings {
  glm::vec3 position{0.0F};
  float radius = 0.35F;
  bool steer = false;
  bool drive = true;

  void fields(Fields& f);
};

}  // namespace engine
