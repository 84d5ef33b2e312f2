#pragma once
// Shows the number of another label counting up to it instead of jumping: the level controller
// writes the coins paid into its total label at once (that label stays the exact record, hidden);
// this label runs to the same number over `countSeconds` of unscaled time, since the win panel
// shows on a frozen game.
#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace engine {
class Label;
}  // namespace engine

class CountUpLabel : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(CountUpLabel)

 public:
  void fields(engine::Fields& f) override;
  void start() override;
  void lateUpdate() override;

  engine::ComponentRef<engine::Label> source;
  float countSeconds = 1.5F;

  [[nodiscard]] long long shown() const { return shown_; }
  [[nodiscard]] long long target() const { return target_; }

 private:
  long long from_ = 0;
  long long shown_ = 0;
  long long target_ = 0;
  float elapsed_ = 0.0F;
};
