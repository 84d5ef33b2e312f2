#pragma once
// A chase camera: in lateUpdate, after the cars have moved, it eases its object to a point behind
// and above its target (along the target's flattened forward) and looks at the target. With no
// target set it follows the active object tagged "Player" that carries a CarController. Its motion
// runs on game time, so it rests with a paused game; a target that jumps far (spawn, revive) is
// followed at once, not swept to.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace engine {

class CarCamera : public Component {
  DRIVETIME_COMPONENT_TYPE(CarCamera)

 public:
  ObjectRef target;
  float distance = 6.5F;    // metres behind
  float height = 2.6F;      // metres above
  float lookHeight = 1.0F;  // metres above the target's origin that it looks at
  float smoothing = 6.0F;   // how quickly it catches up (per second)
  float rotationSmoothing = 4.0F;
  float snapDistance = 30.0F;  // further away than this it jumps

  void fields(Fields& f) override;
  void lateUpdate() override;

  // Puts the camera at its resting place behind the target at once.
  void snap();
  [[nodiscard]] GameObject* currentTarget() const;

 private:
  [[nodiscard]] glm::vec3 desiredPosition(const GameObject& t) const;
  glm::vec3 heading_{0.0F, 0.0F, 1.0F};
  bool placed_ = false;
};

}  // namespace engine
