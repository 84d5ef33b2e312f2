#pragma once
// Turns its object about one of its own axes at a steady rate of game time (a mill's sails, a
// fan): it stands still while the game is paused.
#include <glm/glm.hpp>

#include "engine/core/component.h"

class PropSpinner : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(PropSpinner)
 public:
  void fields(engine::Fields& f) override;
  void update() override;

  glm::vec3 axis{0.0F, 0.0F, 1.0F};  // in the object's own coordinates
  float degreesPerSecond = 30.0F;
};
