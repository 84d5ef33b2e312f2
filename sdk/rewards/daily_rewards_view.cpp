/*
 * Redraws the whole strip from the service's present state at start, on each frame and after a
 * claim, keeping no copy of that state. A button press goes to claimPrize(), and its effect shows
 * only through refresh(). Each scene reference is tested before use, so a strip may lack a label,
 * icon, timer or button.
 */
#include "sdk/rewards/daily_rewards_view.h"

#include <fmt/format.h>

#include "engine/core/component_registry.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"
#include "sdk/rewards/daily_rewards.h"

namespace sdk::rewards {

void DailyRewardsView::fields(engine::Fields& f) {
  f("service", service);
  f("days", days);
  f("claimButton", claimButton);
  f("timer", timer);
  f("claimedColor", claimedColor);
  f("todayColor", todayColor);
  f("laterColor", laterColor);
  f.method("Claim", [this] { claim(); });
}

// Looked up anew on each call; null when neither the reference nor instance 0 gives a service.
DailyRewards* DailyRewardsView::shown() const {
  if (auto* s = service.get()) return s;
  return DailyRewards::instance(0);
}

void DailyRewardsView::start() {
  if (auto* button = claimButton.get()) button->onClick.addListener([this] { claim(); });
  refresh();
}

void DailyRewardsView::update() {
  refresh();
}

void DailyRewardsView::claim() {
  if (auto* s = shown()) s->claimPrize();
  refresh();
}

void DailyRewardsView::refresh() {
  DailyRewards* s = shown();
  const bool ready = s != nullptr && s->initialized() && s->canClaim();
  for (std::size_t i = 0; i < days.size(); ++i) {
    const int day = static_cast<int>(i) + 1;
    const DailyRewardSlot& slot = days[i];
    // Keeps rewardForDay() from logging an error on each frame for slots beyond the prize list;
    // such slots show only their day number.
    const bool listed = s != nullptr && day <= s->dayCount();
    if (auto* label = slot.label.get()) {
      // The prize as what it is: its amount and its unit, never a bare number that reads as coins.
      const RewardEntry* prize = listed ? &s->rewardForDay(day) : nullptr;
      label->text = prize == nullptr      ? fmt::format("Day {}", day)
                    : prize->unit.empty() ? fmt::format("Day {}\n{}", day, prize->reward)
                                          : fmt::format("Day {}\n{} {}", day, prize->reward, prize->unit);
    }
    if (auto* icon = slot.icon.get(); icon != nullptr && listed) icon->sprite = s->rewardForDay(day).sprite;
    if (auto* background = slot.background.get(); background != nullptr && s != nullptr) {
      // Days before the one on offer are this streak's claimed days; a finished streak waiting to
      // start again shows all its days claimed.
      const int next = s->availableDay();
      // With 7 prizes and day 3 next, days 1 and 2 are claimed. After day 7 is claimed, next is 1
      // and the last claimed day is 7, so all seven count as claimed until day 1 is ready.
      const bool claimed = day < next || (!ready && next == 1 && day <= s->lastClaimedDay());
      // The next day keeps the later colour while its countdown still runs.
      background->color = claimed ? claimedColor : day == next && ready ? todayColor : laterColor;
    }
  }
  if (auto* button = claimButton.get()) button->interactable = ready;
  if (auto* label = timer.get()) {
    if (s == nullptr || !s->initialized())
      label->text.clear();
    else
      label->text = ready ? kReadyText : fmt::format("Next reward in {}", s->timeLeftText());
  }
}

DRIVETIME_REGISTER_COMPONENT(DailyRewardsView)

}  // namespace sdk::rewards
