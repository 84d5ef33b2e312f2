/*
 * Rebuilds the win panel's texts and stars on each late update from the game controller and the
 * run clock. The bonuses are read back from the controller's label texts, while the sum paid comes
 * from its timeBonus(). Stars and the new-best line depend on the clock's outcome and stay unlit
 * or hidden until there is one. Without a controller nothing is updated.
 */
#include "game/records/results_panel.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/records/level_records.h"
#include "game/records/run_clock.h"
#include "game/records/star_row.h"

DRIVETIME_REGISTER_COMPONENT(ResultsPanel)

namespace {
int numberIn(const engine::ComponentRef<engine::Label>& label) {
  const auto* l = label.get();
  if (l == nullptr) return 0;
  int v = 0;
  // Reading stops at the first character that is not a digit; text with no leading number, or one
  // too large for int, leaves v at 0.
  std::from_chars(l->text.data(), l->text.data() + l->text.size(), v);
  return v;
}
}  // namespace

void ResultsPanel::fields(engine::Fields& f) {
  f("controller", controller);
  f("clock", clock);
  f("timeTaken", timeTaken);
  f("multiplier", multiplier);
  f("star1", star1);
  f("star2", star2);
  f("star3", star3);
  f("newBest", newBest);
  f("starColor", starColor);
  f("emptyStarColor", emptyStarColor);
}

std::string ResultsPanel::breakdown(int timeBonus, int levelBonus, int paid) {
  // Added as long long so that two large bonuses cannot overflow int.
  const long long sum = static_cast<long long>(timeBonus) + levelBonus;
  // Bonuses of 30 and 20 with 150 paid give (30 + 20) × 3 = 150. Testing for a positive sum first
  // keeps the remainder from dividing by zero.
  if (sum > 0 && paid % sum == 0)
    return fmt::format("({} + {}) \u00d7 {} = {}", timeBonus, levelBonus, paid / sum, paid);
  return fmt::format("{} + {} = {}", timeBonus, levelBonus, paid);
}

void ResultsPanel::lateUpdate() {
  const zelko_GameController* c = controller.get();
  if (c == nullptr) return;
  // The controller's own labels hold the bonuses it paid from.
  const int timeBonus = numberIn(c->TimeBonusText);
  const int levelBonus = numberIn(c->LevelBonusText);
  if (auto* l = multiplier.get()) l->text = breakdown(timeBonus, levelBonus, c->timeBonus());
  const RunClock* run = clock.get();
  if (auto* l = timeTaken.get()) l->text = run != nullptr ? formatRaceTime(run->elapsed()) : "";
  const int stars = run != nullptr && run->outcome() ? run->outcome()->stars : 0;
  showStars({star1.get(), star2.get(), star3.get()}, stars, starColor, emptyStarColor);
  if (auto* l = newBest.get()) {
    // A first win is a new best with no previous time, so it shows no line; the check also makes
    // the dereference below valid.
    const bool beaten = run != nullptr && run->outcome() && run->outcome()->newBest && run->outcome()->previousBest;
    l->setEnabled(beaten);
    if (beaten)
      l->text = fmt::format("NEW BEST! {} faster", formatRaceTime(*run->outcome()->previousBest - run->elapsed()));
  }
}
