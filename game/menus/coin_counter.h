#pragma once
// A coin balance that counts up: the label on this object shows the progress record's coins, and
// when the balance grows it runs up to the new value over about `countSeconds` (unscaled, so it
// also runs on a frozen win panel) instead of jumping. A balance that drops (a purchase, a reset)
// is shown at once.
#include "engine/core/component.h"

class CoinCounter : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(CoinCounter)

 public:
  void fields(engine::Fields& f) override;
  void start() override;
  void update() override;

  float countSeconds = 1.2F;

  // The value on show, and whether it is still counting towards the balance.
  [[nodiscard]] long long shown() const { return shown_; }
  [[nodiscard]] bool counting() const { return shown_ < target_; }

 private:
  void write();
  long long shown_ = 0;
  long long target_ = 0;
  long long from_ = 0;
  float elapsed_ = 0.0F;
};
