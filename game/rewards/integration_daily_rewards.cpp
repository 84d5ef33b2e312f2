/*
 * Keeps a stored total in step with claimed days: enabling shows it and subscribes, and a claim
 * adds the day's reward, saves and redraws the label.
 */
#include "game/rewards/integration_daily_rewards.h"

#include <fmt/format.h>

#include "engine/app/preferences.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "engine/serial/fields.h"
#include "sdk/rewards/daily_rewards.h"

void IntegrationDailyRewards::fields(engine::Fields& f) {
  f("TotalText", TotalText);
}

void IntegrationDailyRewards::ShowTotal() {
  if (auto* label = TotalText.get()) label->text = fmt::format(kTotalFormat, engine::Preferences::getInt(kTotalKey, 0));
}

void IntegrationDailyRewards::onEnable() {
  // Comes before the service check, so the label is filled even when there is no service to
  // subscribe to.
  ShowTotal();
  auto* service = sdk::rewards::DailyRewards::instance(0);
  if (service == nullptr) return;
  service_ = service;
  subscription_ = service->onClaimPrize.subscribeScoped([this](int day) { OnClaimPrizeDailyRewards(day); });
}

void IntegrationDailyRewards::onDisable() {
  subscription_.reset();
  service_.reset();
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
  auto* service = service_.get();
  if (service == nullptr) return;
  const auto& entry = service->rewardForDay(day);
  engine::log::info("{}", entry.unit);
  engine::log::info("{}", entry.reward);
  const int total = engine::Preferences::getInt(kTotalKey, 0);
  // Saturating, so a total near the int limit stays there instead of wrapping to a negative
  // number.
  engine::Preferences::setInt(kTotalKey, engine::saturatingAdd(total, entry.reward));
  (void)engine::Preferences::save();
  // ShowTotal reads the total back from the preferences, so it has to follow setInt.
  ShowTotal();
}

DRIVETIME_REGISTER_COMPONENT(IntegrationDailyRewards)
