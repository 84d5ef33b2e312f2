#pragma once
// The turning wheel: speeds up for the first half of the spin and slows down for the second, about
// the wheel's own forward axis, then holds still for a second and reports the slice of an equal
// division of the full turn in which the wheel's angle lies (slice i spans angles[i]..angles[i+1]
// in whole degrees; an angle on a boundary or in the rest of the turn that no slice covers
// reports 0).
#include <vector>

#include "engine/core/object_ref.h"
#include "game/rewards/base_spin.h"

class RotatingSpin : public BaseSpin {
  DRIVETIME_COMPONENT_TYPE(RotatingSpin)
 public:
  RotatingSpin() = default;

  void fields(engine::Fields& f) override;
  void MakeASpin() override;
  [[nodiscard]] engine::Routine DoSpin() override;

  engine::ObjectRef Circle;
  engine::ObjectRef Tick;
  int NumberOfSlices = 5;
  float currentSpeed = 0.0F;
  float acceleration = 1.0F;

 private:
  [[nodiscard]] static std::vector<int> CalculateAngles(int totalSlices);
  // The slice of a wheel angle in degrees, by the boundary table.
  [[nodiscard]] int SliceOf(float z) const;

  int x = 0;
  bool decelerate = false;
  std::vector<int> angles;
};
