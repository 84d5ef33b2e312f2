#include "game/rewards/integration_timed_rewards.h"

#include "engine/app/preferences.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "engine/serial/fields.h"
#include "game/menus/zelko_main_menu.h"
#include "game/progress/progress.h"
#include "sdk/rewards/timed_rewards.h"

void IntegrationTimedRewards::fields(engine::Fields& f) {
  f("MainMenuManager", MainMenuManager);
}

void IntegrationTimedRewards::onEnable() {
  auto* service = sdk::rewards::TimedRewards::instance(0);
  if (service == nullptr) return;
  service_ = service;
  subscription_ = service->onClaimPrize.subscribeScoped([this](int index) { OnClaimPrizeTimedRewards(index); });
}

void IntegrationTimedRewards::onDisable() {
  subscription_.reset();
  service_.reset();
}

void IntegrationTimedRewards::OnClaimPrizeTimedRewards(int index) {
  auto* service = service_.get();
  if (service == nullptr) return;
  const auto& entry = service->reward(index);
  engine::log::info("{}", entry.unit);
  engine::log::info("{}", entry.reward);
  const int total = engine::Preferences::getInt(kTotalKey, 0);
  // Saved at once: a prize paid just before the game is closed must not be lost. When the save
  // fails, the service must not store the claim either, or the next run would show a countdown
  // for a prize that never reached the disk.
  if (!Progress::addCoins(entry.reward)) service->claimNotKept();
  if (auto* menu = zelko_MainMenu::instance.get()) menu->checkCoins();
  engine::Preferences::setInt(kTotalKey, engine::saturatingAdd(total, entry.reward));
  (void)engine::Preferences::save();
}

DRIVETIME_REGISTER_COMPONENT(IntegrationTimedRewards)
