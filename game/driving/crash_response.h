#pragma once
// A crash into something solid costs the car its speed, as a crash does: no bounce as from rubber.
// Beside the car's Rigidbody it watches the body's horizontal velocity from one fixed step to the
// next; a change of at least `threshold` m/s within a step is a crash. Then the part of the new
// velocity that carries the car away from what it hit (the rebound) is taken away, only `keepAlong`
// of the rest is kept, the car's CarSound thuds and the `sparks` burst where the car struck: on its
// collider's box, on the side the hit came from.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

class CrashResponse : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(CrashResponse)
 public:
  void fields(engine::Fields& f) override;
  void onEnable() override;
  void fixedUpdate() override;

  float threshold = 4.0F;    // metres a second of horizontal velocity change within one step
  float keepAlong = 0.55F;   // share of the velocity along the obstacle kept after the hit
  engine::ObjectRef sparks;  // a ParticleSystem that bursts at the hit
  int sparkCount = 24;

  [[nodiscard]] int crashes() const { return crashes_; }
  [[nodiscard]] float lastImpact() const { return lastImpact_; }
  // Where on the car a hit that pushed it along `away` (horizontal, unit) struck, in world space.
  [[nodiscard]] glm::vec3 hitPoint(const glm::vec3& away) const;

 private:
  glm::vec3 last_{0.0F};
  bool known_ = false;
  unsigned teleports_ = 0;
  int crashes_ = 0;
  float lastImpact_ = 0.0F;
};
