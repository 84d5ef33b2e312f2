#pragma once
// The reward wheel's motion and result. A spin lasts a random time between minTime and maxTime
// (scaled game time, measured in whole frames), animates through the variant's routine and ends by
// calling every OnSpinCompleted handler once with the index it stopped on. The wheel knows nothing
// of prizes: its user maps the index to an entry of its own prize list.
//
// Rule: one spin at a time. MakeASpin while a spin is still running (its settle included) is
// refused, so a double request can never report, and pay, twice.
#include <functional>

#include "engine/core/component.h"
#include "sdk/common/event.h"

class BaseSpin : public engine::Component {
 public:
  using OnSpinComplete = std::function<void(int index)>;

  void fields(engine::Fields& f) override;
  void update() override;

  virtual void MakeASpin();
  [[nodiscard]] virtual engine::Routine DoSpin() = 0;

  // True from MakeASpin until the index has been reported.
  [[nodiscard]] bool isSpinning() const { return spinRoutine_.running(); }

  float minTime = 1.0F;
  float maxTime = 2.0F;
  float time = 0.5F;
  // Subscribers are called in the order they subscribed.
  sdk::Event<int> OnSpinCompleted;

 protected:
  BaseSpin() = default;

  float randTime = 0.0F;
  float cacheTime = 0.0F;
  bool makeASpin = false;

 private:
  engine::RoutineHandle spinRoutine_;
};
