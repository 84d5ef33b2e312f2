#pragma once
// The daily reward strip of the reward-scheduling package: one slot per day of the service's
// prize list ("Day 3" and the prize), coloured as claimed, claimable today or still to come, a
// claim button that is interactable exactly while a day can be claimed, and a label with the time
// until the next day. It only shows the service's state; claiming goes through the service.
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "sdk/rewards/daily_reward_slot.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace sdk::rewards {

class DailyRewards;

class DailyRewardsView : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(DailyRewardsView)
 public:
  static constexpr const char* kReadyText = "Claim your daily reward!";

  void fields(engine::Fields& f) override;
  void start() override;
  void update() override;

  // Shows the service's state now (the view also refreshes itself every frame).
  void refresh();

  // The service shown; empty means daily-reward service instance 0.
  engine::ComponentRef<DailyRewards> service;
  std::vector<DailyRewardSlot> days;
  engine::ComponentRef<engine::Button> claimButton;
  engine::ComponentRef<engine::Label> timer;
  engine::Color claimedColor{0.3F, 0.7F, 0.4F, 1.0F};
  engine::Color todayColor{0.95F, 0.6F, 0.29F, 1.0F};
  engine::Color laterColor{0.35F, 0.4F, 0.5F, 1.0F};

 private:
  [[nodiscard]] DailyRewards* shown() const;
  void claim();
};

}  // namespace sdk::rewards
