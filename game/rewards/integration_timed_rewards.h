#pragma once
// Pays the timed-reward service's claims: every claimed prize's amount goes into the coin balance
// (saved at once) and onto the main menu's coin label, and into a running total in the preference
// store. Subscribed to service instance 0 exactly while enabled.
#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "sdk/common/event.h"

namespace sdk::rewards {
class TimedRewards;
}  // namespace sdk::rewards

class IntegrationTimedRewards : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(IntegrationTimedRewards)
 public:
  // The running total of every timed prize paid.
  static constexpr const char* kTotalKey = "TimedRewards.Total";

  void fields(engine::Fields& f) override;
  void onEnable() override;
  void onDisable() override;

  void OnClaimPrizeTimedRewards(int index);

  // Not read: the handler reaches the main menu through zelko_MainMenu::instance.
  engine::ObjectRef MainMenuManager;

 private:
  engine::ComponentRef<sdk::rewards::TimedRewards> service_;
  sdk::ScopedSubscription subscription_;
};
