#pragma once
// Tallies the daily-reward service's claims: every claimed day's amount is added to a running total
// in the preference store. Coins are not touched, so the daily prizes are stars, not coins: the
// panel says so, and TotalText shows the running total. Subscribed to service instance 0 exactly
// while enabled.
#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/ui/label.h"
#include "sdk/common/event.h"

namespace sdk::rewards {
class DailyRewards;
}  // namespace sdk::rewards

class IntegrationDailyRewards : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(IntegrationDailyRewards)
 public:
  static constexpr const char* kTotalKey = "DailyRewards.Total";

  void fields(engine::Fields& f) override;
  void onEnable() override;
  void onDisable() override;

  void OnClaimPrizeDailyRewards(int day);

  // Where the running total is shown ("Stars collected: 75"); optional.
  engine::ComponentRef<engine::Label> TotalText;
  static constexpr const char* kTotalFormat = "Stars collected: {}";

 private:
  void ShowTotal();

  engine::ComponentRef<sdk::rewards::DailyRewards> service_;
  sdk::ScopedSubscription subscription_;
};
