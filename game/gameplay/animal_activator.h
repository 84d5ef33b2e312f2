#pragma once
// Wakes the animal group of the level being played: one group per level, in level order, all
// authored inactive. The others are left as they are.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

class AnimalActivator : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(AnimalActivator)
 public:
  void fields(engine::Fields& f) override;
  void start() override;

  std::vector<engine::ObjectRef> animals;
};
