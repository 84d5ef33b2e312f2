#pragma once
// The tile wheel: steps through its tiles one every `time` seconds, giving each a short scale
// punch, and reports the tile after the last punched one. A spin starts by punching the tile where
// the previous spin stopped.
#include <vector>

#include "engine/core/object_ref.h"
#include "game/rewards/base_spin.h"

class PunchingSpin : public BaseSpin {
  DRIVETIME_COMPONENT_TYPE(PunchingSpin)
 public:
  PunchingSpin() = default;

  void fields(engine::Fields& f) override;
  void MakeASpin() override;
  [[nodiscard]] engine::Routine DoSpin() override;

  std::vector<engine::ObjectRef> Hexas;

 private:
  int x = 0;
};
