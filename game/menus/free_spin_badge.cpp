/*
 * Rewrites the label each frame from the timed-reward service, and leaves it alone until that
 * service is initialized.
 */
#include "game/menus/free_spin_badge.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"
#include "sdk/rewards/timed_rewards.h"

DRIVETIME_REGISTER_COMPONENT(FreeSpinBadge)

void FreeSpinBadge::fields(engine::Fields& f) {
  f("readyText", readyText);
  f("waitPrefix", waitPrefix);
}

void FreeSpinBadge::lateUpdate() {
  const sdk::rewards::TimedRewards* service = sdk::rewards::TimedRewards::instance();
  auto* label = gameObject().getComponent<engine::Label>();
  if (service == nullptr || label == nullptr || !service->initialized()) return;
  // A wait that has run down to zero already reads as ready, even if canClaim does not yet say so.
  label->text =
      service->canClaim() || service->timeLeft().count() <= 0.0 ? readyText : waitPrefix + service->timeLeftText();
}
