#pragma once
// One wheel of a car: where its suspension is fixed to the chassis (the chassis' local space, at
// the top of its travel), its radius, whether it steers and whether the engine drives it.
#include <glm/glm.hpp>

#include "engine/core/object_ref.h"

namespace engine {

class Fields;

struct WheelSettings {
  glm::vec3 position{0.0F};
  float radius = 0.35F;
  bool steer = false;
  bool drive = true;
  // An object drawn as the wheel (optional): placed at the wheel every frame, turned with the
  // steering and rolled about its X axis; its mesh is laid along X by the prefab.
  ObjectRef visual;

  void fields(Fields& f);
};

}  // namespace engine
