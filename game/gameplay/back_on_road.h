#pragma once
// "Back on the road": a stuck or overturned car is put back on the nearest point of the current
// level's roads, standing still and facing the current finish point, and the countdown pays for it
// (`timeCost` seconds, never below one second left). The HUD's button calls PutBackOnRoad(); the R key
// does the same. Nothing happens once the level has ended or while the game is paused. Roads are
// the level's objects named "Road": unit pieces scaled along their own Z, so each is a segment.
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

class BackOnRoad : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(BackOnRoad)
 public:
  void fields(engine::Fields& f) override;
  void update() override;

  void PutBackOnRoad();

  float timeCost = 5.0F;  // seconds off a timed level's clock
  float liftMetres = 0.6F;

  struct Pose {
    glm::vec3 position{0.0F};
    glm::quat rotation{1.0F, 0.0F, 0.0F, 0.0F};
  };
  // Where the car at `from` would be put, facing `towards`; none when the level has no roads.
  [[nodiscard]] std::optional<Pose> nearestRoadPose(const glm::vec3& from,
                                                    const std::optional<glm::vec3>& towards) const;
  [[nodiscard]] int uses() const { return uses_; }

 private:
  int uses_ = 0;
};
