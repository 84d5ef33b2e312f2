#pragma once
// Lights a car's brake lamps while its driver brakes (or the level holds the car stopped), so a
// player behind, and the chase camera, see the car slowing. It reads the car controller's input on
// its object and paints the lamp objects' meshes; it changes nothing else.
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"

class BrakeLights : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(BrakeLights)
 public:
  void fields(engine::Fields& f) override;
  void update() override;

  // Objects whose MeshRenderer is a brake lamp.
  std::vector<engine::ObjectRef> lights;
  engine::Color onColor{1.0F, 0.16F, 0.1F, 1.0F};
  engine::Color offColor{0.42F, 0.05F, 0.04F, 1.0F};

  [[nodiscard]] bool lit() const { return lit_; }

 private:
  bool lit_ = false;
  bool painted_ = false;
};
